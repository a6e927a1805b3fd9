import tovrin.input.FastaInput;
import tovrin.input.TempDir;

/**
 * Times the dot-plot command's input reader (FastaInput: read once, check,
 * write the normalised copy) on the files named, each read RUNS times after
 * one warm-up read; prints the median wall and CPU time (the reading thread's:
 * on a shared machine the one to compare). Run by hand (see bench/README.md).
 */
public final class ReadInput {
  public static void main(String[] args) throws Exception {
    int runs = Integer.getInteger("runs", 5);
    try (TempDir t = TempDir.create(System.getProperty("tmp"))) {
      for (String path : args) {
        FastaInput.read(path, t);
        double[] s = new double[runs], cpu = new double[runs];
        java.lang.management.ThreadMXBean threads = java.lang.management.ManagementFactory.getThreadMXBean();
        FastaInput f = null;
        for (int i = 0; i < runs; ++i) {
          long t0 = System.nanoTime(), c0 = threads.getCurrentThreadCpuTime();
          f = FastaInput.read(path, t);
          cpu[i] = (threads.getCurrentThreadCpuTime() - c0) / 1e9;
          s[i] = (System.nanoTime() - t0) / 1e9;
          java.nio.file.Files.delete(f.fasta);
        }
        java.util.Arrays.sort(s);
        java.util.Arrays.sort(cpu);
        long bytes = java.nio.file.Files.size(java.nio.file.Paths.get(path));
        System.out.printf("%s: %d bytes, %d records, %d bases, median %.3f s (%.0f MB/s of file), CPU %.3f s%n", path,
            bytes, f.records.size(), f.totalLength(), s[runs / 2], bytes / 1e6 / s[runs / 2], cpu[runs / 2]);
      }
    }
  }
}

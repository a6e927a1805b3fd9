import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import tovrin.input.Feature;
import tovrin.input.FastaInput;
import tovrin.input.TempDir;
import tovrin.input.Track;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.render.Figure;
import tovrin.render.FigureFile;
import tovrin.render.FigureLayout;

/**
 * What the dot-plot command does for one picture (read both inputs, plot at the
 * default scale, lay the figure out, write it), with or without gene-like
 * tracks, in a JVM of its own per run so that bench/figures.sh can time it as
 * the command: FigureBench source.fa query.fa out.(png|svg|pdf) [FEATURES [BED]]
 * (-Dsize=N as the command's --size)
 *
 * With FEATURES > 0 the source gets a track of that many gene-like features
 * (and the query one of a fifth as many), made from a fixed seed: lengths of
 * 300 to 3000 bases, some in two or three blocks with a thick part, every one
 * named; BED, when named, receives the source track as a BED file.
 */
public final class FigureBench {
  public static void main(String[] args) throws Exception {
    String source = args[0], query = args[1];
    Path out = Paths.get(args[2]);
    int features = args.length > 3 ? Integer.parseInt(args[3]) : 0;
    PlotSettings settings = new PlotSettings();
    settings.side = Integer.getInteger("size", 1200);  // as --size
    try (TempDir tmp = TempDir.create(null); Plotter p = Plotter.open(source, query, settings, tmp)) {
      Plot plot = p.plot(List.of(), List.of(), 0, false);
      FigureLayout.Options o = new FigureLayout.Options();
      o.size = (int) settings.side;
      o.title = Paths.get(source).getFileName() + " vs " + Paths.get(query).getFileName() + "  (k=32, step 10)";
      o.xTitle = "source: " + Paths.get(source).getFileName();
      o.yTitle = "query: " + Paths.get(query).getFileName();
      if (features > 0) {
        Track genes = genes(p.source, features, 1, "genes.bed");
        o.sourceTracks = List.of(genes);
        o.queryTracks = List.of(genes(p.query, features / 5, 2, "query genes.bed"));
        if (args.length > 4) writeBed(genes, Paths.get(args[4]));
      }
      Figure f = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, o);
      FigureFile.write(f, FigureFile.formatOf(out.toString()), o.title, out);
    }
  }

  /** n gene-like features spread over the records of an input, in proportion to their lengths. */
  static Track genes(FastaInput in, int n, long seed, String label) {
    List<Feature> fs = new ArrayList<>();
    long total = in.totalLength(), x = seed * 0x9E3779B97F4A7C15L + 1;
    int id = 0;
    for (FastaInput.Record r : in.records) {
      int here = (int) Math.round((double) n * r.length / total);
      for (int i = 0; i < here && r.length > 4000; ++i) {
        x = x * 6364136223846793005L + 1442695040888963407L;
        long len = 300 + (x >>> 33) % 2700, start = (x >>> 11) % (r.length - len);
        String name = String.format("g%05d", ++id);
        char strand = (x & 1) == 0 ? '+' : '-';
        if ((x >>> 5 & 3) == 0) {  // a gene model: two blocks, coding in the middle
          long b = len / 3;
          fs.add(new Feature(r.name, start, start + len, name, strand, -1, start + b / 2, start + len - b / 2,
              new long[] {0, len - b}, new long[] {b, b}));
        } else {
          fs.add(Feature.plain(r.name, start, start + len, name, strand));
        }
      }
    }
    return new Track(label, fs, 0);
  }

  static void writeBed(Track t, Path bed) throws IOException {
    try (Writer w = Files.newBufferedWriter(bed, StandardCharsets.US_ASCII)) {
      for (Feature f : t.features) {
        StringBuilder b = new StringBuilder();
        b.append(f.record).append('\t').append(f.start).append('\t').append(f.end).append('\t').append(f.name)
            .append("\t0\t").append(f.strand).append('\t').append(f.thickStart).append('\t').append(f.thickEnd)
            .append("\t0\t").append(f.blockStarts.length).append('\t');
        for (long s : f.blockSizes) b.append(s).append(',');
        b.append('\t');
        for (long s : f.blockStarts) b.append(s).append(',');
        w.write(b.append('\n').toString());
      }
    }
  }
}

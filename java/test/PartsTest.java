import static org.junit.jupiter.api.Assertions.*;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import tovrin.cli.DotPlot;

/**
 * The source shared out among several engines, with parts forced small through
 * the command's test hook (property tovrin.partBases), and the work among threads:
 * records kept whole give the counts of one engine over the whole source, on real
 * genomes; a record cut into stretches loses and doubles no k-mer, also where one
 * spans a cut; a repeat-rich record cut into many stretches stays within 0.5% + 2
 * of one engine's counts; every thread count gives the same TSV bytes and PNG
 * pixels; a budget too small is refused.
 */
class PartsTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  /** What a run wrote: the TSV's bytes, the picture's pixels, its standard output. */
  record Output(byte[] tsv, int[] pixels, String out) {
    int parts() {
      Matcher m = Pattern.compile("dotplot: plan: [0-9]+ source bases in ([0-9]+) parts?").matcher(out);
      assertTrue(m.find(), out);
      return Integer.parseInt(m.group(1));
    }

    List<String[]> lines() {
      String[] l = new String(tsv, StandardCharsets.UTF_8).split("\n");
      return Arrays.stream(l, 1, l.length).map(x -> x.split("\t")).toList();
    }
  }

  /** Runs the command (with --verbose, for its plan) with parts of at most partBases bases; 0: the plan's own. */
  Output run(long partBases, String... args) throws IOException {
    Path tsv = tmp.resolve("p.tsv"), png = tmp.resolve("p.png");
    List<String> a = new ArrayList<>(List.of("--verbose", "--tsv", tsv.toString()));
    a.addAll(List.of(args));
    a.add(png.toString());
    ByteArrayOutputStream out = new ByteArrayOutputStream();
    if (partBases > 0) System.setProperty("tovrin.partBases", "" + partBases);
    try {
      assertEquals(0, DotPlot.run(a, new PrintStream(out, true, StandardCharsets.UTF_8), System.err), a.toString());
    } finally {
      System.clearProperty("tovrin.partBases");
    }
    BufferedImage img = ImageIO.read(png.toFile());
    int[] px = img.getRGB(0, 0, img.getWidth(), img.getHeight(), null, 0, img.getWidth());
    return new Output(Files.readAllBytes(tsv), px, out.toString(StandardCharsets.UTF_8));
  }

  static int longest(Path fasta) throws IOException {
    int m = 0;
    for (BruteForce.Rec r : BruteForce.read(fasta)) m = Math.max(m, r.bases().length);
    return m;
  }

  /** The 33 contigs of an assembly as the source, several to a part and each whole: the TSV and PNG of one engine. */
  @Test
  void recordsKeptWholeInSeveralPartsGiveOneEnginesCounts() throws IOException {
    Path contigs = DotPlotTest.data("B_anthracis_contigs.fa"), slice = DotPlotTest.data("B_anthracis_Mslice.fa");
    int whole = longest(contigs);
    for (String[] c : List.of(new String[] {"--k", "32", "--step", "10", "--scale", "261"},
             new String[] {"--k", "24", "--step", "7", "--scale", "300", "--thinned"})) {
      List<String> args = new ArrayList<>(List.of(c));
      args.addAll(List.of(contigs.toString(), slice.toString()));
      Output one = run(0, args.toArray(String[]::new));
      Output parts = run(whole, args.toArray(String[]::new));
      assertEquals(1, one.parts());
      assertTrue(parts.parts() >= 5, parts.out());
      assertFalse(parts.out().contains("cut)"), parts.out());
      assertArrayEquals(one.tsv(), parts.tsv(), Arrays.toString(c));
      assertArrayEquals(one.pixels(), parts.pixels(), Arrays.toString(c));
      assertTrue(one.lines().size() > 500);
    }
  }

  /**
   * Records longer than a part, cut on every base, on pixel boundaries and inside
   * pixels, with queries across the cuts forward and reversed: on sequence without
   * repeats every cell is that of one engine, so no k-mer start is lost or indexed
   * twice, neither one whose k-mer spans a cut.
   */
  @Test
  void aRecordLongerThanAPartLosesAndDoublesNoKmer() throws IOException {
    String s1 = DotPlotTest.rand(71, 5000), s2 = DotPlotTest.rand(72, 120), s3 = DotPlotTest.rand(73, 3000);
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    TinyPlot.writeFasta(source, "s1", s1, "s2", s2, "s3", s3);
    TinyPlot.writeFasta(query, "across", s1.substring(900, 2300) + s3.substring(1300, 1700),
        "reversed", DotPlotTest.rc(s1.substring(2800, 4200)), "tail", s3.substring(2000) + s2);
    record Case(int k, int step, int scale, boolean thinned, long partBases) {}
    for (Case c : List.of(new Case(32, 1, 3, false, 1500), new Case(32, 1, 100, false, 1500),
             new Case(20, 3, 1000, false, 1500), new Case(32, 1, 37, false, 700),
             new Case(28, 1, 40, true, 1000))) {
      List<String> args = new ArrayList<>(List.of("--k", "" + c.k(), "--step", "" + c.step(), "--scale", "" + c.scale()));
      if (c.thinned()) args.add("--thinned");
      args.addAll(List.of(source.toString(), query.toString()));
      Output one = run(0, args.toArray(String[]::new));
      Output parts = run(c.partBases(), args.toArray(String[]::new));
      assertTrue(parts.out().contains("(2 records cut)"), parts.out());
      assertArrayEquals(one.tsv(), parts.tsv(), c.toString());
      assertArrayEquals(one.pixels(), parts.pixels(), c.toString());
      assertTrue(one.lines().size() > 5, c.toString());
    }
  }

  /**
   * A record of interspersed repeats cut into 51 stretches: the rule that drops
   * a hit equal to the one before it sees each stretch's hits alone, so a few
   * counts may differ from one engine's; each strand's total stays within 0.5% + 2.
   */
  @Test
  void aRepeatRichRecordCutSmallKeepsItsTotals() throws IOException {
    String[] args = {"--k", "20", "--step", "3", "--scale", "1000", DotPlotTest.fixture("repeats-src.fa").toString(),
        DotPlotTest.fixture("repeats-qry.fa").toString()};
    long[] one = totals(run(0, args)), parts = null;
    Output cut = run(5000, args);
    assertTrue(cut.parts() > 40, cut.out());
    parts = totals(cut);
    System.out.println("repeat fixture in " + cut.parts() + " parts: forward " + parts[0] + " of " + one[0]
        + ", reverse " + parts[1] + " of " + one[1]);
    for (int strand = 0; strand < 2; ++strand)
      assertEquals(one[strand], parts[strand], one[strand] * 0.005 + 2, "strand " + strand);
    assertTrue(one[0] > 100_000 && one[1] > 10_000);
  }

  static long[] totals(Output o) {
    long[] t = new long[2];
    for (String[] f : o.lines()) {
      t[0] += Long.parseLong(f[6]);
      t[1] += Long.parseLong(f[7]);
    }
    return t;
  }

  /**
   * 1, 2 and 7 threads, at k 32 and at k 20 (the length is one for the whole
   * process and a new engine sets it back to 32): the same bytes and pixels, for
   * a source in several parts and for a source of one part that several engines
   * share by query record.
   */
  @Test
  void everyThreadCountGivesTheSameOutput() throws IOException {
    Path contigs = DotPlotTest.data("B_anthracis_contigs.fa"), slice = DotPlotTest.data("B_anthracis_Mslice.fa");
    String region = BruteForce.read(slice).get(0).name() + ":100001-130000";
    for (String k : List.of("32", "20")) {
      List<List<String>> cases = List.of(
          List.of("--k", k, "--scale", "600", contigs.toString(), slice.toString()),
          List.of("--k", k, "--step", "1", "--scale", "200", "--source-region", region, slice.toString(), contigs.toString()));
      for (List<String> c : cases) {
        Output first = null;
        for (String threads : List.of("1", "2", "7")) {
          List<String> args = new ArrayList<>(List.of("--threads", threads));
          args.addAll(c);
          Output o = run(c.contains("--source-region") ? 0 : 40_000, args.toArray(String[]::new));
          assertTrue(o.out().contains("; " + threads + (threads.equals("1") ? " thread," : " threads,")), o.out());
          if (first == null) {
            first = o;
            assertTrue(o.lines().size() > 100, c.toString());
          } else {
            assertArrayEquals(first.tsv(), o.tsv(), threads + " threads, " + c);
            assertArrayEquals(first.pixels(), o.pixels(), threads + " threads, " + c);
          }
        }
      }
    }
  }

  /**
   * The engine echoes every forward hit at source positions 350,001 to 599,999
   * (kept for the Java application); a part that reaches them begins with N over
   * them, so the command's engine lines hold none and it pays for none.
   */
  @Test
  void partsKeepTheEchoedPositionsEmpty() throws Exception {
    String s = DotPlotTest.rand(91, 700_000);
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    TinyPlot.writeFasta(source, "s", s);
    TinyPlot.writeFasta(query, "q", s.substring(340_000, 620_000));
    Object[] r = DotPlotTest.launch("--verbose", "--tsv", tmp.resolve("e.tsv").toString(), source.toString(),
        query.toString(), tmp.resolve("e.png").toString());
    assertEquals(0, r[0], (String) r[2]);
    String out = (String) r[1];
    assertTrue(out.contains("Compare"), out);
    assertFalse(out.contains("bugSourceIdx"), out.substring(0, Math.min(out.length(), 2000)));
    long forward = 0;
    for (String[] f : AlonePlot.tsv(tmp.resolve("e.tsv"))) forward += Long.parseLong(f[6]);
    assertEquals(27_997, forward);  // every looked-up query position, 0, 10, ..., 279,960, hits once
  }

  @Test
  void aBudgetTooSmallIsRefusedBeforeAnyWork() throws IOException {
    Path png = tmp.resolve("x.png");
    ByteArrayOutputStream err = new ByteArrayOutputStream();
    int status = DotPlot.run(List.of("--memory", "100M", DotPlotTest.fixture("engine-src.fa").toString(),
        DotPlotTest.fixture("engine-qry.fa").toString(), png.toString()), System.out, new PrintStream(err, true, StandardCharsets.UTF_8));
    assertEquals(1, status);
    String e = err.toString(StandardCharsets.UTF_8);
    Matcher m = Pattern.compile("dotplot: --memory 100M is too small for this plot; it needs about ([0-9]+M)"
        + " \\(--memory \\1\\)\n").matcher(e);
    assertTrue(m.matches(), e);
    assertFalse(Files.exists(png));
    assertEquals(0, DotPlot.run(List.of("--memory", m.group(1), DotPlotTest.fixture("engine-src.fa").toString(),
        DotPlotTest.fixture("engine-qry.fa").toString(), png.toString()), new PrintStream(new ByteArrayOutputStream()), System.err));
  }
}

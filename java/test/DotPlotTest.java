import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;
import tovrin.cli.DotPlot;
import tovrin.input.TempDir;
import tovrin.render.FigureLayout;
import tovrin.render.TsvWriter;

/**
 * The dot-plot command end to end: every record pair's cells against the same
 * pair plotted alone, exact TSV lines, regions against stretches cut by hand,
 * the --layout picture, and the one-line refusals.
 */
class DotPlotTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  static Path data(String name) {
    Path p = Paths.get(System.getProperty("tovrin.data", ""), name);
    assumeTrue(Files.isRegularFile(p), "genome not fetched: " + p);
    return p;
  }

  static Path fixture(String name) {
    return Paths.get(System.getProperty("tovrin.fixtures"), name);
  }

  static String rand(long seed, int n) { return TinyPlot.randomBases(seed, n); }

  static String rc(String s) { return TinyPlot.reverseComplement(s); }

  /**
   * Three source records, the second a whole number of pixels long at scale 50
   * and ending with the 120 bases the third starts with (a k-mer shared by two
   * records); queries forward, reversed, spanning the end of one source record
   * into the next, overlapping each other by 50 bases, too short to look up,
   * and reversed with a length of whole pixels.
   */
  void writeFixture(Path source, Path query) throws IOException {
    String s1 = rand(1, 1500), s2 = rand(2, 900), s3 = s2.substring(780) + rand(4, 600);
    TinyPlot.writeFasta(source, "s1 first", s1, "s2", s2, "s3 starts as s2 ends", s3);
    TinyPlot.writeFasta(query, "q1", s1.substring(100, 700), "q2", rc(s1.substring(300, 1000)),
        "q3 spans s2 into s3", s2.substring(600) + s3.substring(120, 400), "q4", s3.substring(0, 300),
        "q5 overlaps q4", s3.substring(250, 600), "q6", rand(6, 20), "q7", rc(s2.substring(0, 400)));
  }

  record Case(int k, int step, int scale, boolean thinned) {
    List<String> args() {
      List<String> a = new ArrayList<>(List.of("--k", "" + k, "--step", "" + step, "--scale", "" + scale));
      if (thinned) a.add("--thinned");
      return a;
    }
  }

  /** Runs the command with a TSV and returns its lines; fails on a non-zero status. */
  List<String[]> plotTsv(Case c, Path source, Path query, String... more) throws IOException {
    Path tsv = tmp.resolve("plot.tsv");
    List<String> args = new ArrayList<>(c.args());
    args.addAll(List.of(more));
    args.addAll(List.of("--tsv", tsv.toString(), source.toString(), query.toString(), tmp.resolve("plot.png").toString()));
    assertEquals(0, DotPlot.run(args, System.out, System.err), c + " " + args);
    return AlonePlot.tsv(tsv);
  }

  @Test
  void everyCellOfEveryPairIsThatOfThePairPlottedAlone() throws IOException {
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    writeFixture(source, query);
    List<BruteForce.Rec> ss = BruteForce.read(source), qs = BruteForce.read(query);
    for (Case c : List.of(new Case(32, 1, 50, false), new Case(32, 10, 37, false), new Case(20, 3, 50, false),
             new Case(32, 1, 40, true))) {
      List<String[]> tsv = plotTsv(c, source, query);
      long lines = 0, hits = 0;
      for (BruteForce.Rec s : ss)
        for (BruteForce.Rec q : qs) {
          AlonePlot alone = AlonePlot.of(s, q, tmp, c.k(), c.step(), c.scale(), c.thinned());
          Map<String, long[]> got = AlonePlot.cellsOf(tsv, s.name(), q.name(), 0, 0);
          assertEquals(show(alone.cells), show(got), c + " " + s.name() + " x " + q.name());
          lines += got.size();
          hits += alone.forward + alone.reverse;
        }
      assertEquals(lines, tsv.size(), c + ": a line of no record pair");
      assertTrue(hits > 100, c + ": the fixture should have hits, has " + hits);
    }
  }

  static String show(Map<String, long[]> cells) {
    Map<String, String> m = new TreeMap<>();
    cells.forEach((k, v) -> m.put(k, v[0] + "/" + v[1]));
    return m.toString();
  }

  /**
   * Real assemblies: per record pair, forward and reverse totals as plotted
   * alone. Only the engine's rule of dropping a hit that repeats the one before
   * it may differ when a k-mer sits in two source records.
   */
  @Test
  void realAssembliesKeepEveryPairsTotals() throws IOException {
    Path slice = data("B_anthracis_Mslice.fa"), contigs = data("B_anthracis_contigs.fa");
    record Real(Path source, Path query, Case c) {}
    for (Real r : List.of(new Real(slice, contigs, new Case(32, 10, 261, false)),
             new Real(contigs, slice, new Case(24, 7, 300, false)),
             new Real(contigs, slice, new Case(32, 1, 200, true)))) {
      List<String[]> tsv = plotTsv(r.c(), r.source(), r.query());
      List<BruteForce.Rec> ss = BruteForce.read(r.source()), qs = BruteForce.read(r.query());
      assertTrue(ss.size() + qs.size() == 34);
      long all = 0;
      for (BruteForce.Rec s : ss)
        for (BruteForce.Rec q : qs) {
          AlonePlot alone = AlonePlot.of(s, q, tmp, r.c().k(), r.c().step(), r.c().scale(), r.c().thinned());
          long[] got = new long[2];
          for (long[] v : AlonePlot.cellsOf(tsv, s.name(), q.name(), 0, 0).values()) {
            got[0] += v[0];
            got[1] += v[1];
          }
          String what = r.c() + " " + s.name() + " x " + q.name();
          assertEquals(alone.forward, got[0], alone.forward * 0.005 + 2, what + " forward");
          assertEquals(alone.reverse, got[1], alone.reverse * 0.005 + 2, what + " reverse");
          all += got[0] + got[1];
        }
      assertTrue(all > 5000, r + ": " + all);
    }
  }

  /** A tiny case worked out by hand: header, names, clipped base ranges, a query's last row. */
  @Test
  void tsvLinesAreExact() throws IOException {
    String s1 = rand(11, 130), s2 = rand(12, 75);
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    TinyPlot.writeFasta(source, "s1 first record", s1, "s2", s2);
    TinyPlot.writeFasta(query, "q1 all of s2", s2, "q2", rc(s1.substring(30)));
    plotTsv(new Case(32, 1, 50, false), source, query);
    // s2 against itself: k-mer starts 0..42 (its last k-mer, at 43, is never indexed).
    // q2 against s1: reverse hits at source 97 down to 30; the last, at query 68,
    // ends on q2's last base and counts in its last row.
    assertEquals(List.of(TsvWriter.HEADER,
        "s2\t0\t50\tq1\t0\t50\t18\t0",
        "s2\t50\t75\tq1\t50\t75\t25\t0",
        "s1\t100\t130\tq2\t0\t50\t0\t17",
        "s1\t50\t100\tq2\t50\t100\t0\t38",
        "s1\t100\t130\tq2\t50\t100\t0\t13"), Files.readAllLines(tmp.resolve("plot.tsv")));
  }

  /** A region is plotted as the stretch cut out by hand, in the record's coordinates. */
  @Test
  void regionsEqualStretchesCutByHand() throws IOException {
    Path slice = data("B_anthracis_Mslice.fa"), contigs = data("B_anthracis_contigs.fa");
    BruteForce.Rec s = BruteForce.read(slice).get(0);
    List<BruteForce.Rec> qs = BruteForce.read(contigs);
    qs.sort((a, b) -> b.bases().length - a.bases().length);
    BruteForce.Rec q1 = qs.get(0), q2 = qs.get(5);
    Case c = new Case(32, 10, 100, false);
    // Regions that start off a pixel boundary, one a whole record.
    long sFrom = 40_017, sTo = 200_333, qFrom = 1_234, qTo = q1.bases().length - 5;
    List<String[]> tsv = plotTsv(c, slice, contigs, "--source-region", s.name() + ":" + (sFrom + 1) + "-" + sTo,
        "--query-region", q1.name() + ":" + (qFrom + 1) + "-" + qTo, "--query-region", q2.name());

    Path cutS = tmp.resolve("cut-s.fa"), cutQ = tmp.resolve("cut-q.fa");
    TinyPlot.writeFasta(cutS, s.name(), new String(s.bases(), StandardCharsets.ISO_8859_1).substring((int) sFrom, (int) sTo));
    TinyPlot.writeFasta(cutQ, q1.name(), new String(q1.bases(), StandardCharsets.ISO_8859_1).substring((int) qFrom, (int) qTo),
        q2.name(), new String(q2.bases(), StandardCharsets.ISO_8859_1));
    List<String[]> cut = plotTsv(c, cutS, cutQ);
    assertEquals(show(AlonePlot.cellsOf(cut, s.name(), q1.name(), 0, 0)),
        show(AlonePlot.cellsOf(tsv, s.name(), q1.name(), sFrom, qFrom)));
    assertEquals(show(AlonePlot.cellsOf(cut, s.name(), q2.name(), 0, 0)),
        show(AlonePlot.cellsOf(tsv, s.name(), q2.name(), sFrom, 0)));
    assertTrue(AlonePlot.cellsOf(cut, s.name(), q1.name(), 0, 0).size() > 20);
    for (String[] f : tsv) {  // base ranges stay inside the regions
      assertTrue(Long.parseLong(f[1]) >= sFrom && Long.parseLong(f[2]) <= sTo, String.join(" ", f));
      if (f[3].equals(q1.name())) assertTrue(Long.parseLong(f[4]) >= qFrom && Long.parseLong(f[5]) <= qTo);
    }
  }

  /** Coloured pixels of the plot area (above the legend): {row, column, forward?} per pixel. */
  static List<int[]> ink(BufferedImage img) {
    List<int[]> out = new ArrayList<>();
    for (int y = 0; y < img.getHeight() - FigureLayout.BOTTOM; ++y)
      for (int x = 0; x < img.getWidth(); ++x) {
        int rgb = img.getRGB(x, y) & 0xffffff, red = rgb >> 16, blue = rgb & 0xff;
        if (blue > red + 40) out.add(new int[] {y, x, 1});
        else if (red > blue + 40) out.add(new int[] {y, x, 0});
      }
    return out;
  }

  /**
   * --layout: contigs ordered along the source and turned to run forward, so the
   * picture is one descending diagonal in forward colour; the TSV is unchanged.
   */
  @Test
  void layoutOrdersAndTurnsQueryRecords() throws IOException {
    String s = rand(21, 3000);
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    TinyPlot.writeFasta(source, "s", s);
    TinyPlot.writeFasta(query, "late", s.substring(2000, 2600), "early_reversed", rc(s.substring(200, 800)),
        "middle", s.substring(1000, 1500), "nowhere", rand(22, 300));
    Case c = new Case(32, 1, 20, false);
    List<String[]> plain = plotTsv(c, source, query);
    BufferedImage filed = ImageIO.read(tmp.resolve("plot.png").toFile());
    List<String[]> laid = plotTsv(c, source, query, "--layout");
    BufferedImage ordered = ImageIO.read(tmp.resolve("plot.png").toFile());
    assertEquals(plain.stream().map(a -> String.join("\t", a)).toList(),
        laid.stream().map(a -> String.join("\t", a)).toList());

    assertTrue(ink(filed).stream().anyMatch(p -> p[2] == 0), "file order shows the reversed contig in reverse colour");
    List<int[]> ink = ink(ordered);
    assertTrue(ink.size() > 300);
    assertTrue(ink.stream().allMatch(p -> p[2] == 1), "every contig turned to forward");
    // Along the rows the diagonal only moves right.
    int maxX = -1, lastRow = -1, rowMin = Integer.MAX_VALUE;
    for (int[] p : ink) {
      if (p[0] != lastRow) {
        if (lastRow >= 0) maxX = Math.max(maxX, rowMin);
        lastRow = p[0];
        rowMin = Integer.MAX_VALUE;
      }
      rowMin = Math.min(rowMin, p[1]);
      assertTrue(p[1] >= maxX - 3, "row " + p[0] + " goes back left to " + p[1] + " after " + maxX);
    }
  }

  /**
   * A plot too large for its scale names a scale, and that scale plots. Where
   * each of too many records needs a pixel of its own no scale can plot them,
   * and the line says so: with 10,000 records of 50 bases a side the scales
   * named once led round in a circle. The way out it names plots: leaving the
   * short records out with --min-length.
   */
  @Test
  void aPlotTooLargeForItsScaleNamesAScaleThatWorks() throws Exception {
    Path big = tmp.resolve("big.fa");
    TinyPlot.writeFasta(big, "a", rand(31, 10000), "b", rand(32, 10), "c", rand(33, 10));
    String png = tmp.resolve("big.png").toString();
    Object[] cells = launch("--scale", "1", big.toString(), big.toString(), png);
    assertEquals(2, cells[0]);
    assertEquals("dotplot: --scale 1 makes a plot of 10020 x 10020 pixels, more than the 67108864 a plot may have; "
        + "--scale 2 is the smallest that fits\n", cells[2]);
    Object[] works = launch("--scale", "2", big.toString(), big.toString(), png);
    assertEquals(List.of(0, "dotplot: 3 source x 3 query records, 5010 x 5010 pixels of 2 bases, written to " + png + "\n",
        ""), List.of(works));
    Files.delete(Paths.get(png));
    // Each record padded to whole pixels: three records at 10^9 bases per pixel are nearly all padding.
    Object[] padded = launch("--scale", "1000000000", big.toString(), big.toString(), png);
    assertEquals(1, padded[0]);
    assertEquals("dotplot: the source records padded to whole pixels come to 3000000000 bases at 1000000000 bases"
        + " per pixel, too much padding for the engines (at most 2147483647 beyond the bases, and 2147483647 in one"
        + " engine); --scale 500000000 works\n", padded[2]);

    Path many = tmp.resolve("many.fa");
    String[] recs = new String[20_002];
    for (int i = 0; i < 10_000; ++i) {
      recs[2 * i] = "r" + i;
      recs[2 * i + 1] = rand(100 + i, 50);
    }
    recs[20_000] = "long";
    recs[20_001] = rand(99, 2000);
    TinyPlot.writeFasta(many, recs);
    for (String scale : new String[] {null, "1", "417", "2147483647"}) {
      List<String> args = new ArrayList<>(scale == null ? List.of() : List.of("--scale", scale));
      args.addAll(List.of(many.toString(), many.toString(), png));
      Object[] r = launch(args.toArray(new String[0]));
      assertEquals(List.of(1, "", "dotplot: no scale fits: the 10001 source and 10001 query records each take a pixel"
          + " of their own, so the plot has at least 10001 x 10001 pixels, more than the 67108864 a plot may have;"
          + " plot fewer records with --source-region and --query-region, or leave short ones out with --min-length\n"),
          List.of(r), "--scale " + scale);
    }
    assertFalse(Files.exists(Paths.get(png)));
    Object[] longOnly = launch("--min-length", "51", many.toString(), many.toString(), png);
    assertEquals(List.of(0, "dotplot: 1 source x 1 query record, 1000 x 1000 pixels of 2 bases, written to " + png
        + "; 10000 source records shorter than 51 bases left out; 10000 query records shorter than 51 bases left out\n",
        ""), List.of(longOnly));
  }

  /**
   * A cell of more than 2^31 hits (poly-A against poly-A at one pixel: about
   * 70,000 source locations for each of about 33,000 query positions, 2.3
   * billion forward hits): the TSV holds the cap on that strand, the result
   * line counts the capped cell, and the legend says its top stands for the
   * cap or more.
   */
  @Test
  void aCellPastTheLargestIntIsCappedAndSaysSo() throws Exception {
    Path source = tmp.resolve("a.fa"), query = tmp.resolve("q.fa"), tsv = tmp.resolve("a.tsv");
    TinyPlot.writeFasta(source, "a", "A".repeat(70200));
    TinyPlot.writeFasta(query, "q", "A".repeat(33000));
    String svg = tmp.resolve("a.svg").toString();
    Object[] r = launch("--k", "32", "--step", "1", "--scale", "1000000", "--tsv", tsv.toString(), source.toString(),
        query.toString(), svg);
    assertEquals(List.of(0, "dotplot: 1 source x 1 query record, 1 x 1 pixels of 1000000 bases, written to " + svg
        + ", 1 cell to " + tsv + "; 1 cell capped at 2147483647 hits\n", ""), List.of(r));
    assertEquals(List.of(TsvWriter.HEADER, "a\t0\t70200\tq\t0\t33000\t2147483647\t0"), Files.readAllLines(tsv));
    assertTrue(Files.readString(Paths.get(svg))
        .contains(">hits per pixel on a log scale, 1 to 2147483647 or more; 1000000 bases per pixel</text>"));
  }

  @Test
  void badCommandLinesAndRegionsExitWithTwo() throws Exception {
    String fa = fixture("engine-src.fa").toString();
    String png = tmp.resolve("x.png").toString();
    String first = BruteForce.read(Paths.get(fa)).get(0).name();
    int len = BruteForce.read(Paths.get(fa)).get(0).bases().length;
    String[][] lines = {
        {"--bogus", fa, fa, png},
        {"--k", "33", fa, fa, png},
        {"--step", "ten", fa, fa, png},
        {"--layout=yes", fa, fa, png},
        {"--per-query", fa, fa, png},
        {"--source-region", "", fa, fa, png},
        {fa, fa},
        {"--source-region", "nosuch", fa, fa, png},
        {"--query-region", "nosuch:1-10", fa, fa, png},
        {"--source-region", first + ":0-10", fa, fa, png},
        {"--query-region", first + ":10-" + (len + 1), fa, fa, png},
        {"--query-region", first + ":20-10", fa, fa, png},
        {"--colour", "rainbow", fa, fa, png},
        {"--size", "0", fa, fa, png},
        {"--size=9000", fa, fa, png},
        {fa, fa, tmp.resolve("x.jpg").toString()},
    };
    String[] messages = {
        "dotplot: unknown option '--bogus' (see dotplot --help)",
        "dotplot: option --k needs a whole number from 1 to 32, got '33' (see dotplot --help)",
        "dotplot: option --step needs a whole number of at least 1, got 'ten' (see dotplot --help)",
        "dotplot: option --layout takes no value (see dotplot --help)",
        "dotplot: option --per-query is gone: every query record has its own band now (see dotplot --help)",
        "dotplot: option --source-region needs NAME or NAME:START-END (see dotplot --help)",
        "dotplot: expected source.fa query.fa out.png (see dotplot --help)",
        "dotplot: source region 'nosuch': no record named 'nosuch' in " + fa,
        "dotplot: query region 'nosuch:1-10': no record named 'nosuch' in " + fa,
        "dotplot: source region '" + first + ":0-10' is outside " + first + " (1-" + len + ")",
        "dotplot: query region '" + first + ":10-" + (len + 1) + "' is outside " + first + " (1-" + len + ")",
        "dotplot: query region '" + first + ":20-10' is outside " + first + " (1-" + len + ")",
        "dotplot: option --colour needs counts or enrichment, got 'rainbow' (see dotplot --help)",
        "dotplot: option --size needs a whole number from 1 to 8192, got '0' (see dotplot --help)",
        "dotplot: option --size needs a whole number from 1 to 8192, got '9000' (see dotplot --help)",
        "dotplot: cannot write '" + tmp.resolve("x.jpg") + "': the picture must end in .png, .svg or .pdf",
    };
    for (int i = 0; i < lines.length; ++i) {
      Object[] r = launch(lines[i]);
      assertEquals(2, r[0], String.join(" ", lines[i]));
      assertEquals(messages[i] + "\n", r[2]);
    }
    assertFalse(Files.exists(Paths.get(png)));
    assertFalse(Files.exists(tmp.resolve("x.jpg")));
  }

  /**
   * The picture's format by its name, through the launcher: SVG and PDF with
   * the title given, --size choosing the scale; without PDFBox on the class
   * path a PDF is refused with one line naming the package, before any work.
   */
  @Test
  void picturesInEachFormat() throws Exception {
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    writeFixture(source, query);
    String svg = tmp.resolve("p.svg").toString(), pdf = tmp.resolve("p.PDF").toString();
    Object[] r = launch("--size", "300", "--title", "A & B <1>", source.toString(), query.toString(), svg);
    assertEquals(0, r[0], r[2].toString());
    // 3300 source bases at --size 300: 11 bases a pixel.
    assertTrue(r[1].toString().matches("dotplot: 3 source x 7 query records, \\d+ x \\d+ pixels of 11 bases, written to "
        + java.util.regex.Pattern.quote(svg) + "\n"), r[1].toString());
    String text = Files.readString(Paths.get(svg));
    assertTrue(text.startsWith("<?xml") && text.contains(">A &amp; B &lt;1&gt;</text>"), "the title, escaped");
    if (tovrin.render.FigureFile.pdfMissing() == null) {
      r = launch("--colour", "enrichment", source.toString(), query.toString(), pdf);
      assertEquals(0, r[0], r[2].toString());
      assertTrue(new String(Files.readAllBytes(Paths.get(pdf)), StandardCharsets.ISO_8859_1).startsWith("%PDF-"));
    }
    // The same command in a JVM whose class path lacks PDFBox.
    Path java = Paths.get(System.getProperty("java.home"), "bin", "java");
    Process p = new ProcessBuilder(java.toString(), "-Djava.awt.headless=true", "-cp",
        System.getProperty("tovrin.classes"), "tovrin.cli.DotPlot", source.toString(), query.toString(),
        tmp.resolve("none.pdf").toString()).redirectErrorStream(true).start();
    String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals(1, p.exitValue(), out);
    assertEquals("dotplot: cannot write '" + tmp.resolve("none.pdf") + "': writing PDF needs PDFBox (Debian package "
        + "libpdfbox2-java); write .png or .svg instead\n", out);
    assertFalse(Files.exists(tmp.resolve("none.pdf")));
  }

  /** Runs the command through the launcher; returns {status, stdout, stderr}. */
  static Object[] launch(String... args) throws Exception {
    Path root = Paths.get(System.getProperty("tovrin.root"));
    Path build = Paths.get(System.getProperty("tovrin.classes")).getParent().getParent();
    List<String> cmd = new ArrayList<>(List.of(root.resolve("bin/dotplot").toString()));
    cmd.addAll(List.of(args));
    ProcessBuilder pb = new ProcessBuilder(cmd);
    pb.environment().put("TOVRIN_BUILD", build.toString());
    File errFile = Files.createTempFile("dotplot", ".err").toFile();
    pb.redirectError(errFile);
    Process p = pb.start();
    String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertTrue(p.waitFor(120, TimeUnit.SECONDS));
    String err = Files.readString(errFile.toPath());
    errFile.delete();
    return new Object[] {p.exitValue(), out, err};
  }
}

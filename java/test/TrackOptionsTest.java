import static org.junit.jupiter.api.Assertions.*;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.zip.GZIPOutputStream;
import org.junit.jupiter.api.Test;
import tovrin.cli.DotPlot;
import tovrin.input.Feature;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;

/**
 * The command's track options, --no-gaps and --min-length: what reaches the
 * plot, the result line's counts and the one-line refusals.
 */
class TrackOptionsTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  /** {status, stdout, stderr} of the command run in this JVM. */
  static Object[] run(String... args) {
    ByteArrayOutputStream out = new ByteArrayOutputStream(), err = new ByteArrayOutputStream();
    int status = DotPlot.run(List.of(args), new PrintStream(out, true, StandardCharsets.UTF_8),
        new PrintStream(err, true, StandardCharsets.UTF_8));
    return new Object[] {status, out.toString(StandardCharsets.UTF_8), err.toString(StandardCharsets.UTF_8)};
  }

  Path source, query;

  /** Source: s1 with a run of 25 N and s2; query: q1 (s1's start), short q2 and q3. */
  void fixture() throws IOException {
    String s1 = TinyPlot.randomBases(1, 1000);
    s1 = s1.substring(0, 400) + "N".repeat(25) + s1.substring(425);
    source = tmp.resolve("s.fa");
    query = tmp.resolve("q.fa");
    TinyPlot.writeFasta(source, "s1", s1, "s2", TinyPlot.randomBases(2, 600));
    TinyPlot.writeFasta(query, "q1", s1.substring(0, 700), "q2", s1.substring(800, 900), "q3",
        TinyPlot.randomBases(2, 600).substring(100, 190));
  }

  Path write(String name, String text, boolean gzip) throws IOException {
    Path p = tmp.resolve(name);
    try (OutputStream o = gzip ? new GZIPOutputStream(Files.newOutputStream(p)) : Files.newOutputStream(p)) {
      o.write(text.getBytes(StandardCharsets.UTF_8));
    }
    return p;
  }

  @Test
  void tracksReachThePlotAndSkippedLinesAreCounted() throws Exception {
    fixture();
    Path bed = write("s.bed", "s1\t10\t90\tg1\t0\t+\ns9\t1\t5\ns2\t0\t600\tg2\nchrZ\t1\t2\n", false);
    Path gff = write("q.gff3.gz", "##gff-version 3\nq1\t.\tgene\t5\t50\t.\t-\t.\tName=qa\n"
        + "q3\t.\tCDS\t1\t9\t.\t+\t0\tID=c\nq7\t.\tgene\t1\t2\t.\t+\t.\tID=x\n", true);
    String png = tmp.resolve("o.png").toString();
    Object[] r = run("--scale", "50", "--source-track", bed.toString(), "--query-track", gff.toString(),
        "--query-track", bed.toString().replace("s.bed", "q.bed"), source.toString(), query.toString(), png);
    assertEquals(1, r[0]);  // the second query track does not exist
    assertEquals("dotplot: cannot read '" + tmp.resolve("q.bed") + "': no such file\n", r[2]);
    assertFalse(Files.exists(tmp.resolve("o.png")));

    r = run("--scale", "50", "--source-track", bed.toString(), "--query-track", gff.toString(), "--track-types",
        "gene, CDS", source.toString(), query.toString(), png);
    assertEquals(0, r[0], (String) r[2]);
    assertEquals("dotplot: 2 source x 3 query records, 32 x 18 pixels of 50 bases, written to " + png
        + "; 3 track lines on records not in the inputs skipped\n", r[1]);

    // What a host gets: the tracks on their axes, in file order, and the runs of N unless turned off.
    PlotSettings s = new PlotSettings();
    s.sourceTracks = List.of(bed.toString());
    s.queryTracks = List.of(gff.toString(), gff.toString());
    s.tmp = tmp.toString();
    try (Plotter p = Plotter.open(source.toString(), query.toString(), s)) {
      assertEquals(List.of("s1:10-90 g1", "s2:0-600 g2"), names(p.sourceTracks.get(0).features));
      assertEquals(2, p.queryTracks.size());
      assertEquals(List.of("q1:4-50 qa"), names(p.queryTracks.get(1).features));
      assertEquals("q.gff3.gz", p.queryTracks.get(0).label);
      assertEquals(2 + 1 + 1, p.skippedTrackLines());
      assertArrayEquals(new long[] {400, 425}, p.source.records.get(0).gaps);
    }
    s.gaps = false;
    s.queryTracks = List.of();
    try (Plotter p = Plotter.open(source.toString(), query.toString(), s)) {
      assertArrayEquals(new long[0], p.source.records.get(0).gaps);
    }
  }

  static List<String> names(List<Feature> fs) {
    List<String> out = new ArrayList<>();
    for (Feature f : fs) out.add(f.record + ":" + f.start + "-" + f.end + " " + f.name);
    return out;
  }

  /** --min-length leaves short records out of the picture and the TSV; a region named explicitly stays. */
  @Test
  void minLengthLeavesShortRecordsOut() throws Exception {
    fixture();
    Path tsv = tmp.resolve("t.tsv");
    String png = tmp.resolve("o.png").toString();
    Object[] r = run("--scale", "50", "--min-length", "101", "--tsv", tsv.toString(), source.toString(),
        query.toString(), png);
    assertEquals(0, r[0], (String) r[2]);
    assertEquals(new TreeSet<>(List.of("q1")), queries(tsv));
    assertTrue(((String) r[1]).startsWith("dotplot: 2 source x 1 query record, 32 x 14 pixels of 50 bases"), r[1].toString());
    assertTrue(((String) r[1]).endsWith("; 2 query records shorter than 101 bases left out\n"), r[1].toString());

    r = run("--scale", "50", "--min-length", "100", "--query-region", "q3", "--query-region", "q1", "--tsv",
        tsv.toString(), source.toString(), query.toString(), png);
    assertEquals(0, r[0], (String) r[2]);
    assertEquals(new TreeSet<>(List.of("q1", "q3")), queries(tsv));
    assertFalse(((String) r[1]).contains("left out"));

    r = run("--min-length", "1001", source.toString(), query.toString(), png);
    assertEquals(2, r[0]);
    assertEquals("dotplot: no record of " + source + " has 1001 bases or more (--min-length)\n", r[2]);
  }

  static TreeSet<String> queries(Path tsv) throws IOException {
    TreeSet<String> q = new TreeSet<>();
    for (String[] f : AlonePlot.tsv(tsv)) q.add(f[3]);
    return q;
  }

  @Test
  void badOptionsAndTracksAreRefusedBeforeAnyWork() throws Exception {
    fixture();
    Path bed = write("s.bed", "s1\t10\t90\n", false);
    Path bad = write("bad.bed", "s1\t10\t90\ns1\t90\t10\n", false);
    String png = tmp.resolve("o.png").toString(), s = source.toString(), q = query.toString();
    String[][] lines = {
        {"--source-track", bad.toString(), s, q, png},
        {"--query-track", bed.toString(), s, q, png},
        {"--track-types", "gene,,CDS", s, q, png},
        {"--min-length", "0", s, q, png},
        {"--no-gaps=yes", s, q, png},
        {"--source-track", "", s, q, png},
        {"--source-track", bed.toString(), s, q, bed.toString()},
    };
    Object[][] want = {
        {1, "dotplot: " + bad + " line 2: start 90 is after end 10"},
        {1, "dotplot: track " + bed + " matches no record of " + q + ": its 1 line is on s1; " + q + " has q1, q2, q3"},
        {2, "dotplot: option --track-types needs GFF3 feature types separated by commas, got 'gene,,CDS'"
            + " (see dotplot --help)"},
        {2, "dotplot: option --min-length needs a whole number of at least 1, got '0' (see dotplot --help)"},
        {2, "dotplot: option --no-gaps takes no value (see dotplot --help)"},
        {2, "dotplot: option --source-track needs a file name (see dotplot --help)"},
        {1, "dotplot: will not write '" + bed + "': it is also '" + bed + "' on the command line"},
    };
    for (int i = 0; i < lines.length; ++i) {
      Object[] r = run(lines[i]);
      assertEquals(want[i][0], r[0], String.join(" ", lines[i]));
      assertEquals(want[i][1] + "\n", r[2]);
      assertEquals("", r[1]);
      assertFalse(Files.exists(tmp.resolve("o.png")));
    }
    assertEquals("s1\t10\t90\n", Files.readString(bed));
  }
}

package example.host;

import static org.junit.jupiter.api.Assertions.*;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import tovrin.cli.DotPlot;
import tovrin.input.InputException;
import tovrin.plot.Axis;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

/**
 * A host in a package of its own calls the Java interface without a command
 * line: its plots hold the counts the command writes to its TSV, one Plotter
 * serves several plots, and close() removes what it wrote.
 */
class PlotterHostTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  /** The grid's non-empty cells as TSV lines would list them (names, base ranges, counts). */
  static List<String> cells(Plot p) {
    List<String> out = new ArrayList<>();
    int scale = p.scale();
    for (Axis.Segment q : p.query.segments)
      for (int r = 0; r < q.pixels; ++r)
        for (Axis.Segment s : p.source.segments)
          for (int c = 0; c < s.pixels; ++c) {
            int i = (q.pixelStart + r) * p.grid.width + s.pixelStart + c;
            if (p.grid.forward[i] == 0 && p.grid.reverse[i] == 0) continue;
            long ss = s.from + (long) c * scale, qs = q.from + (long) r * scale;
            out.add(s.name() + "\t" + ss + "\t" + Math.min(ss + scale, s.from + s.length) + "\t" + q.name() + "\t" + qs
                + "\t" + Math.min(qs + scale, q.from + q.length) + "\t" + p.grid.forward[i] + "\t" + p.grid.reverse[i]);
          }
    return out;
  }

  List<String> commandTsv(Path source, Path query, String... options) throws Exception {
    Path tsv = tmp.resolve("c.tsv");
    List<String> args = new ArrayList<>(List.of(options));
    args.addAll(List.of("--tsv", tsv.toString(), source.toString(), query.toString(), tmp.resolve("c.png").toString()));
    ByteArrayOutputStream err = new ByteArrayOutputStream();
    assertEquals(0, DotPlot.run(args, new PrintStream(new ByteArrayOutputStream()), new PrintStream(err)), err.toString());
    List<String> lines = Files.readAllLines(tsv);
    return lines.subList(1, lines.size());
  }

  @Test
  void plotsEqualTheCommandsTablesAndOnePlotterServesMany() throws Exception {
    String a = Fasta.randomBases(7, 3000), b = Fasta.randomBases(8, 1200);
    Path source = tmp.resolve("s.fa"), query = tmp.resolve("q.fa");
    Fasta.writeFasta(source, "a", a, "b", b);
    Fasta.writeFasta(query, "x", a.substring(500, 2000) + Fasta.reverseComplement(b.substring(0, 700)), "y",
        b.substring(300));
    Path work = Files.createDirectory(tmp.resolve("work"));
    PlotSettings settings = new PlotSettings();
    settings.step = 3;
    settings.tmp = work.toString();
    try (Plotter p = Plotter.open(source.toString(), query.toString(), settings)) {
      Plot whole = p.plot(List.of(), List.of(), 40, false);
      assertEquals(commandTsv(source, query, "--step", "3", "--scale", "40"), cells(whole));
      Plot region = p.plot(List.of("a:1001-2500", "b"), List.of("x:200-1700"), 25, false);
      assertEquals(commandTsv(source, query, "--step", "3", "--scale", "25", "--source-region", "a:1001-2500",
          "--source-region", "b", "--query-region", "x:200-1700"), cells(region));
      assertEquals(cells(whole), cells(p.plot(List.of(), List.of(), 40, false)), "the same plot again");
      InputException bad = assertThrows(InputException.class, () -> p.plot(List.of("nope"), List.of(), 40, false));
      assertEquals(2, bad.status());
      assertTrue(bad.getMessage().startsWith("dotplot: source region 'nope': no record named 'nope'"), bad.getMessage());
    }
    try (Stream<Path> left = Files.list(work)) {
      assertEquals(0, left.count(), "the temporary folder is removed on close");
    }
  }
}

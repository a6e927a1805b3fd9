package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

/**
 * No two texts of a figure with tracks on both axes are drawn over each other:
 * record names, tick labels (a region starting at a round base puts a wide
 * label at the corner), track labels and feature names, with and without a
 * turned record and a shaded run of N; and, zoomed in far, tick labels inside
 * the figure and the legend's scale in words.
 */
class FigureTextsTest {
  @TempDir Path dir;

  record Case(String what, List<String> sourceRegions, List<String> queryRegions, boolean layout, long[] s2Gaps) {}

  /** A text's box: from its baseline up by the font's ascent and down by its descent; upright ones turned. */
  static double[] box(Figure.Text t) {
    double w = FigureFont.width(t.text, t.size), a = FigureFont.ascent(t.size), d = FigureFont.descent(t.size);
    return t.upright ? new double[] {t.x - a, t.y - w, t.x + d, t.y} : new double[] {t.x, t.y - a, t.x + w, t.y + d};
  }

  @Test
  void textsAreNotDrawnOverEachOther() throws Exception {
    FigureFixture fx = new FigureFixture(dir);
    List<Case> cases = List.of(new Case("whole files", List.of(), List.of(), false, null),
        new Case("laid out, a run of N", List.of(), List.of(), true, new long[] {100, 300}),
        new Case("a source region from a round base", List.of("s1:1201-2000"), List.of(), false, null),
        new Case("regions on both axes", List.of("s1:1201-2000"), List.of("q2:101-900"), false, null),
        new Case("regions, a run of N", List.of("s2:1-2000"), List.of("q1:1001-1500"), false, new long[] {100, 300}));
    for (Case c : cases) {
      Figure f = FigureFixture.figure(fx, c.sourceRegions, c.queryRegions, 10, c.layout, c.s2Gaps);
      List<Figure.Text> texts = new ArrayList<>(f.texts);
      for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
          double[] p = box(texts.get(i)), q = box(texts.get(j));
          boolean over = p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
          assertFalse(over, c.what + ": '" + texts.get(i).text + "' (" + texts.get(i).role + ") over '"
              + texts.get(j).text + "' (" + texts.get(j).role + ")");
        }
      }
    }
  }

  record Zoomed(String region, int scale, String legendEnd) {}

  @Test
  void tickLabelsStayInsideTheFigure() throws Exception {
    // A source past a megabase, so that the ticks of a short stretch have long labels
    // ("1001.2 kb"), the last one on the matrix's right edge.
    String s = Fasta.randomBases(7, 1_002_000);
    Path source = dir.resolve("s.fa"), query = dir.resolve("q.fa");
    Fasta.writeFasta(source, "s", s);
    Fasta.writeFasta(query, "q", s.substring(1_000_000, 1_001_200));
    List<Zoomed> cases = List.of(
        new Zoomed("s:1000001-1001200", 1, "; 1 base per pixel"),    // 1,200 pixels, not magnified
        new Zoomed("s:1000001-1002000", 2, "; 2 bases per pixel"),
        new Zoomed("s:1000921-1001000", 1, "; 1 base per pixel"));   // magnified, labels in bp
    try (Plotter p = Plotter.open(source.toString(), query.toString(), new PlotSettings())) {
      for (Zoomed c : cases) {
        Plot plot = p.plot(List.of(c.region), List.of(), c.scale, false);
        FigureLayout.Options o = new FigureLayout.Options();
        o.title = "t";
        Figure f = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, o);
        int ticks = 0;
        for (Figure.Text t : f.texts) {
          if (t.role.equals(Figure.TICK_LABEL) && !t.upright) {
            ++ticks;
            assertTrue(t.x >= 0 && t.x + FigureFont.width(t.text, t.size) <= f.width,
                c + ": '" + t.text + "' at " + t.x + " in a figure " + f.width + " wide");
          }
          if (t.role.equals(Figure.LEGEND) && t.text.startsWith("hits"))
            assertTrue(t.text.endsWith(c.legendEnd), c + ": " + t.text);
        }
        assertTrue(ticks > 4, c.toString());
      }
    }
  }
}

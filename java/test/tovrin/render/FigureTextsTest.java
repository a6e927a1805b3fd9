package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

/** Texts of figures zoomed in far: inside the figure, and the legend's scale in words. */
class FigureTextsTest {
  @TempDir Path dir;

  record Case(String region, int scale, String legendEnd) {}

  @Test
  void tickLabelsStayInsideTheFigure() throws Exception {
    // A source past a megabase, so that the ticks of a short stretch have long labels
    // ("1001.2 kb"), the last one on the matrix's right edge.
    String s = Fasta.randomBases(7, 1_002_000);
    Path source = dir.resolve("s.fa"), query = dir.resolve("q.fa");
    Fasta.writeFasta(source, "s", s);
    Fasta.writeFasta(query, "q", s.substring(1_000_000, 1_001_200));
    List<Case> cases = List.of(
        new Case("s:1000001-1001200", 1, "; 1 base per pixel"),    // 1,200 pixels, not magnified
        new Case("s:1000001-1002000", 2, "; 2 bases per pixel"),
        new Case("s:1000921-1001000", 1, "; 1 base per pixel"));   // magnified, labels in bp
    try (Plotter p = Plotter.open(source.toString(), query.toString(), new PlotSettings())) {
      for (Case c : cases) {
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

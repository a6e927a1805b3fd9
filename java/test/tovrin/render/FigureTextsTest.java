package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * No two texts of a figure with tracks on both axes are drawn over each other:
 * record names, tick labels (a region starting at a round base puts a wide
 * label at the corner), track labels and feature names, with and without a
 * turned record and a shaded run of N.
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
}

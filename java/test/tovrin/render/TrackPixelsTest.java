package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Features drawn at the PNG pixels their bases map to, worked out by hand at
 * 10 bases a pixel: in their own record's band, mirrored in a turned record,
 * clipped to a region; gene models thick, thin and joined; runs of N shaded.
 */
class TrackPixelsTest {
  @TempDir Path dir;

  static final int FEATURE = FigureLayout.TRACK_COLOURS[0], QFEATURE = FigureLayout.TRACK_COLOURS[0];

  /** A check: the pixel at (along the axis, across from the track's outer edge) is or is not feature colour. */
  record Px(String what, int cell, int across, boolean ink) {}

  static void check(Figure f, BufferedImage png, boolean xAxis, int outer, int colour, List<Px> checks) {
    int z = f.matrix.zoom;
    for (Px c : checks) {
      // the first and the last figure pixel of a cell
      for (int d : new int[] {0, z - 1}) {
        int along = (xAxis ? f.matrix.x : f.matrix.y) + c.cell * z + d;
        int rgb = (xAxis ? png.getRGB(along, outer + c.across) : png.getRGB(outer + c.across, along)) & 0xffffff;
        assertEquals(c.ink, rgb == colour, c.what + String.format(": pixel %06x", rgb));
      }
    }
  }

  @Test
  void featuresSitOnTheirBasesPixels() throws Exception {
    FigureFixture fx = new FigureFixture(dir);
    Figure f = FigureFixture.figure(fx, List.of(), 10, true, new long[] {100, 300});
    BufferedImage png = FigureFixture.png(f);
    int srcOuter = (int) f.rects(Figure.TRACK).get(0).y;
    int qryOuter = (int) f.rects(Figure.TRACK).get(1).x;
    int thick = FigureLayout.BOX + 1, thin = FigureLayout.BOX + 3, line = FigureLayout.BOX + FigureLayout.BOX_THICK / 2;
    // s1 takes cells 0-299, s2 300-499.
    check(f, png, true, srcOuter, FEATURE, List.of(
        new Px("geneA 1000-1800: first cell", 100, thick, true), new Px("geneA: last cell", 179, thick, true),
        new Px("before geneA", 99, thick, false), new Px("after geneA", 180, thick, false),
        new Px("geneB thin 500-520", 350, thin, true), new Px("geneB thin is thin", 350, thick, false),
        new Px("geneB thick 520-560", 352, thick, true), new Px("geneB thick", 355, thick, true),
        new Px("geneB between blocks: the line", 360, line, true), new Px("geneB no box between", 360, thick, false),
        new Px("geneB second block thick 740-780", 374, thick, true), new Px("geneB thin 780-800", 379, thin, true),
        new Px("geneB thin end", 379, thick, false), new Px("after geneB", 380, thin, false),
        new Px("geneC 2500-2600", 250, thick, true)));
    // --layout: q1 (150 cells) first, then q2 (160 cells) turned: base b at cell 150 + 159 - b / 10.
    check(f, png, false, qryOuter, QFEATURE, List.of(
        new Px("q2 turned: qgene 100-200 ends at", 290, thick, true), new Px("q2 turned: qgene starts at", 299, thick, true),
        new Px("q2 turned: past qgene", 289, thick, false), new Px("q2 turned: before qgene", 300, thick, false),
        new Px("q2 turned: longgene 300-900", 220, thick, true), new Px("q2 turned: longgene", 279, thick, true),
        new Px("q2 turned: past longgene", 219, thick, false),
        new Px("q1 0-50", 0, thick, true), new Px("q1 0-50", 4, thick, true), new Px("q1 past 50", 5, thick, false)));
    // The run of N of s2 (bases 100-300) in the strip beside the matrix.
    check(f, png, true, f.matrix.y - FigureLayout.GAP_STRIP - 1, FigureLayout.GAP_FILL, List.of(
        new Px("gap 100-300 of s2", 310, 2, true), new Px("gap end", 329, 2, true), new Px("before gap", 309, 2, false),
        new Px("after gap", 330, 2, false)));
    // Names where they fit: geneA (80 cells) and longgene (60) do, qgene (10) does not.
    List<String> names = f.texts(Figure.FEATURE_NAME).stream().map(t -> t.text).toList();
    assertTrue(names.contains("geneA") && names.contains("longgene") && !names.contains("qgene"), names.toString());
  }

  @Test
  void aRegionClipsItsFeatures() throws Exception {
    FigureFixture fx = new FigureFixture(dir);
    // s1:1201-2000 is bases 1200-2000: geneA (1000-1800) shows as 1200-1800, cells 0-59; geneC lies outside.
    Figure f = FigureFixture.figure(fx, List.of("s1:1201-2000"), 10, false, null);
    BufferedImage png = FigureFixture.png(f);
    assertEquals(80, f.matrix.columns);
    int outer = (int) f.rects(Figure.TRACK).get(0).y, thick = FigureLayout.BOX + 1;
    check(f, png, true, outer, FEATURE, List.of(new Px("geneA clipped at the region's start", 0, thick, true),
        new Px("geneA's last cell", 59, thick, true), new Px("after geneA", 60, thick, false),
        new Px("nothing of geneC", 79, thick, false)));
    assertTrue(f.texts(Figure.FEATURE_NAME).stream().anyMatch(t -> t.text.equals("geneA")));
    assertTrue(f.texts(Figure.FEATURE_NAME).stream().noneMatch(t -> t.text.equals("geneC") || t.text.equals("geneB")));
  }
}

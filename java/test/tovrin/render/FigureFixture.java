package tovrin.render;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.file.Path;
import java.util.List;
import javax.imageio.ImageIO;
import tovrin.input.Feature;
import tovrin.input.Track;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

import static org.junit.jupiter.api.Assertions.*;

/**
 * A small plot with tracks for the figure tests: source s1 (3000 bases) and s2
 * (2000), queries q1 (s1's first 1500 bases) and q2 (1600 bases of s2,
 * reversed: turned by --layout), and gene-like features at known bases.
 */
final class FigureFixture {
  final Path source, query;

  FigureFixture(Path dir) throws IOException {
    source = dir.resolve("s.fa");
    query = dir.resolve("q.fa");
    String s1 = Fasta.randomBases(41, 3000), s2 = Fasta.randomBases(42, 2000);
    Fasta.writeFasta(source, "s1 first", s1, "s2", s2);
    Fasta.writeFasta(query, "q1", s1.substring(0, 1500), "q2", Fasta.reverseComplement(s2.substring(200, 1800)));
  }

  static Track sourceTrack() {
    return new Track("genes.bed", List.of(
        Feature.plain("s1", 1000, 1800, "geneA", '+'),
        // two blocks, 500-560 and 740-800, thick from 520 to 780
        new Feature("s2", 500, 800, "geneB", '-', -1, 520, 780, new long[] {0, 240}, new long[] {60, 60}),
        Feature.plain("s1", 2500, 2600, "geneC", '+'),
        Feature.plain("elsewhere", 0, 100, "lost", '+')), 1);
  }

  static Track queryTrack() {
    return new Track("query genes.bed", List.of(Feature.plain("q2", 100, 200, "qgene", '+'),
        Feature.plain("q2", 300, 900, "longgene", '+'), Feature.plain("q1", 0, 50, "", '.')), 0);
  }

  /** The figure of the fixture at a scale, with both tracks. */
  static Figure figure(FigureFixture fx, List<String> sourceRegions, int scale, boolean layout, long[] s2Gaps)
      throws Exception {
    return figure(fx, sourceRegions, List.of(), scale, layout, s2Gaps);
  }

  static Figure figure(FigureFixture fx, List<String> sourceRegions, List<String> queryRegions, int scale,
      boolean layout, long[] s2Gaps) throws Exception {
    try (Plotter p = Plotter.open(fx.source.toString(), fx.query.toString(), new PlotSettings())) {
      if (s2Gaps != null) p.source.records.get(1).gaps = s2Gaps;
      Plot plot = p.plot(sourceRegions, queryRegions, scale, layout);
      FigureLayout.Options o = new FigureLayout.Options();
      o.title = "fixture";
      o.xTitle = "source";
      o.yTitle = "query";
      o.sourceTracks = List.of(sourceTrack());
      o.queryTracks = List.of(queryTrack());
      return FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, o);
    }
  }

  static BufferedImage png(Figure f) throws IOException {
    ImageCanvas c = new ImageCanvas();
    FigureRenderer.draw(f, c);
    return c.image();
  }

  static BufferedImage decode(byte[] png) throws IOException {
    return ImageIO.read(new ByteArrayInputStream(png));
  }

  /**
   * An embedded matrix (one pixel per cell, alpha 0 where empty) against the
   * PNG: every coloured cell's zoom x zoom block has its colour, every empty
   * cell shows what is under the matrix (white, or a border).
   */
  static void assertSameMatrix(Figure f, BufferedImage png, BufferedImage matrix, String what) {
    Figure.Matrix m = f.matrix;
    assertEquals(m.columns, matrix.getWidth(), what);
    assertEquals(m.rows, matrix.getHeight(), what);
    int coloured = 0;
    for (int r = 0; r < m.rows; ++r)
      for (int c = 0; c < m.columns; ++c) {
        int cell = matrix.getRGB(c, r);
        for (int dy = 0; dy < m.zoom; ++dy)
          for (int dx = 0; dx < m.zoom; ++dx) {
            int p = png.getRGB(m.x + c * m.zoom + dx, m.y + r * m.zoom + dy) & 0xffffff;
            if (cell >>> 24 == 255) assertEquals(cell & 0xffffff, p, what + ": cell " + c + "," + r);
            else assertTrue(p == 0xffffff || p == Colours.BORDER, what + ": empty cell " + c + "," + r);
          }
        if (cell >>> 24 == 255) ++coloured;
        else assertEquals(0, cell >>> 24, what + ": cell " + c + "," + r + " half transparent");
      }
    assertTrue(coloured > 100, what + ": " + coloured + " coloured cells");
  }
}

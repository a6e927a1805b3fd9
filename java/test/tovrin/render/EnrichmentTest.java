package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.cli.DotPlot;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

/**
 * Enrichment colouring on a uniform repeat background with one planted
 * diagonal: a genome of 40 pieces of 250 bases, each holding the same 50-base
 * repeat in its middle (between two N, so that chance matches of the bases
 * beside it cannot lengthen it), against itself at one piece a pixel. Every
 * cell gets the repeat's hits; the diagonal's cells also get their piece's own.
 */
class EnrichmentTest {
  @TempDir Path dir;
  static final int PIECES = 40, PIECE = 250;

  Path genome() throws Exception {
    String repeat = Fasta.randomBases(7, 50);
    StringBuilder g = new StringBuilder();
    for (int i = 0; i < PIECES; ++i)
      g.append(Fasta.randomBases(100 + i, 99)).append('N').append(repeat).append('N').append(Fasta.randomBases(200 + i, 99));
    Path p = dir.resolve("g.fa");
    Fasta.writeFasta(p, "g", g.toString());
    return p;
  }

  static int ink(int rgb) { return 3 * 255 - (rgb >> 16 & 0xff) - (rgb >> 8 & 0xff) - (rgb & 0xff); }

  @Test
  void theDiagonalIsBrightestAndTheBackgroundAtTheFloor() throws Exception {
    Path g = genome();
    PlotSettings s = new PlotSettings();
    s.step = 1;
    try (Plotter p = Plotter.open(g.toString(), g.toString(), s)) {
      Plot plot = p.plot(List.of(), List.of(), PIECE, false);
      long background = plot.grid.forward[1];
      assertTrue(background > 0, "the repeat's hits in every cell");
      for (boolean enrichment : new boolean[] {false, true}) {
        FigureLayout.Options o = new FigureLayout.Options();
        o.enrichment = enrichment;
        Figure f = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, o);
        BufferedImage png = FigureFixture.png(f);
        int z = f.matrix.zoom, diagonalInk = Integer.MAX_VALUE, backgroundInk = 0;
        for (int y = 0; y < PIECES; ++y)
          for (int x = 0; x < PIECES; ++x) {
            if (x != y) assertEquals(background, plot.grid.forward[y * PIECES + x], "uniform, cell " + x + "," + y);
            else assertTrue(plot.grid.forward[y * PIECES + x] > 5 * background);
            int rgb = png.getRGB(f.matrix.x + x * z + z / 2, f.matrix.y + y * z + z / 2) & 0xffffff;
            if (x == y) diagonalInk = Math.min(diagonalInk, ink(rgb));
            else backgroundInk = Math.max(backgroundInk, ink(rgb));
            if (enrichment && x != y)
              assertEquals(Colours.enriched(background, 0, 0, 0, 1), rgb, "background at the floor, cell " + x + "," + y);
          }
        assertTrue(diagonalInk > backgroundInk, "diagonal " + diagonalInk + " over background " + backgroundInk);
        String legend = f.texts(Figure.LEGEND).get(f.texts(Figure.LEGEND).size() - 1).text;
        assertEquals(enrichment, legend.startsWith("observed / expected hits per strand"), legend);
        if (!enrichment) assertTrue(backgroundInk > ink(Colours.enriched(1, 0, 0, 0, 1)), "counts keep the background dark");
      }
    }
  }

  /** The colouring changes the picture only: the table is the same. */
  @Test
  void theTableNeverChanges() throws Exception {
    Path g = genome();
    byte[][] tsv = new byte[2][];
    for (int i = 0; i < 2; ++i) {
      Path t = dir.resolve("t" + i + ".tsv");
      List<String> args = List.of("--scale", "" + PIECE, "--colour", i == 0 ? "counts" : "enrichment", "--tsv",
          t.toString(), g.toString(), g.toString(), dir.resolve("p.png").toString());
      ByteArrayOutputStream out = new ByteArrayOutputStream();
      assertEquals(0, DotPlot.run(args, new PrintStream(out), System.err));
      tsv[i] = Files.readAllBytes(t);
    }
    assertTrue(tsv[0].length > 1000);
    assertArrayEquals(tsv[0], tsv[1]);
  }
}

package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.Locale;
import org.junit.jupiter.api.Test;

/**
 * The colour functions on the table in tests/data/colour-table.tsv, which a
 * port of them (the viewer's page) is tested on too. Rows checked by hand:
 * full strength is the strand's colour, one hit of 1000 at most is white
 * 0.37 of the way to blue, an expected count sits at the enrichment floor.
 */
class ColoursTest {
  static Path table() { return Paths.get(System.getProperty("tovrin.fixtures"), "colour-table.tsv"); }

  @Test
  void everyRowOfTheTable() throws Exception {
    List<String> lines = Files.readAllLines(table());
    int rows = 0;
    for (String line : lines) {
      if (line.startsWith("#")) continue;
      String[] f = line.split("\t");
      long[] n = new long[f.length];
      for (int i = 1; i < f.length - 1; ++i) n[i] = f[i].contains(".") ? 0 : Long.parseLong(f[i]);
      String got;
      if (f[0].equals("counts")) {
        got = SvgCanvas.hex(Colours.counts(n[1], n[2], n[3]));
      } else {
        double ef = Colours.enrichment(n[1], n[3], n[4], n[5]), er = Colours.enrichment(n[2], n[6], n[7], n[8]);
        assertEquals(f[10], String.format(Locale.ROOT, "%.6f", ef), line);
        assertEquals(f[11], String.format(Locale.ROOT, "%.6f", er), line);
        got = SvgCanvas.hex(Colours.enriched(n[1], n[2], ef, er, Double.parseDouble(f[9])));
      }
      assertEquals(f[f.length - 1], got, line);
      ++rows;
    }
    assertTrue(rows >= 15);
    // Worked by hand: 255 * (1 - t) + colour * t with t = 0.3 + 0.7 * ln 2 / ln 1001.
    assertEquals("#a1beeb", SvgCanvas.hex(Colours.counts(1, 0, 1000)));
    assertEquals(Colours.FORWARD, Colours.counts(9, 0, 9));
    assertEquals(Colours.REVERSE, Colours.enriched(0, 4, 0, 2, 2));
    // One hit where one is expected: the floor, 0.08 of the way to blue.
    assertEquals("#ebf1fb", SvgCanvas.hex(Colours.enriched(1, 0, Colours.enrichment(1, 100, 100, 10000), 0, 1)));
  }
}

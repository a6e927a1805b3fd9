package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import tovrin.input.FastaInput;
import tovrin.input.InputException;

/**
 * The --scale advice: over a sweep of scales, every scale a refusal names
 * passes the same check, and where none is named no scale fits. The records
 * here are lengths only; no engine runs.
 */
class PlotSizeTest {
  static List<Axis.Segment> records(long... lengths) {
    List<Axis.Segment> s = new ArrayList<>();
    long offset = 0;
    for (long l : lengths) s.add(new Axis.Segment(new FastaInput.Record("r" + s.size(), "", l, offset++), 0, l, false));
    return s;
  }

  static long[] withTiny(long big, int tiny, long tinyLength) {
    long[] l = new long[tiny + 1];
    java.util.Arrays.fill(l, tinyLength);
    l[0] = big;
    return l;
  }

  static final Pattern NAMED = Pattern.compile("--scale ([0-9]+) (works|is the smallest that fits)$");

  /**
   * Checks the plot at scales from 1 to 2^31 - 1 in steps of equal ratio (2000
   * steps, about 1% apart; 100 where none fits); returns how many refusals
   * named a scale. noScale: the refusal expected at every scale, or null where
   * a scale fits.
   */
  static int sweep(List<Axis.Segment> src, List<Axis.Segment> qry, String noScale) throws InputException {
    int named = 0, steps = noScale == null ? 2000 : 100;
    for (int i = 0; i <= steps; ++i) {
      int scale = (int) Math.max(1, Math.min(Integer.MAX_VALUE, Math.round(Math.pow(Integer.MAX_VALUE, (double) i / steps))));
      try {
        PlotSize.check(src, qry, scale);
        assertTrue(PlotSize.fits(src, qry, scale));
      } catch (InputException ex) {
        Matcher m = NAMED.matcher(ex.getMessage());
        if (noScale != null) {
          assertEquals(noScale, ex.getMessage(), "at scale " + scale);
          continue;
        }
        assertTrue(m.find(), ex.getMessage());
        int works = Integer.parseInt(m.group(1));
        PlotSize.check(src, qry, works);  // the scale named plots
        ++named;
      }
    }
    return named;
  }

  @Test
  void everyScaleNamedPlots() throws Exception {
    // One long record and three short ones: too many pixels below scale 2.
    List<Axis.Segment> small = records(10_000, 10, 10);
    assertTrue(sweep(small, small, null) > 0);
    InputException ex = assertThrows(InputException.class, () -> PlotSize.check(small, small, 1));
    assertEquals("dotplot: --scale 1 makes a plot of 10020 x 10020 pixels, more than the 67108864 a plot may have;"
        + " --scale 2 is the smallest that fits", ex.getMessage());
    assertEquals(2, ex.status());

    // 2,000 one-base records beside 1.5e9 bases, each padded to a whole pixel: their
    // padding fits the engines only up to scale 1,823,... and the pixels only from
    // 165,153, so halving a scale too large for the padding can land below that.
    List<Axis.Segment> src = records(withTiny(1_500_000_000, 2000, 1)), qry = records(1_000_000_000);
    assertTrue(sweep(src, qry, null) > 0);
    ex = assertThrows(InputException.class, () -> PlotSize.check(src, qry, 1_338_527_839));
    assertEquals("dotplot: the source records padded to whole pixels come to 2679732733678 bases at 1338527839 bases"
        + " per pixel, too much padding for the engines (at most 2147483647 beyond the bases, and 2147483647 in one"
        + " engine); --scale 1307156 works", ex.getMessage());
  }

  /** Where each record needs a pixel and they are too many, or their padding is, no scale fits, and the line says so. */
  @Test
  void whereNoScaleFitsTheRefusalSaysWhy() throws Exception {
    // 10,000 records of 50 bases a side: at least 10,000 x 10,000 pixels at any scale.
    long[] many = new long[10_000];
    java.util.Arrays.fill(many, 50);
    List<Axis.Segment> m = records(many);
    sweep(m, m, "dotplot: no scale fits: the 10000 source and 10000 query records each take a pixel of their own, so"
        + " the plot has at least 10000 x 10000 pixels, more than the 67108864 a plot may have; plot fewer records"
        + " with --source-region and --query-region, or leave short ones out with --min-length");
    assertEquals(0, PlotSize.suggestion(m, m, 417));

    // 50,000 short records beside 1e8 bases: their padding passes what the engines
    // take (their bases and 2^31 more) at every scale with few enough pixels.
    List<Axis.Segment> src = records(withTiny(100_000_000, 50_000, 1)), qry = records(100_000_000);
    sweep(src, qry, "dotplot: no scale fits: each of the 50001 source records starts on a pixel of its own, so their"
        + " padding to whole pixels passes what the engines can index at every scale with few enough pixels;"
        + " plot fewer records with --source-region and --query-region, or leave short ones out with --min-length");
    for (int s = 1; s > 0 && s <= Integer.MAX_VALUE / 2 + 1; s *= 2) assertFalse(PlotSize.fits(src, qry, s));
  }
}

package tovrin.render;

/**
 * The colour of a cell from its counts, in the two colourings a plot can show.
 * Forward hits are blue, reverse-complement hits orange; a cell is white
 * blended toward its strands' colour, by a strength t from FLOOR (faintest ink)
 * to 1 (full colour), so that no cell with hits is white (the PDF masks empty
 * cells out by that colour). Pages that draw a figure port these functions as they
 * are (same arithmetic, same rounding) and test them on the same table.
 *
 * Counts: t grows with log(1 + hits) up to the picture's largest count.
 * Enrichment: each strand's observed count over the count its row and column
 * totals predict (row x column / total, per strand, over the picture shown),
 * log2 and clamped below at 0, as contact maps are shown; t grows with the
 * square of the stronger strand's value over the scale's top, so that the small
 * enrichments of sampling noise stay faint. A uniform background then sits at
 * the floor and a diagonal stands out (on the 100 Mbp human-like pair the
 * diagonal's contrast over the background is 3.1 against 1.2 in counts; linear
 * with a floor of 0.12 it was 2.0: bench/Contrast.java).
 */
public final class Colours {
  public static final int FORWARD = 0x0050c8;
  public static final int REVERSE = 0xe65a00;
  public static final int BORDER = 0xbebebe;
  public static final int FRAME = 0x404040;
  public static final int TEXT = 0x000000;
  /** Least strength of a cell with hits, in each colouring. */
  public static final double COUNTS_FLOOR = 0.3, ENRICHMENT_FLOOR = 0.08;

  private Colours() {}

  /** Counts colouring: f forward and r reverse hits (not both 0), max the largest f + r of the picture. */
  public static int counts(long f, long r, long max) {
    double t = COUNTS_FLOOR + (1 - COUNTS_FLOOR) * Math.log1p(f + r) / Math.log1p(Math.max(1, max));
    return blend(f, r, t);
  }

  /**
   * Enrichment of an observed count o in a cell whose row and column hold row
   * and col hits of its strand, of total in the picture: log2(o / expected),
   * 0 when o is at or below what is expected, or when there is nothing.
   */
  public static double enrichment(long o, long row, long col, long total) {
    if (o <= 0 || row <= 0 || col <= 0 || total <= 0) return 0;
    double expected = (double) row * (double) col / (double) total;
    double e = Math.log(o / expected) / Math.log(2);
    return e > 0 ? e : 0;
  }

  /**
   * Enrichment colouring: ef and er the two strands' enrichments, top the value
   * drawn at full strength. The hue weighs the strands by enrichment, or by
   * counts in a cell at the floor.
   */
  public static int enriched(long f, long r, double ef, double er, double top) {
    double e = Math.max(ef, er);
    double q = Math.min(1, e / top);
    double t = ENRICHMENT_FLOOR + (1 - ENRICHMENT_FLOOR) * q * q;
    if (ef + er > 0) return mix(ef / (ef + er), er / (ef + er), t);
    return blend(f, r, t);
  }

  private static int blend(long f, long r, double t) {
    double n = (double) f + (double) r;
    return mix(f / n, r / n, t);
  }

  private static int mix(double wf, double wr, double t) {
    if (t > 1) t = 1;
    double cr = wf * (FORWARD >> 16) + wr * (REVERSE >> 16);
    double cg = wf * (FORWARD >> 8 & 0xff) + wr * (REVERSE >> 8 & 0xff);
    double cb = wf * (FORWARD & 0xff) + wr * (REVERSE & 0xff);
    int red = (int) Math.round(255 * (1 - t) + cr * t);
    int green = (int) Math.round(255 * (1 - t) + cg * t);
    int blue = (int) Math.round(255 * (1 - t) + cb * t);
    return (red << 16) | (green << 8) | blue;
  }
}

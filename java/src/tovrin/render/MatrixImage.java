package tovrin.render;

import tovrin.plot.PlotGrid;

/**
 * The matrix of a figure: one 0xAARRGGBB pixel per drawn cell, transparent
 * where a cell is empty, coloured by counts or by enrichment (Colours).
 */
public final class MatrixImage {
  /** Share of the enriched cells below the top of the enrichment scale: a few outliers do not flatten it. */
  static final double TOP_QUANTILE = 0.995;
  /** Enrichments are binned in 1/PER_UNIT steps up to 64 (a ratio of 2^64) for that quantile. */
  static final int PER_UNIT = 256, BINS = 64 * PER_UNIT;

  public final int[] argb;
  /** Largest count (counts) or the scale's top (enrichment), as the legend gives it. */
  public final long maxCount;
  public final double top;

  private MatrixImage(int[] argb, long maxCount, double top) {
    this.argb = argb;
    this.maxCount = maxCount;
    this.top = top;
  }

  /**
   * The image of grid g. At one image pixel per cell (spread) a lone hit would
   * hardly show in print or on screen, so an empty cell right of, below, or
   * right below a cell with hits takes its colour (the first such neighbour in
   * that order); every format draws this same image.
   */
  public static MatrixImage of(PlotGrid g, boolean enrichment, boolean spread) {
    int w = g.width, h = g.height;
    int[] rgb = new int[w * h];
    long max = g.maxCount();
    double top = 0;
    if (!enrichment) {
      for (int i = 0; i < rgb.length; ++i)
        if ((g.forward[i] | g.reverse[i]) != 0) rgb[i] = 0xff000000 | Colours.counts(g.forward[i], g.reverse[i], max);
    } else {
      long[] rowF = new long[h], rowR = new long[h], colF = new long[w], colR = new long[w];
      long totF = 0, totR = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          long f = g.forward[y * w + x], r = g.reverse[y * w + x];
          rowF[y] += f;
          rowR[y] += r;
          colF[x] += f;
          colR[x] += r;
          totF += f;
          totR += r;
        }
      // Two passes, so that no per-cell array of values is kept: the scale's top, then the colours.
      int[] histogram = new int[BINS];
      int n = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int i = y * w + x;
          double e = Math.max(Colours.enrichment(g.forward[i], rowF[y], colF[x], totF),
              Colours.enrichment(g.reverse[i], rowR[y], colR[x], totR));
          if (e > 0) {
            ++histogram[(int) Math.min(BINS - 1, e * PER_UNIT)];
            ++n;
          }
        }
      top = topOf(histogram, n);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int i = y * w + x;
          long f = g.forward[i], r = g.reverse[i];
          if ((f | r) == 0) continue;
          rgb[i] = 0xff000000 | Colours.enriched(f, r, Colours.enrichment(f, rowF[y], colF[x], totF),
              Colours.enrichment(r, rowR[y], colR[x], totR), top);
        }
    }
    if (spread) rgb = spread(rgb, w, h);
    return new MatrixImage(rgb, max, top);
  }

  /**
   * The top of the enrichment scale: the value below which TOP_QUANTILE of the
   * enriched cells lie, rounded up to a bin of the histogram, and at least 1
   * (twice the expected count).
   */
  static double topOf(int[] histogram, int n) {
    long below = 0, want = (long) Math.ceil(TOP_QUANTILE * n);
    for (int b = 0; b < histogram.length; ++b) {
      below += histogram[b];
      if (below >= want) return Math.max(1, (b + 1) / (double) PER_UNIT);
    }
    return 1;
  }

  private static int[] spread(int[] rgb, int w, int h) {
    int[] out = rgb.clone();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int i = y * w + x;
        if (rgb[i] != 0) continue;
        // the neighbour whose right, lower or lower-right cell this is
        if (x > 0 && rgb[i - 1] != 0) out[i] = rgb[i - 1];
        else if (y > 0 && rgb[i - w] != 0) out[i] = rgb[i - w];
        else if (x > 0 && y > 0 && rgb[i - w - 1] != 0) out[i] = rgb[i - w - 1];
      }
    return out;
  }
}

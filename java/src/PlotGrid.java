/**
 * Hit counts of a plot, one cell per pixel: column x on the source axis, row y
 * on the query axis, forward and reverse-complement counts apart.
 */
final class PlotGrid {
  /** Cells beyond this make the plot unreadable anyway; a larger scale is needed. */
  static final long MAX_CELLS = 64L * 1024 * 1024;

  final int width;
  final int height;
  final int[] forward;
  final int[] reverse;
  final int scale;  // bases per pixel

  PlotGrid(int width, int height, int scale) {
    this.width = width;
    this.height = height;
    this.scale = scale;
    forward = new int[width * height];
    reverse = new int[width * height];
  }

  static boolean fits(long width, long height) {
    return width >= 1 && height >= 1 && width * height <= MAX_CELLS;
  }

  /**
   * Adds the rows of one query segment from an engine that compared it alone.
   * The engine bins a hit by the base just past its k-mer; a query's last k-mer
   * reaches its end, and that base past it (one row beyond a segment whose
   * length is a whole number of pixels) is counted in the segment's last row.
   */
  void addSegment(PlotEngine e, Axis.Segment q) {
    int engineRows = (int) (q.length / scale + 1);
    int cols = Math.min(width, e.columns());
    for (int r = 0; r < engineRows; ++r) {
      int base = (q.pixelStart + Math.min(r, q.pixels - 1)) * width;
      for (int x = 0; x < cols; ++x) {
        forward[base + x] += e.forward(x, r);
        reverse[base + x] += e.reverse(x, r);
      }
    }
  }

  int maxCount() {
    int m = 0;
    for (int i = 0; i < forward.length; ++i) m = Math.max(m, forward[i] + reverse[i]);
    return m;
  }

  long nonEmpty() {
    long n = 0;
    for (int i = 0; i < forward.length; ++i)
      if (forward[i] != 0 || reverse[i] != 0) ++n;
    return n;
  }
}

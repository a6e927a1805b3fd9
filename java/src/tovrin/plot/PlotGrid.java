package tovrin.plot;

/**
 * Hit counts of a plot, one cell per pixel: column x on the source axis, row y
 * on the query axis, forward and reverse-complement counts apart.
 *
 * While the engine holds its index the non-empty cells are gathered sparsely
 * (a plot is mostly empty); finish() lays them out densely for drawing once
 * the engine is gone, so the two never take memory at the same time.
 */
public final class PlotGrid {
  /** Cells beyond this make the plot unreadable anyway; a larger scale is needed. */
  public static final long MAX_CELLS = 64L * 1024 * 1024;

  public final int width;
  public final int height;
  public final int scale;  // bases per pixel
  public int[] forward;    // dense, after finish()
  public int[] reverse;

  private int[] mCell = new int[1024], mFwd = new int[1024], mRev = new int[1024];
  private int mCount;

  PlotGrid(int width, int height, int scale) {
    this.width = width;
    this.height = height;
    this.scale = scale;
  }

  public static boolean fits(long width, long height) {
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
        int f = e.forward(x, r), rv = e.reverse(x, r);
        if (f != 0 || rv != 0) add(base + x, f, rv);
      }
    }
  }

  private void add(int cell, int f, int r) {
    if (mCount == mCell.length) {
      int n = mCount * 2;
      mCell = java.util.Arrays.copyOf(mCell, n);
      mFwd = java.util.Arrays.copyOf(mFwd, n);
      mRev = java.util.Arrays.copyOf(mRev, n);
    }
    mCell[mCount] = cell;
    mFwd[mCount] = f;
    mRev[mCount] = r;
    ++mCount;
  }

  /** Lays the gathered cells out densely; call once every segment has been added. */
  void finish() {
    forward = new int[width * height];
    reverse = new int[width * height];
    for (int i = 0; i < mCount; ++i) {
      forward[mCell[i]] += mFwd[i];
      reverse[mCell[i]] += mRev[i];
    }
    mCell = mFwd = mRev = null;
  }

  public int maxCount() {
    int m = 0;
    for (int i = 0; i < forward.length; ++i) m = Math.max(m, forward[i] + reverse[i]);
    return m;
  }
}

package tovrin.plot;

import java.util.Arrays;

/**
 * Hit counts of a plot, one cell per pixel: column x on the source axis, row y
 * on the query axis, forward and reverse-complement counts apart, 64 bits each.
 *
 * While the engines hold their indexes the non-empty cells are gathered sparsely
 * (a plot is mostly empty), from several parts of the source and several threads;
 * finish() lays them out densely for drawing once the engines are gone, so the two
 * never take memory at the same time. The sums do not depend on the order in which
 * cells come.
 *
 * The engine hands each count over as a 32-bit int that stops at CAP. A strand
 * of a cell that received CAP is capped: its true count is at least CAP, and
 * it is held at exactly CAP so that every output shows the same bound.
 */
public final class PlotGrid {
  /** Cells beyond this make the plot unreadable anyway; a larger scale is needed. */
  public static final long MAX_CELLS = 64L * 1024 * 1024;
  /** The engine's counts stop here. */
  public static final int CAP = Integer.MAX_VALUE;

  public final int width;
  public final int height;
  public final int scale;  // bases per pixel
  public long[] forward;   // dense, after finish()
  public long[] reverse;
  /** Cells with a capped strand, after finish(). */
  public int cappedCells;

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

  /** Adds n cells at once; workers on several threads add to one grid. */
  synchronized void addAll(int[] cells, int[] f, int[] r, int n) {
    for (int i = 0; i < n; ++i) add(cells[i], f[i], r[i]);
  }

  void add(int cell, int f, int r) {
    if (mCount == mCell.length) {
      int n = mCount * 2;
      mCell = Arrays.copyOf(mCell, n);
      mFwd = Arrays.copyOf(mFwd, n);
      mRev = Arrays.copyOf(mRev, n);
    }
    mCell[mCount] = cell;
    mFwd[mCount] = f;
    mRev[mCount] = r;
    ++mCount;
  }

  /** Lays the gathered cells out densely; call once every segment has been added. */
  void finish() {
    forward = new long[width * height];
    reverse = new long[width * height];
    boolean anyCapped = false;
    for (int i = 0; i < mCount; ++i) {
      forward[mCell[i]] += mFwd[i];
      reverse[mCell[i]] += mRev[i];
      anyCapped |= mFwd[i] == CAP || mRev[i] == CAP;
    }
    if (anyCapped) holdCapped();
    mCell = mFwd = mRev = null;
  }

  /** Holds every capped strand at CAP and counts the cells with one. */
  private void holdCapped() {
    int[] cells = new int[mCount];
    int n = 0;
    for (int i = 0; i < mCount; ++i) {
      if (mFwd[i] == CAP) forward[mCell[i]] = CAP;
      if (mRev[i] == CAP) reverse[mCell[i]] = CAP;
      if (mFwd[i] == CAP || mRev[i] == CAP) cells[n++] = mCell[i];
    }
    cappedCells = (int) Arrays.stream(cells, 0, n).distinct().count();
  }

  public long maxCount() {
    long m = 0;
    for (int i = 0; i < forward.length; ++i) m = Math.max(m, forward[i] + reverse[i]);
    return m;
  }
}

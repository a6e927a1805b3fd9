import java.nio.file.Path;

/**
 * One libTovrin engine, owned: created with its parameters, freed exactly once
 * by close(). It speaks in plot terms (source column, query row) and keeps the
 * binding's own names, the extra pixel of the window and the per-query tables'
 * swapped axes to itself.
 */
final class PlotEngine implements AutoCloseable {
  private long mHandle;
  private final boolean mThinned;

  /** Loads the library if needed; fails with an UnsatisfiedLinkError when it cannot be found. */
  PlotEngine(int k, int step, int scale, boolean thinned) {
    mHandle = MarluJNI.new_Tovrin();
    mThinned = thinned;
    MarluJNI.Tovrin_SetMerSize(mHandle, k);  // after construction, which resets it to 32
    MarluJNI.set_Tovrin_mSampleIncrement(mHandle, step);
    MarluJNI.Tovrin_SetScale(mHandle, scale);
  }

  private long handle() {
    if (mHandle == 0) throw new IllegalStateException("engine already closed");
    return mHandle;
  }

  /** Indexes the first two records of a FASTA file (the command gives it one). */
  void indexSource(Path fasta) {
    if (mThinned) MarluJNI.Tovrin_ReadSourceThinned__SWIG_1(handle(), fasta.toString());
    else MarluJNI.Tovrin_ReadSource__SWIG_1(handle(), fasta.toString());
  }

  /**
   * Compares every record of a query file against the index and bins the hits
   * into the whole-plot maps; the per-query tables too when tables is set.
   */
  void compare(Path queries, boolean tables) {
    long e = handle();
    MarluJNI.Tovrin_ReadQueries__SWIG_1(e, queries.toString());
    if (mThinned) MarluJNI.Tovrin_CompareThinned(e);
    else MarluJNI.Tovrin_Compare(e);
    MarluJNI.Tovrin_ComputeStats(e);
    MarluJNI.Tovrin_InitPixels(e);
    if (tables) MarluJNI.Tovrin_InitPixels2(e);
  }

  /** Columns of the whole plot: every source pixel, the partial last one included. */
  int columns() { return MarluJNI.Tovrin_GetCols2(handle()) + 1; }

  /** Rows of the whole plot: every query pixel, the partial last one included. */
  int rows() { return MarluJNI.Tovrin_GetTotalRows2(handle()) + 1; }

  int forward(int column, int row) { return MarluJNI.Tovrin_GetIntensity2(handle(), 0, column, row); }

  int reverse(int column, int row) { return MarluJNI.Tovrin_GetRevIntensity2(handle(), 0, column, row); }

  int queries() { return MarluJNI.Tovrin_GetNumQueries(handle()); }

  /**
   * Forward hits of query q at (column, row) from its own table, 0 outside it.
   * The table is stored source pixels by query pixels; a cell outside it would
   * end the process, so the bounds are checked here first.
   */
  int tableForward(int q, int column, int row) {
    long e = handle();
    if (q < 0 || q >= queries()) return 0;
    if (column < 0 || column >= MarluJNI.Tovrin_GetRows(e, q)) return 0;
    if (row < 0 || row >= MarluJNI.Tovrin_GetCols__SWIG_1(e, q)) return 0;
    return MarluJNI.Tovrin_GetIntensity(e, q, row, column);
  }

  @Override
  public void close() {
    if (mHandle != 0) {
      long e = mHandle;
      mHandle = 0;
      MarluJNI.delete_Tovrin(e);
    }
  }
}

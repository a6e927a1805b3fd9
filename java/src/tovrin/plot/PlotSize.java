package tovrin.plot;

import java.util.List;
import java.util.function.IntToLongFunction;
import tovrin.input.InputException;

/**
 * The limits of a plot: what the engine can hold (a query record within one
 * comparison; the source is shared out among engines by PartPlan, which checks
 * their positions) and what can be drawn (PlotGrid.MAX_CELLS). A plot beyond
 * them is refused, naming a scale that works where one does.
 */
public final class PlotSize {
  private PlotSize() {}

  static void check(List<Axis.Segment> src, List<Axis.Segment> qry, int scale) throws InputException {
    for (Axis.Segment q : qry)
      if (q.length > Plotter.MAX_AXIS - RecordFiles.FIRST_QUERY.length)
        throw new InputException("dotplot: query record " + q.name() + " has " + q.length + " bases, more than the "
            + (Plotter.MAX_AXIS - RecordFiles.FIRST_QUERY.length) + " one comparison can hold", 1);
    long w = Axis.paddedBases(src, scale) / scale, h = Axis.paddedBases(qry, scale) / scale;
    if (!PlotGrid.fits(w, h)) {
      int works = smallestScale(x -> Axis.paddedBases(src, x) / x * (Axis.paddedBases(qry, x) / x), PlotGrid.MAX_CELLS);
      throw scaleTooSmall(scale, w, h, PlotGrid.MAX_CELLS, works);
    }
  }

  /**
   * The smallest scale whose plot has at most maxCells pixels, by bisection;
   * cells(scale) must not grow as the scale grows. Integer.MAX_VALUE if none.
   */
  public static int smallestScale(IntToLongFunction cells, long maxCells) {
    int lo = 1, hi = Integer.MAX_VALUE;
    if (cells.applyAsLong(hi) > maxCells) return hi;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (cells.applyAsLong(mid) <= maxCells) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  }

  /** The refusal of a scale whose plot would be width x height pixels, more than maxCells. */
  public static InputException scaleTooSmall(int scale, long width, long height, long maxCells, int works) {
    return new InputException("dotplot: --scale " + scale + " makes a plot of " + width + " x " + height
        + " pixels, more than the " + maxCells + " a plot may have; use --scale " + works + " or more", 2);
  }
}

package tovrin.plot;

import java.util.List;
import java.util.function.IntToLongFunction;
import tovrin.input.InputException;

/**
 * The limits of a plot: what the engines can hold (a query record within one
 * comparison; the source, shared out among engines by PartPlan, with its records
 * padded to whole pixels within the engines' positions) and what can be drawn
 * (PlotGrid.MAX_CELLS). A plot beyond them is refused, naming a scale that
 * works where one does; every scale named is checked against both limits
 * first. Where none works, because every record takes at least a pixel, the
 * refusal says so and names the options that plot fewer records.
 */
public final class PlotSize {
  private PlotSize() {}

  /** Most bases one query record (or region) may hold: a comparison holds the first query too. */
  static final long MAX_QUERY = Plotter.MAX_AXIS - RecordFiles.FIRST_QUERY.length;

  static void check(List<Axis.Segment> src, List<Axis.Segment> qry, int scale) throws InputException {
    for (Axis.Segment q : qry)
      if (q.length > MAX_QUERY)
        throw new InputException("dotplot: query record " + q.name() + " has " + q.length + " bases, more than the "
            + MAX_QUERY + " one comparison can hold", 1);
    if (fits(src, qry, scale)) return;
    int works = suggestion(src, qry, scale);
    if (works == 0) throw noScaleFits(src, qry);
    if (!PartPlan.fits(src, scale)) throw PartPlan.tooMuchPadding(src, scale, works);
    throw scaleTooSmall(scale, width(src, scale), width(qry, scale), PlotGrid.MAX_CELLS, works);
  }

  /** Pixels of an axis at scale. */
  static long width(List<Axis.Segment> segs, int scale) {
    return Axis.paddedBases(segs, scale) / scale;
  }

  /** Whether the plot at scale stays within what the engines can index and what can be drawn. */
  static boolean fits(List<Axis.Segment> src, List<Axis.Segment> qry, int scale) {
    return PlotGrid.fits(width(src, scale), width(qry, scale)) && PartPlan.fits(src, scale);
  }

  /**
   * A scale at which the plot fits, 0 when none does. The pixels of a plot
   * only shrink as the scale grows, so the smallest scale with few enough
   * pixels is found by bisection; the padding of the source grows with the scale
   * (each record is padded to whole pixels), so from a scale too large for it the
   * scale is halved towards that smallest one.
   */
  static int suggestion(List<Axis.Segment> src, List<Axis.Segment> qry, int scale) {
    int least = smallestScale(x -> width(src, x) * width(qry, x), PlotGrid.MAX_CELLS);
    for (int s = scale / 2; s > least; s /= 2)
      if (fits(src, qry, s)) return s;
    return fits(src, qry, least) ? least : 0;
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
        + " pixels, more than the " + maxCells + " a plot may have; --scale " + works + " is the smallest that fits",
        2);
  }

  /** The refusal when no scale fits: every record starts on a pixel of its own. */
  static InputException noScaleFits(List<Axis.Segment> src, List<Axis.Segment> qry) {
    long w = src.size(), h = qry.size();
    if (w * h > PlotGrid.MAX_CELLS)
      return new InputException("dotplot: no scale fits: the " + w + " source and " + h + " query "
          + (h == 1 ? "record" : "records") + " each take a pixel of their own, so the plot has at least " + w + " x "
          + h + " pixels, more than the " + PlotGrid.MAX_CELLS + " a plot may have; " + fewerRecords(), 1);
    return new InputException("dotplot: no scale fits: each of the " + w + " source records starts on a pixel of"
        + " its own, so their padding to whole pixels passes what the engines can index at every scale with few"
        + " enough pixels; " + fewerRecords(), 1);
  }

  /** What to do when there are too many records to plot: the options that plot fewer. */
  static String fewerRecords() {
    return "plot fewer records with --source-region and --query-region, or leave short ones out with --min-length";
  }
}

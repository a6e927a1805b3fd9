package tovrin.plot;

import java.util.List;

/**
 * One computed plot: the hit counts of every pixel (the grid), the two axes with
 * the records or regions laid along them, and the order in which the query
 * records are drawn (file order, or along the source with --layout).
 */
public final class Plot {
  public final PlotGrid grid;
  public final Axis source;
  public final Axis query;
  /** Query segments as drawn: their place on the axis and whether turned. */
  public final List<QueryLayout.Placed> placed;
  public final boolean layout;

  Plot(PlotGrid grid, Axis source, Axis query, List<QueryLayout.Placed> placed, boolean layout) {
    this.grid = grid;
    this.source = source;
    this.query = query;
    this.placed = placed;
    this.layout = layout;
  }

  public int scale() { return grid.scale; }

  /** The grid as drawn: query rows moved to their place, turned records mirrored with strands swapped. */
  public PlotGrid drawn() { return QueryLayout.drawn(grid, placed); }
}

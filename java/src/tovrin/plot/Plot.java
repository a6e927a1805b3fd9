package tovrin.plot;

/**
 * One computed plot: the hit counts of every pixel (the grid, with every record
 * on pixels of its own), the two axes with the records or regions laid along
 * them, and how each axis is drawn (file order, or along the source with
 * --layout, where query records may also be turned).
 */
public final class Plot {
  public final PlotGrid grid;
  public final Axis source;
  public final Axis query;
  public final AxisLayout sourceLayout;
  public final AxisLayout queryLayout;
  public final boolean layout;
  /** Records left out of each axis for being shorter than PlotSettings.minLength. */
  public int sourceLeftOut;
  public int queryLeftOut;

  Plot(PlotGrid grid, Axis source, Axis query, AxisLayout sourceLayout, AxisLayout queryLayout, boolean layout) {
    this.grid = grid;
    this.source = source;
    this.query = query;
    this.sourceLayout = sourceLayout;
    this.queryLayout = queryLayout;
    this.layout = layout;
  }

  public int scale() { return grid.scale; }

  /** Records drawn in the shared band of small records of an axis (0 when it has none). */
  public static int grouped(AxisLayout a) {
    int n = 0;
    for (AxisLayout.Band b : a.bands)
      if (b.grouped) n += b.segments.size();
    return n;
  }

  /**
   * The grid as drawn: every computed cell added to the cell where the two
   * layouts draw it, its strands swapped where exactly one of its two bands is
   * turned (a turned record's reverse-complement hits run forward).
   */
  public PlotGrid drawn() {
    if (sourceLayout.identity() && queryLayout.identity()) return grid;
    int w = sourceLayout.pixels, h = queryLayout.pixels;
    PlotGrid d = new PlotGrid(w, h, grid.scale);
    d.finish();
    d.cappedCells = grid.cappedCells;
    int[] col = new int[grid.width];
    boolean[] colTurned = new boolean[grid.width];
    for (int x = 0; x < grid.width; ++x) {
      col[x] = sourceLayout.drawnPixel(x);
      colTurned[x] = sourceLayout.turnedAt(x);
    }
    for (int y = 0; y < grid.height; ++y) {
      int row = queryLayout.drawnPixel(y);
      if (row < 0) continue;
      boolean rowTurned = queryLayout.turnedAt(y);
      int from = y * grid.width, to = row * w;
      for (int x = 0; x < grid.width; ++x) {
        long f = grid.forward[from + x], r = grid.reverse[from + x];
        if ((f | r) == 0 || col[x] < 0) continue;
        boolean swap = rowTurned != colTurned[x];
        d.forward[to + col[x]] += swap ? r : f;
        d.reverse[to + col[x]] += swap ? f : r;
      }
    }
    return d;
  }
}

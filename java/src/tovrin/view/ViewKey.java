package tovrin.view;

import java.util.List;

/**
 * One view as the server computes it: the regions of each axis, normalised
 * (NAME:START-END, 1-based, inclusive), none for the run's own axis, and the
 * scale in bases per pixel, never 0 (the default is resolved before). Two
 * requests of one key share one computation.
 */
record ViewKey(List<String> source, List<String> query, int scale) {
  ViewKey {
    source = List.copyOf(source);
    query = List.copyOf(query);
  }

  /** Cells of the plot, at most (for the cache's bound): one per pixel of each axis, whatever the layout. */
  static long cells(tovrin.plot.Plot p) {
    return (long) p.grid.width * p.grid.height;
  }
}

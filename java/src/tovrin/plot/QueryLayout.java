package tovrin.plot;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * The order in which query segments are drawn. In file order by default; with
 * --layout each segment goes where most of its hits lie along the source (the
 * column with the most hits) and is turned when it has more reverse than forward
 * hits: its rows are mirrored and its two strands swapped, so that a contig
 * lying reversed on the source draws as a forward diagonal.
 */
public final class QueryLayout {
  private QueryLayout() {}

  static AxisLayout alongSource(Axis query, PlotGrid g) {
    List<AxisLayout.Band> out = new ArrayList<>();
    List<Integer> bestColumn = new ArrayList<>();
    long[] perColumn = new long[g.width];
    for (Axis.Segment s : query.segments) {
      java.util.Arrays.fill(perColumn, 0);
      long fwd = 0, rev = 0;
      for (int y = s.pixelStart; y < s.pixelStart + s.pixels; ++y) {
        int base = y * g.width;
        for (int x = 0; x < g.width; ++x) {
          fwd += g.forward[base + x];
          rev += g.reverse[base + x];
          perColumn[x] += g.forward[base + x] + g.reverse[base + x];
        }
      }
      int best = -1;
      for (int x = 0; x < g.width; ++x)
        if (perColumn[x] > 0 && (best < 0 || perColumn[x] > perColumn[best])) best = x;
      out.add(new AxisLayout.Band(List.of(s), rev > fwd, false));
      bestColumn.add(best < 0 ? Integer.MAX_VALUE : best);  // without hits: last, in file order
    }
    List<Integer> order = new ArrayList<>();
    for (int i = 0; i < out.size(); ++i) order.add(i);
    order.sort(Comparator.comparingInt(bestColumn::get));  // stable: ties keep file order
    List<AxisLayout.Band> sorted = new ArrayList<>();
    for (int i : order) sorted.add(out.get(i));
    return new AxisLayout(query, sorted);
  }
}

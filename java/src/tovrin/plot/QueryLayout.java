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
  /** A query segment as drawn: which one, where, and whether turned. */
  public static final class Placed {
    public final Axis.Segment segment;
    public final boolean turned;
    public int pixelStart;

    Placed(Axis.Segment segment, boolean turned) {
      this.segment = segment;
      this.turned = turned;
    }

    public String label() { return turned ? segment.label() + " (-)" : segment.label(); }
  }

  private QueryLayout() {}

  static List<Placed> fileOrder(Axis query) {
    List<Placed> out = new ArrayList<>();
    for (Axis.Segment s : query.segments) out.add(new Placed(s, false));
    place(out);
    return out;
  }

  static List<Placed> alongSource(Axis query, PlotGrid g) {
    List<Placed> out = new ArrayList<>();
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
      out.add(new Placed(s, rev > fwd));
      bestColumn.add(best < 0 ? Integer.MAX_VALUE : best);  // without hits: last, in file order
    }
    List<Integer> order = new ArrayList<>();
    for (int i = 0; i < out.size(); ++i) order.add(i);
    order.sort(Comparator.comparingInt(bestColumn::get));  // stable: ties keep file order
    List<Placed> sorted = new ArrayList<>();
    for (int i : order) sorted.add(out.get(i));
    place(sorted);
    return sorted;
  }

  private static void place(List<Placed> list) {
    int p = 0;
    for (Placed q : list) {
      q.pixelStart = p;
      p += q.segment.pixels;
    }
  }

  /** The grid as drawn: rows moved to their place, turned segments mirrored with strands swapped. */
  static PlotGrid drawn(PlotGrid g, List<Placed> list) {
    boolean same = true;
    for (Placed q : list) same &= !q.turned && q.pixelStart == q.segment.pixelStart;
    if (same) return g;
    PlotGrid d = new PlotGrid(g.width, g.height, g.scale);
    d.finish();
    d.cappedCells = g.cappedCells;
    for (Placed q : list) {
      for (int r = 0; r < q.segment.pixels; ++r) {
        int from = (q.segment.pixelStart + r) * g.width;
        int to = (q.pixelStart + (q.turned ? q.segment.pixels - 1 - r : r)) * g.width;
        System.arraycopy(q.turned ? g.reverse : g.forward, from, d.forward, to, g.width);
        System.arraycopy(q.turned ? g.forward : g.reverse, from, d.reverse, to, g.width);
      }
    }
    return d;
  }
}

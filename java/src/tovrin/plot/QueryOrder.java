package tovrin.plot;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The order and turning of the query records as one plot drew them (the
 * overview laid out with --layout), kept so that later plots of the same
 * inputs draw them the same way without laying them out again: a view of a few
 * regions would otherwise turn a record the overview did not, or move it.
 */
public final class QueryOrder {
  /** The query regions of the plot this order was taken from (none: its whole records). */
  public final List<String> regions;
  /** Its query segments (Axis.Segment.label()) in the order they were drawn. */
  public final List<String> drawn;
  /** The query records drawn turned, by name (unique within a file). */
  public final Set<String> turned;

  public QueryOrder(List<String> regions, List<String> drawn, Set<String> turned) {
    this.regions = List.copyOf(regions);
    this.drawn = List.copyOf(drawn);
    this.turned = Set.copyOf(turned);
  }

  /** The order and turning of the query axis of p, plotted from the query regions given, as drawn. */
  public static QueryOrder of(Plot p, List<String> queryRegions) {
    List<String> drawn = new ArrayList<>();
    Set<String> turned = new LinkedHashSet<>();
    for (AxisLayout.Band b : p.queryLayout.bands)
      for (Axis.Segment s : b.segments) {
        drawn.add(s.label());
        if (b.turned) turned.add(s.name());
      }
    return new QueryOrder(queryRegions, drawn, turned);
  }

  /**
   * The query axis laid out by this order: each segment a band of its own,
   * turned when its record was. The axis this order was taken from (the same
   * query regions) is drawn in its order; any other in the order of its
   * segments, the regions as given.
   */
  AxisLayout layOut(Axis query, List<String> queryRegions) {
    List<Axis.Segment> segs = new ArrayList<>(query.segments);
    if (queryRegions.equals(regions)) {
      Map<String, Integer> rank = new HashMap<>();
      for (int i = 0; i < drawn.size(); ++i) rank.put(drawn.get(i), i);
      segs.sort((a, b) -> Integer.compare(rank.getOrDefault(a.label(), drawn.size()),
          rank.getOrDefault(b.label(), drawn.size())));  // stable
    }
    List<AxisLayout.Band> bands = new ArrayList<>();
    for (Axis.Segment s : segs) bands.add(new AxisLayout.Band(List.of(s), turned.contains(s.name()), false));
    return new AxisLayout(query, bands);
  }
}

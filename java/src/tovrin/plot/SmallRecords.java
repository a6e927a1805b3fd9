package tovrin.plot;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * Keeps a fragmented assembly readable. Every record starts on a pixel of its
 * own, so a record far shorter than a pixel still takes a whole one, and a
 * thousand small contigs fill the axis with slivers and borders. So an axis is
 * drawn at most LIMIT times the pixels of its bases, ceil(bases / scale): the
 * smallest records, smallest first, are drawn in one shared band at the end of
 * the axis, laid end to end, until that holds. Only the drawing changes: the
 * grid is still computed with every record on pixels of its own, so the TSV
 * keeps every record's cells.
 */
public final class SmallRecords {
  /** How much longer than its bases an axis may be drawn, as LIMIT_NUMERATOR / LIMIT_DENOMINATOR. */
  public static final int LIMIT_NUMERATOR = 5, LIMIT_DENOMINATOR = 4;

  private SmallRecords() {}

  /** The most pixels an axis of these bases may be drawn on. */
  public static long limit(long bases, int scale) {
    return Axis.pixelsOf(bases, scale) * LIMIT_NUMERATOR / LIMIT_DENOMINATOR;
  }

  /**
   * The layout itself when it is within the limit; else the same bands in the
   * same order without the smallest records, which follow in one grouped band
   * in the order the layout had them. Each band of the layout holds one segment.
   */
  static AxisLayout group(AxisLayout layout) {
    int scale = layout.axis.scale;
    long limit = limit(Axis.bases(layout.axis.segments), scale);
    if (layout.pixels <= limit) return layout;
    List<AxisLayout.Band> bands = layout.bands;
    List<Integer> bySize = new ArrayList<>();
    for (int i = 0; i < bands.size(); ++i) bySize.add(i);
    bySize.sort(Comparator.comparingLong(i -> bands.get(i).segments.get(0).length));  // stable: ties in layout order
    // Moving a record into the group saves its own pixels and costs what the group grows by.
    boolean[] grouped = new boolean[bands.size()];
    long drawn = layout.pixels, groupBases = 0;
    for (int i : bySize) {
      if (drawn <= limit) break;
      Axis.Segment s = bands.get(i).segments.get(0);
      drawn -= s.pixels + Axis.pixelsOf(groupBases, scale);
      groupBases += s.length;
      drawn += Axis.pixelsOf(groupBases, scale);
      grouped[i] = true;
    }
    List<AxisLayout.Band> out = new ArrayList<>();
    List<Axis.Segment> group = new ArrayList<>();
    for (int i = 0; i < bands.size(); ++i) {
      AxisLayout.Band b = bands.get(i);
      if (grouped[i]) group.add(b.segments.get(0));
      else out.add(new AxisLayout.Band(b.segments, b.turned, false));
    }
    out.add(new AxisLayout.Band(group, false, true));
    return new AxisLayout(layout.axis, out);
  }
}

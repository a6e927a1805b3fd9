package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The smallest records share one band at the end of the axis until it is drawn on at most 5/4 of its bases' pixels. */
class SmallRecordsTest {
  static List<Axis.Segment> segments(long... lengths) {
    List<Axis.Segment> out = new ArrayList<>();
    for (int i = 0; i < lengths.length; ++i) out.add(AxisLayoutTest.seg("r" + i, lengths[i]));
    return out;
  }

  static String show(AxisLayout l) {
    List<String> bands = new ArrayList<>();
    for (AxisLayout.Band b : l.bands) {
      List<String> names = new ArrayList<>();
      for (Axis.Segment s : b.segments) names.add(s.name());
      bands.add((b.grouped ? "group " : "") + String.join("+", names) + (b.turned ? "(-)" : "") + "@" + b.pixelStart
          + ":" + b.pixels);
    }
    return String.join(" ", bands);
  }

  @Test
  void smallestFirstIntoOneBandAtTheEnd() {
    record Case(int scale, long[] lengths, String want) {}
    Case[] cases = {
        // 4 records of 100 bases: 4 pixels, the limit of 5 holds.
        new Case(100, new long[] {100, 100, 100, 100}, "r0@0:1 r1@1:1 r2@2:1 r3@3:1"),
        // 40 + 400 + 10 + 10 + 30 bases: 8 pixels drawn for 5 of bases (limit 6); the three smallest
        // share one pixel, in axis order.
        new Case(100, new long[] {40, 400, 10, 10, 30}, "r0@0:1 r1@1:4 group r2+r3+r4@5:1"),
        // Every record one base: all of them in one pixel.
        new Case(100, new long[] {1, 1, 1}, "group r0+r1+r2@0:1"),
        // 8 pixels for 6 of bases at 10 a pixel (limit 7): a record of 1 base alone in the group saves
        // nothing; with the next one they share a pixel.
        new Case(10, new long[] {11, 9, 1, 30, 1}, "r0@0:2 r1@2:1 r3@3:3 group r2+r4@6:1"),
    };
    for (Case c : cases) {
      Axis axis = new Axis(segments(c.lengths()), c.scale());
      AxisLayout l = SmallRecords.group(AxisLayout.fileOrder(axis));
      assertEquals(c.want(), show(l), java.util.Arrays.toString(c.lengths()));
      assertTrue(l.pixels <= SmallRecords.limit(Axis.bases(axis.segments), c.scale()));
    }
    AxisLayout within = AxisLayout.fileOrder(new Axis(segments(100, 100), 100));
    assertSame(within, SmallRecords.group(within));
  }

  /**
   * After --layout the placed records keep their order and turns; the group
   * follows them in that order, unturned. The drawn grid holds every count of
   * the computed one, a grouped record's rows at the band pixel of its first base.
   */
  @Test
  void afterTheLayoutAndNothingLostFromTheCounts() {
    List<Axis.Segment> segs = segments(300, 20, 15, 250, 5, 10);
    Axis query = new Axis(segs, 10);  // 30 + 2 + 2 + 25 + 1 + 1 = 61 pixels for 60 of bases: within the limit
    Axis source = new Axis(segments(100), 10);
    List<AxisLayout.Band> placed = new ArrayList<>();
    for (int i : new int[] {3, 5, 0, 2, 4, 1})
      placed.add(new AxisLayout.Band(List.of(segs.get(i)), i == 3 || i == 2, false));
    AxisLayout l = new AxisLayout(query, placed);
    assertSame(l, SmallRecords.group(l));

    query = new Axis(segs = segments(30, 20, 15, 25, 5, 10), 10);  // 3 + 2 + 2 + 3 + 1 + 1 = 12 for 11 of bases
    AxisLayout tight = AxisLayout.fileOrder(query);
    assertSame(tight, SmallRecords.group(tight));
    query = new Axis(segs = segments(30, 12, 15, 25, 5, 11), 10);  // 3 + 2 + 2 + 3 + 1 + 2 = 13 for 10 (limit 12)
    placed.clear();
    for (int i : new int[] {3, 5, 0, 2, 4, 1})
      placed.add(new AxisLayout.Band(List.of(segs.get(i)), i == 3 || i == 5, false));
    l = SmallRecords.group(new AxisLayout(query, placed));
    // Grouping r4 (5) and r5 (11) saves one pixel: 12.
    assertEquals("r3(-)@0:3 r0@3:3 r2@6:2 r1@8:2 group r5+r4@10:2", show(l));

    PlotGrid g = new PlotGrid((int) source.pixels, (int) query.pixels, 10);
    for (int y = 0; y < g.height; ++y) g.add(y * g.width + y % g.width, y + 1, 100 * (y + 1));
    g.finish();
    Plot p = new Plot(g, source, query, AxisLayout.fileOrder(source), l, true);
    PlotGrid d = p.drawn();
    assertEquals(12, d.height);
    long computed = 0, drawn = 0;
    for (int i = 0; i < g.forward.length; ++i) computed += g.forward[i] + g.reverse[i];
    for (int i = 0; i < d.forward.length; ++i) drawn += d.forward[i] + d.reverse[i];
    assertEquals(computed, drawn, "every count drawn somewhere");
    // r5 (computed rows 11, 12) lies first in the band, at drawn row 10; r4 (row 10) starts at
    // the band's base 11: row 11.
    assertEquals(12 + 1200 + 13 + 1300, rowSum(d, 10));
    assertEquals(11 + 1100, rowSum(d, 11));
    // r3, turned: computed rows 7..9 drawn mirrored at 2..0, strands swapped.
    assertEquals(1000, d.forward[9]);
    assertEquals(10, d.reverse[9]);
  }

  static long rowSum(PlotGrid g, int row) {
    long s = 0;
    for (int x = 0; x < g.width; ++x) s += g.forward[row * g.width + x] + g.reverse[row * g.width + x];
    return s;
  }
}

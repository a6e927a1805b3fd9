package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.util.List;
import org.junit.jupiter.api.Test;
import tovrin.input.FastaInput;

/** Where computed pixels and bases are drawn: own bands, turned bands mirrored, grouped records end to end. */
class AxisLayoutTest {
  static Axis.Segment seg(String name, long length) {
    return new Axis.Segment(new FastaInput.Record(name, name, length, 0), 0, length, false);
  }

  @Test
  void ownTurnedAndGroupedBands() {
    // At 10 bases a pixel: a 35-base record (4 pixels), two small ones of 12 and 9 bases
    // (2 + 1 computed pixels), and a 20-base record (2 pixels).
    Axis.Segment a = seg("a", 35), s1 = seg("s1", 12), s2 = seg("s2", 9), b = seg("b", 20);
    Axis axis = new Axis(List.of(a, s1, s2, b), 10);
    assertEquals(9, axis.pixels);
    AxisLayout l = new AxisLayout(axis, List.of(new AxisLayout.Band(List.of(b), true, false),
        new AxisLayout.Band(List.of(a), false, false), new AxisLayout.Band(List.of(s1, s2), false, true)));
    assertEquals(2 + 4 + 3, l.pixels);  // the group of 21 bases takes 3 pixels
    assertEquals("b (-)", l.bands.get(0).label());
    assertEquals("2 small records", l.bands.get(2).label());
    // Computed pixel -> drawn pixel.
    int[] want = {2, 3, 4, 5, 6, 6, 7, 1, 0};
    for (int c = 0; c < want.length; ++c) assertEquals(want[c], l.drawnPixel(c), "computed pixel " + c);
    assertTrue(l.turnedAt(7) && l.turnedAt(8) && !l.turnedAt(0));
    assertFalse(l.identity());
    // Bases: mirrored in a turned band, end to end in a group.
    assertEquals(1, l.pixelOf(b, 0));
    assertEquals(0, l.pixelOf(b, 19));
    assertEquals(5, l.pixelOf(a, 34));
    assertEquals(6, l.pixelOf(s1, 0));
    assertEquals(7, l.pixelOf(s2, 0));   // base 12 of the group
    assertEquals(8, l.pixelOf(s2, 8));   // base 20 of the group
    assertEquals(-1, l.pixelOf(s2, 9));  // outside the record
    assertTrue(AxisLayout.fileOrder(axis).identity());
  }
}

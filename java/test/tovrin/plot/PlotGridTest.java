package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import org.junit.jupiter.api.Test;

/** The grid's 64-bit counts: sums past 32 bits stay exact, and a count the engine capped is held at the cap. */
class PlotGridTest {
  @Test
  void sumsPast32BitsAreExactAndCappedStrandsAreHeldAtTheCap() {
    PlotGrid g = new PlotGrid(3, 2, 100);
    g.add(0, 2_000_000_000, 1);
    g.add(0, 2_000_000_000, 2);  // the same cell from a second row of the engine
    g.add(4, PlotGrid.CAP, 7);
    g.add(4, 5, 0);              // more hits in a capped cell: still the cap
    g.add(5, 1, PlotGrid.CAP);
    g.finish();
    assertEquals(4_000_000_000L, g.forward[0]);
    assertEquals(3, g.reverse[0]);
    assertEquals(PlotGrid.CAP, g.forward[4]);
    assertEquals(7, g.reverse[4]);
    assertEquals(1, g.forward[5]);
    assertEquals(PlotGrid.CAP, g.reverse[5]);
    assertEquals(2, g.cappedCells);
    assertEquals(4_000_000_003L, g.maxCount());
  }

  @Test
  void noCapNoCappedCells() {
    PlotGrid g = new PlotGrid(2, 2, 1);
    g.add(3, PlotGrid.CAP - 1, 0);
    g.finish();
    assertEquals(0, g.cappedCells);
    assertEquals(PlotGrid.CAP - 1, g.forward[3]);
  }
}

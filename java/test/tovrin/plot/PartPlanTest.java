package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import tovrin.input.FastaInput;
import tovrin.input.InputException;

/**
 * The split of a source into parts, on records that exist only as lengths: every
 * k-mer start indexed by exactly one part, each in the plot's column, within the
 * engine's positions and clear of its echoed positions; a source that fits stays
 * one part; whole genomes beyond 2^31 bases split into parts within the budget;
 * budgets and scales that cannot work are refused, naming what would.
 */
class PartPlanTest {
  static List<Axis.Segment> records(long... lengths) {
    List<Axis.Segment> s = new ArrayList<>();
    for (int i = 0; i < lengths.length; ++i)
      s.add(new Axis.Segment(new FastaInput.Record("r" + i, "r" + i, lengths[i], 0), 0, lengths[i], false));
    return s;
  }

  static PlotSettings settings(int k, long memory, long partBases) {
    PlotSettings s = new PlotSettings();
    s.k = k;
    s.memory = memory;
    s.partBases = partBases;
    return s;
  }

  /** Checks the pieces of every segment against the rules a part file must keep. */
  static void checkPieces(PartPlan plan, List<Axis.Segment> src, int k) {
    int scale = plan.scale;
    for (Axis.Segment seg : src) {
      List<PartPlan.Piece> ps = new ArrayList<>();
      for (PartPlan.Part p : plan.parts)
        for (PartPlan.Piece x : p.pieces)
          if (x.segment == seg) ps.add(x);
      ps.sort(Comparator.comparingLong(x -> x.from));
      long next = 0;  // the next k-mer start to index
      for (int i = 0; i < ps.size(); ++i) {
        PartPlan.Piece x = ps.get(i);
        assertEquals(next, x.from, seg.name() + " piece " + i + ": k-mer starts lost or indexed twice");
        boolean last = i == ps.size() - 1;
        // Its k-mer starts: from .. from + written - k - 1 (the last written base is N).
        next = x.from + x.written - k;
        if (last) assertEquals(seg.length, x.from + x.written, seg.name() + ": the last piece ends the record");
        assertTrue(x.written <= plan.partBases, "piece of " + x.written + " in parts of " + plan.partBases);
        // A k-mer start t counts in the plot's column pixelStart + (t + k) / scale.
        for (long t : new long[] {x.from, x.from + x.written - k - 1}) {
          if (t < x.from || t + k >= x.from + x.written) continue;
          long partColumn = x.partPixel + (x.prefix + (t - x.from) + k) / scale;
          assertTrue(partColumn < x.partPixel + x.pixels);
          assertEquals(seg.pixelStart + (t + k) / scale, partColumn - x.partPixel + x.gridPixel, "start " + t);
        }
      }
    }
    for (PartPlan.Part p : plan.parts) {
      assertTrue(p.positions <= PartPlan.MAX_POSITIONS, p.positions + " positions");
      assertEquals(0, p.lead % scale, "lead of whole pixels");
      long first = p.lead + p.pieces.get(0).prefix;
      if (p.positions - p.lead > PartPlan.ECHO_START) assertTrue(first >= PartPlan.ECHO_END, "echoed positions empty");
    }
  }

  @Test
  void everyKmerStartIsIndexedByOnePartInItsColumn() throws InputException {
    record Case(long[] lengths, int scale, int k, long partBases) {}
    for (Case c : List.of(
        new Case(new long[] {5000, 120, 3000}, 1, 32, 1500),      // cuts on every base
        new Case(new long[] {5000, 120, 3000}, 100, 20, 1500),    // cuts on pixel boundaries
        new Case(new long[] {5000, 120, 3000}, 1000, 32, 1500),   // pixels larger than a stretch: cuts inside a pixel
        new Case(new long[] {99, 98, 97, 96}, 7, 32, 200),        // whole records only, several to a part
        new Case(new long[] {2_000_000, 900_000, 50_000}, 4561, 32, 700_000),  // parts that need a lead
        new Case(new long[] {3_100_000_000L}, 2_600_000, 32, PartPlan.MAX_PART_BASES))) {
      List<Axis.Segment> src = records(c.lengths());
      new Axis(src, c.scale());
      PartPlan plan = PartPlan.make(src, records(1000), c.scale(), settings(c.k(), 1L << 40, c.partBases()));
      checkPieces(plan, src, c.k());
      int longer = 0;
      for (long l : c.lengths())
        if (l > c.partBases()) ++longer;
      assertEquals(longer, plan.segmentsCut, java.util.Arrays.toString(c.lengths()));
    }
  }

  /** Human-sized pairs: beyond 2^31 bases, balanced parts within the budget, records whole where they fit. */
  @Test
  void wholeGenomesSplitWithinTheBudget() throws InputException {
    long[] chroms = new long[24];
    long total = 0;
    for (int i = 0; i < 24; ++i) total += chroms[i] = 250_000_000L - 8_000_000L * i;  // 250 down to 66 Mbp
    List<Axis.Segment> src = records(chroms), qry = records(chroms);
    int scale = Plotter.autoScale(total, total);
    new Axis(src, scale);
    new Axis(qry, scale);
    for (long memory : new long[] {12L << 30, 8L << 30}) {
      PartPlan plan = PartPlan.make(src, qry, scale, settings(32, memory, 0));
      checkPieces(plan, src, 32);
      assertEquals(0, plan.segmentsCut);
      assertTrue(plan.parts.size() >= 2);
      for (PartPlan.Part p : plan.parts) {
        assertTrue(p.bases <= plan.partBases);
        assertTrue(plan.jvmBytes + 2 * p.engineBytes <= memory, "two parts at once within " + memory);
      }
      // Each part is a pass over every query record: no more parts than the bases need, or one more.
      StringBuilder sizes = new StringBuilder();
      for (PartPlan.Part p : plan.parts) sizes.append(" ").append(p.bases / 1_000_000);
      assertTrue(plan.parts.size() <= (total + plan.partBases - 1) / plan.partBases + 1,
          plan.parts.size() + " parts of at most " + plan.partBases + ":" + sizes);
    }
    // Where memory is plenty, parts are as large as allowed: a 1 Gbp genome is two.
    long[] scaled = new long[24];
    for (int i = 0; i < 24; ++i) scaled[i] = chroms[i] * 1_000_000_000L / total;
    List<Axis.Segment> giga = records(scaled);
    new Axis(giga, scale);
    assertEquals(2, PartPlan.make(giga, qry, scale, settings(32, 1L << 40, 0)).parts.size());
    // And a source that fits one part is one, whatever its records.
    List<Axis.Segment> small = records(chroms).subList(20, 24);
    new Axis(small, scale);
    assertEquals(1, PartPlan.make(small, qry, scale, settings(32, 1L << 40, 0)).parts.size());
  }

  @Test
  void aBudgetTooSmallIsRefusedNamingASizeThatFits() throws InputException {
    List<Axis.Segment> src = records(300_000_000L, 200_000_000L), qry = records(150_000_000L);
    new Axis(src, 420_000);
    new Axis(qry, 420_000);
    InputException ex = assertThrows(InputException.class,
        () -> PartPlan.make(src, qry, 420_000, settings(32, 500L << 20, 0)));
    Matcher m = Pattern.compile("dotplot: --memory 500M is too small for this plot; it needs about ([0-9.]+[MG])"
        + " \\(--memory \\1\\)").matcher(ex.getMessage());
    assertTrue(m.matches(), ex.getMessage());
    assertEquals(1, ex.status());
    long named = MemoryBudget.parse(m.group(1));
    PartPlan plan = PartPlan.make(src, qry, 420_000, settings(32, named, 0));
    checkPieces(plan, src, 32);
    assertTrue(plan.parts.size() > 1, "the smallest parts at the least budget");

    // A query record whose comparison alone needs more than the machine has.
    List<Axis.Segment> huge = records(20_000_000_000L);
    new Axis(huge, 10_000_000);
    InputException d = assertThrows(InputException.class,
        () -> PartPlan.make(src, huge, 10_000_000, settings(32, 0, 0)));
    assertTrue(d.getMessage().matches("dotplot: this plot needs about [0-9.]+G of memory, more than the [0-9.]+[MG]"
        + " \\(three quarters of this machine's\\) it may take by default; give --memory [0-9.]+G to allow it"),
        d.getMessage());
  }

  /** Each part is a pass over the queries: a budget plots at most MAX_PARTS parts, and reading a source stops past them. */
  @Test
  void aBudgetPlotsAtMostSoManyParts() throws InputException {
    assertEquals(PartPlan.MAX_PARTS * PartPlan.MAX_PART_BASES, PartPlan.mostSourceBases(settings(32, 12L << 30, 0)));
    long small = PartPlan.mostSourceBases(settings(32, 512L << 20, 0));
    assertTrue(small >= PartPlan.MAX_PARTS * PartPlan.MIN_PART_BASES && small < 12_000_000_000L, "" + small);

    long[] chroms = new long[PartPlan.MAX_PARTS + 1];
    java.util.Arrays.fill(chroms, PartPlan.MAX_PART_BASES);
    List<Axis.Segment> src = records(chroms), qry = records(1000);
    new Axis(src, 100_000_000);
    InputException ex = assertThrows(InputException.class,
        () -> PartPlan.make(src, qry, 100_000_000, settings(32, 1L << 42, 0)));
    assertEquals("dotplot: the source comes to 137975824384 bases, more than 4096G of memory can plot in 256 parts"
        + " (of at most 536870912 bases); choose records with --source-region, or give more --memory", ex.getMessage());
  }

  @Test
  void sizesAsUsersWriteThem() {
    assertEquals(12L << 30, MemoryBudget.parse("12G"));
    assertEquals(800L << 20, MemoryBudget.parse("800m"));
    assertEquals(3L << 29, MemoryBudget.parse("1.5GB"));
    assertEquals(4096, MemoryBudget.parse("4k"));
    assertEquals(123, MemoryBudget.parse("123"));
    for (String bad : new String[] {"", "G", "-1G", "12X", "1e9", "12 G G"}) assertEquals(-1, MemoryBudget.parse(bad), bad);
    assertEquals("12G", MemoryBudget.format(12L << 30));
    assertEquals("1.6G", MemoryBudget.format((3L << 29) + 1));  // rounded up: giving it back is enough
    assertEquals("800M", MemoryBudget.format(800L << 20));
    assertEquals("801M", MemoryBudget.format((800L << 20) + 1));
  }

  /** Pixels so large that a piece and the lead overrun an engine's positions: a smaller scale is named. */
  @Test
  void paddingBeyondTheEnginesNamesAScaleThatWorks() throws InputException {
    List<Axis.Segment> src = records(10_000, 10, 10);
    new Axis(src, 1_000_000_000);
    InputException ex = assertThrows(InputException.class,
        () -> PartPlan.make(src, records(100), 1_000_000_000, settings(32, 1L << 40, 0)));
    assertEquals("dotplot: the source records padded to whole pixels come to 3000000000 bases at 1000000000 bases"
        + " per pixel, too much padding for the engines (at most 2147483647 beyond the bases, and 2147483647 in one"
        + " engine); --scale 500000000 works", ex.getMessage());
    // One record of a single pixel of nearly 2^31 positions still fits, without the lead.
    List<Axis.Segment> one = records(400_000);
    new Axis(one, Integer.MAX_VALUE);
    PartPlan p = PartPlan.make(one, records(100), Integer.MAX_VALUE, settings(32, 1L << 40, 0));
    assertEquals(0, p.parts.get(0).lead);
  }
}

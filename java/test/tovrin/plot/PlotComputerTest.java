package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import org.junit.jupiter.api.Test;
import tovrin.testkit.Fasta;

/**
 * The computer behind Plotter.plot: a source of one part is indexed by a second
 * engine when a thread would otherwise wait and the query has records enough; with
 * keepIndexes the index of one plot serves the next plot of the same source parts
 * (a pan along the query), another source frees it; the counts are those of a
 * fresh Plotter every time.
 */
class PlotComputerTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  /** The progress reports of the plots, from every worker thread. */
  final List<String> reports = Collections.synchronizedList(new ArrayList<>());

  Path source, query;

  void fixture() throws Exception {
    source = tmp.resolve("s.fa");
    query = tmp.resolve("q.fa");
    String s1 = Fasta.randomBases(81, 3000), s2 = Fasta.randomBases(82, 2000);
    Fasta.writeFasta(source, "s1", s1, "s2", s2);
    List<String> q = new ArrayList<>();
    for (int i = 0; i < 12; ++i) {
      q.add("q" + i);
      q.add(s1.substring(150 * i, 150 * i + 900) + Fasta.reverseComplement(s2.substring(100 * i, 100 * i + 700))
          + Fasta.randomBases(100 + i, 3000));
    }
    Fasta.writeFasta(query, q.toArray(String[]::new));
  }

  PlotSettings settings(int threads, boolean keep) {
    PlotSettings s = new PlotSettings();
    s.step = 1;
    s.threads = threads;
    s.keepIndexes = keep;
    s.progress = reports::add;
    return s;
  }

  long indexings() {
    synchronized (reports) {
      return reports.stream().filter(r -> r.startsWith("indexing part")).count();
    }
  }

  static void assertSameGrid(Plot want, Plot got) {
    assertArrayEquals(want.grid.forward, got.grid.forward);
    assertArrayEquals(want.grid.reverse, got.grid.reverse);
  }

  @Test
  void aSecondEngineSharesTheQueryRecordsOfOnePart() throws Exception {
    fixture();
    Plot alone;
    try (Plotter p = Plotter.open(source.toString(), query.toString(), settings(1, false))) {
      alone = p.plot(List.of(), List.of(), 20, false);
    }
    assertEquals(1, indexings());
    reports.clear();
    try (Plotter p = Plotter.open(source.toString(), query.toString(), settings(3, false))) {
      assertSameGrid(alone, p.plot(List.of(), List.of(), 20, false));
    }
    // The query's 55,200 bases against a part of 5,000: other threads build engines of their own.
    assertTrue(indexings() >= 2, reports.toString());
    long hits = 0;
    for (long f : alone.grid.forward) hits += f;
    assertTrue(hits > 10_000, "" + hits);
  }

  @Test
  void keptIndexesServeTheNextPlotOfTheSameSource() throws Exception {
    fixture();
    List<List<String>> queryViews = List.of(List.of("q1:1-800"), List.of("q3", "q4"), List.of("q5:301-1600"));
    try (Plotter kept = Plotter.open(source.toString(), query.toString(), settings(2, true));
         Plotter fresh = Plotter.open(source.toString(), query.toString(), settings(1, false))) {
      for (List<String> view : queryViews) {
        reports.clear();
        Plot got = kept.plot(List.of(), view, 25, false);
        long built = indexings();
        reports.clear();
        assertSameGrid(fresh.plot(List.of(), view, 25, false), got);
        assertEquals(view == queryViews.get(0) ? 1 : 0, built, "indexes built for " + view);
      }
      // Another scale is another source index; then another source region.
      reports.clear();
      assertSameGrid(fresh.plot(List.of(), List.of("q2"), 30, false), kept.plot(List.of(), List.of("q2"), 30, false));
      assertEquals(2, indexings());
      reports.clear();
      assertSameGrid(fresh.plot(List.of("s2"), List.of("q2"), 30, false), kept.plot(List.of("s2"), List.of("q2"), 30, false));
      assertEquals(2, indexings());
      assertEquals(1, kept.keptIndexes());
    }
  }
}

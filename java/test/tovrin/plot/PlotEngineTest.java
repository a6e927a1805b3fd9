package tovrin.plot;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import tovrin.testkit.Fasta;

/** The class that owns one engine: the two views it reads agree, and it frees the engine once. */
class PlotEngineTest {
  @org.junit.jupiter.api.io.TempDir Path tmp;

  @Test
  void wholePlotAndPerQueryTableAgreeCellForCell() throws Exception {
    String s = Fasta.randomBases(41, 1230);
    Path source = tmp.resolve("s.fa"), queries = tmp.resolve("q.fa");
    Fasta.writeFasta(source, "s", s);
    // A first query with no hits, then one with forward and reverse hits near both ends.
    Fasta.writeFasta(queries, "first", "ACGT", "q", s.substring(0, 400) + Fasta.reverseComplement(s.substring(800)));
    long forward = 0;
    PlotEngine e = new PlotEngine(32, 1, 50, false);
    try (e) {
      e.indexSource(source);
      e.compare(queries, true);
      assertEquals(1230 / 50 + 1, e.columns());  // the partial last pixel included
      assertEquals((4 + 830) / 50 + 1, e.rows());
      assertEquals(2, e.queries());
      long reverse = 0;
      for (int y = 0; y < e.rows(); ++y)
        for (int x = 0; x < e.columns(); ++x) {
          assertEquals(e.forward(x, y), e.tableForward(1, x, y), "cell " + x + "," + y);
          assertEquals(0, e.tableForward(0, x, y));
          forward += e.forward(x, y);
          reverse += e.reverse(x, y);
        }
      assertEquals(369, forward);  // query positions 0..368
      // Query positions 400..798 match the source reversed at 1198 down to 800;
      // 1198 is the source's last k-mer, which is never indexed.
      assertEquals(398, reverse);
      assertEquals(0, e.tableForward(1, e.columns() + 5, 0));  // outside the table: 0, not the end of the process
    }
    e.close();  // a second close does nothing
    assertThrows(IllegalStateException.class, () -> e.forward(0, 0));
  }
}

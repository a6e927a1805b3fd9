import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;

/**
 * Plots running on a fixed pool of threads, one engine per plot, as a host
 * runs them in the background: every pixel of every plot must equal the plot
 * of the same pair made on one thread.
 */
class ThreadsTest {
  static final int THREADS = 8, CYCLES = 240;

  record Job(String source, String queries, boolean thinned, int scale) {}

  /** One whole plot: sizes, then the forward and reverse count of every pixel. */
  static int[] plot(Job j) {
    long e = MarluJNI.new_Tovrin();
    try {
      MarluJNI.Tovrin_SetScale(e, j.scale);
      if (j.thinned) MarluJNI.Tovrin_ReadSourceThinned__SWIG_1(e, j.source);
      else MarluJNI.Tovrin_ReadSource__SWIG_1(e, j.source);
      MarluJNI.Tovrin_ReadQueries__SWIG_1(e, j.queries);
      if (j.thinned) MarluJNI.Tovrin_CompareThinned(e);
      else MarluJNI.Tovrin_Compare(e);
      MarluJNI.Tovrin_ComputeStats(e);
      MarluJNI.Tovrin_InitPixels(e);
      int rows = MarluJNI.Tovrin_GetTotalRows2(e), cols = MarluJNI.Tovrin_GetCols2(e);
      int[] out = new int[3 + 2 * (rows + 1) * (cols + 1)];
      out[0] = rows;
      out[1] = cols;
      out[2] = MarluJNI.Tovrin_GetNumQueries(e);
      int i = 3;
      for (int y = 0; y <= rows; y++) {
        for (int x = 0; x <= cols; x++) {
          out[i++] = MarluJNI.Tovrin_GetIntensity2(e, 0, x, y);
          out[i++] = MarluJNI.Tovrin_GetRevIntensity2(e, 0, x, y);
        }
      }
      return out;
    } finally {
      MarluJNI.delete_Tovrin(e);
    }
  }

  @Test
  void plotsOnAThreadPoolEqualSingleThreadedOnes() throws Exception {
    String data = System.getProperty("tovrin.data", "");
    Path bSrc = Paths.get(data, "B_anthracis_Mslice.fa"), bQry = Paths.get(data, "B_anthracis_contigs.fa");
    Path hSrc = Paths.get(data, "H_pyloriJ99_Eslice.fa"), hQry = Paths.get(data, "H_pylori26695_Eslice.fa");
    assumeTrue(Files.exists(bSrc) && Files.exists(bQry) && Files.exists(hSrc) && Files.exists(hQry),
        "genomes not fetched (scripts/fetch-data.sh)");
    // About 1200 pixels a side.
    List<Job> jobs = List.of(
        new Job(bSrc.toString(), bQry.toString(), false, 265),
        new Job(bSrc.toString(), bQry.toString(), true, 265),
        new Job(hSrc.toString(), hQry.toString(), false, 230));
    List<int[]> expected = new ArrayList<>();
    for (Job j : jobs) expected.add(plot(j));
    for (int[] p : expected) assertTrue(p[0] > 1000 && p[1] > 1000, "rows " + p[0] + " cols " + p[1]);
    assertFalse(Arrays.equals(expected.get(0), expected.get(1)), "the thinned plot differs");

    ExecutorService pool = Executors.newFixedThreadPool(THREADS);
    try {
      List<Future<int[]>> results = new ArrayList<>();
      for (int c = 0; c < CYCLES; c++) {
        Job j = jobs.get(c % jobs.size());
        results.add(pool.submit(() -> plot(j)));
      }
      int differing = 0;
      for (int c = 0; c < CYCLES; c++) {
        if (!Arrays.equals(expected.get(c % jobs.size()), results.get(c).get(10, TimeUnit.MINUTES))) differing++;
      }
      assertEquals(0, differing, differing + " of " + CYCLES + " plots differ from the single-threaded ones");
    } finally {
      pool.shutdownNow();
      assertTrue(pool.awaitTermination(10, TimeUnit.MINUTES));
    }
  }
}

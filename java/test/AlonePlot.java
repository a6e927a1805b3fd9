import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The independent count the dot-plot command is checked against: one source
 * record against one query record, each in a file of its own, through the
 * engine's entry points directly (no joining, no layout). Cells are keyed by
 * source start and query start in bases within the records, the query's last
 * row holding hits whose k-mer ends on its last base.
 */
final class AlonePlot {
  final Map<String, long[]> cells = new HashMap<>();  // "sourceStart\tqueryStart" -> {forward, reverse}
  long forward, reverse;

  private AlonePlot() {}

  static AlonePlot of(BruteForce.Rec source, BruteForce.Rec query, Path dir, int k, int step, int scale,
      boolean thinned) throws IOException {
    // The bases as the command hands them to the engine.
    source = BruteForce.asCommandCopies(List.of(source)).get(0);
    query = BruteForce.asCommandCopies(List.of(query)).get(0);
    Path s = dir.resolve("alone-source.fa"), q = dir.resolve("alone-query.fa");
    TinyPlot.writeFasta(s, source.name(), new String(source.bases(), java.nio.charset.StandardCharsets.ISO_8859_1));
    TinyPlot.writeFasta(q, query.name(), new String(query.bases(), java.nio.charset.StandardCharsets.ISO_8859_1));
    AlonePlot p = new AlonePlot();
    long e = MarluJNI.new_Tovrin();
    try {
      MarluJNI.Tovrin_SetMerSize(e, k);
      MarluJNI.set_Tovrin_mSampleIncrement(e, step);
      MarluJNI.Tovrin_SetScale(e, scale);
      if (thinned) MarluJNI.Tovrin_ReadSourceThinned__SWIG_1(e, s.toString());
      else MarluJNI.Tovrin_ReadSource__SWIG_1(e, s.toString());
      MarluJNI.Tovrin_ReadQueries__SWIG_1(e, q.toString());
      if (thinned) MarluJNI.Tovrin_CompareThinned(e);
      else MarluJNI.Tovrin_Compare(e);
      MarluJNI.Tovrin_ComputeStats(e);
      MarluJNI.Tovrin_InitPixels(e);
      int cols = MarluJNI.Tovrin_GetCols2(e), rows = MarluJNI.Tovrin_GetTotalRows2(e);
      int lastRow = (query.bases().length - 1) / scale;
      for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= cols; ++x) {
          int f = MarluJNI.Tovrin_GetIntensity2(e, 0, x, y), r = MarluJNI.Tovrin_GetRevIntensity2(e, 0, x, y);
          if (f == 0 && r == 0) continue;
          long[] c = p.cells.computeIfAbsent((long) x * scale + "\t" + (long) Math.min(y, lastRow) * scale,
              key -> new long[2]);
          c[0] += f;
          c[1] += r;
          p.forward += f;
          p.reverse += r;
        }
    } finally {
      MarluJNI.delete_Tovrin(e);
      Files.deleteIfExists(s);
      Files.deleteIfExists(q);
    }
    return p;
  }

  /** The lines of a TSV written by the command, without its header. */
  static List<String[]> tsv(Path p) throws IOException {
    List<String> lines = Files.readAllLines(p);
    return lines.subList(1, lines.size()).stream().map(l -> l.split("\t")).toList();
  }

  /** TSV cells of one record pair, keyed as above, with source and query starts shifted by the given offsets. */
  static Map<String, long[]> cellsOf(List<String[]> tsv, String source, String query, long sourceFrom,
      long queryFrom) {
    Map<String, long[]> m = new HashMap<>();
    for (String[] f : tsv)
      if (f[0].equals(source) && f[3].equals(query))
        m.put((Long.parseLong(f[1]) - sourceFrom) + "\t" + (Long.parseLong(f[4]) - queryFrom),
            new long[] {Long.parseLong(f[6]), Long.parseLong(f[7])});
    return m;
  }
}

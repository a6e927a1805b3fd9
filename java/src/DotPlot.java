import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The dot-plot command: dotplot [options] source.fa query.fa out.png
 * Drives libTovrin through MarluJNI one plot's way (new engine, parameters,
 * source, queries, compare, statistics, pixels, read back, delete) and draws
 * the result as a PNG. Inputs are read once each into normalised copies the
 * engine reads; the engine's own lines go wherever bin/dotplot sent standard
 * output, this program's result and errors are single lines on the console.
 */
public final class DotPlot {
  /** The longer side of the plot, in pixels, when no --scale is given. */
  static final long TARGET_SIDE = 1200;

  private DotPlot() {}

  public static void main(String[] args) {
    Console console = Console.open();
    int status = TopLevel.run(console, () -> run(Arrays.asList(args), console));
    System.exit(status);
  }

  /** Runs the command in this JVM with the given streams and no progress line (for tests). */
  static int run(List<String> args, PrintStream out, PrintStream err) {
    Console console = new Console(out, err, false);
    return TopLevel.run(console, () -> run(args, console));
  }

  /** Runs the command; returns the exit status (0 done, 1 failure, 2 bad command line). */
  static int run(List<String> args, Console console) throws InputException, IOException {
    PlotOptions o;
    try {
      o = PlotOptions.parse(args);
    } catch (PlotOptions.UsageException ex) {
      throw new InputException("dotplot: " + ex.getMessage() + " (see dotplot --help)", 2);
    }
    if (o.help) {
      console.help(PlotOptions.USAGE);
      return 0;
    }
    Path outPath = OutputFile.check(o.out, o.source, o.query);
    Path tsvPath = o.tsv == null ? null : OutputFile.check(o.tsv, o.source, o.query, o.out);
    try (TempDir tmp = TempDir.create(o.tmp)) {
      console.progress("reading " + o.source);
      FastaInput src = FastaInput.read(o.source, tmp);
      console.progress("reading " + o.query);
      FastaInput qry = FastaInput.read(o.query, tmp);
      plot(o, src, qry, outPath, tsvPath, console);
    }
    return 0;
  }

  /** Bases per pixel so that the longer side of the plot is about TARGET_SIDE pixels. */
  static int autoScale(long sourceBases, long queryBases) {
    long longest = Math.max(sourceBases, queryBases);
    return (int) Math.max(1, Math.min(Integer.MAX_VALUE, (longest + TARGET_SIDE - 1) / TARGET_SIDE));
  }

  static long total(FastaInput f, int n) {
    long t = 0;
    for (int i = 0; i < Math.min(n, f.records.size()); ++i) t += f.records.get(i).length;
    return t;
  }

  static List<String> names(FastaInput f, int n) {
    List<String> r = new ArrayList<>();
    for (int i = 0; i < Math.min(n, f.records.size()); ++i) r.add(f.records.get(i).name);
    return r;
  }

  static List<Long> lengths(FastaInput f, int n) {
    List<Long> r = new ArrayList<>();
    for (int i = 0; i < Math.min(n, f.records.size()); ++i) r.add(f.records.get(i).length);
    return r;
  }

  static void plot(PlotOptions o, FastaInput srcIn, FastaInput qryIn, Path outPath, Path tsvPath, Console console)
      throws InputException, IOException {
    // Only the first two source records are indexed.
    long srcBases = total(srcIn, 2), qryBases = total(qryIn, Integer.MAX_VALUE);
    if (srcBases > Integer.MAX_VALUE || qryBases > Integer.MAX_VALUE)
      throw new InputException("dotplot: sequences longer than 2147483647 bases in total are not supported", 1);
    int scale = o.scale > 0 ? o.scale : autoScale(srcBases, qryBases);
    long sourceCols = srcBases / scale + 1, queryRows = qryBases / scale + 1;
    if (sourceCols * queryRows > PlotGrid.MAX_CELLS) {
      int works = PlotOptions.smallestScale(s -> (srcBases / s + 1) * (qryBases / s + 1), PlotGrid.MAX_CELLS);
      throw PlotOptions.scaleTooSmall(scale, sourceCols, queryRows, PlotGrid.MAX_CELLS, works);
    }
    String source = srcIn.fasta.toString(), query = qryIn.fasta.toString();
    List<String> srcNames = names(srcIn, 2), qryNames = names(qryIn, Integer.MAX_VALUE);
    List<Long> qryLengths = lengths(qryIn, Integer.MAX_VALUE);

    try {
      System.loadLibrary("Tovrin");
    } catch (UnsatisfiedLinkError ex) {
      throw new InputException("dotplot: cannot load libTovrin: " + ex.getMessage(), 1);
    }
    console.progress("comparing");

    PlotGrid whole = null, perQuery = null;
    long e = MarluJNI.new_Tovrin();
    try {
      MarluJNI.Tovrin_SetMerSize(e, o.k);  // after construction, which resets it to 32
      MarluJNI.set_Tovrin_mSampleIncrement(e, o.step);
      MarluJNI.Tovrin_SetScale(e, scale);
      if (o.thinned) MarluJNI.Tovrin_ReadSourceThinned__SWIG_1(e, source);
      else MarluJNI.Tovrin_ReadSource__SWIG_1(e, source);
      MarluJNI.Tovrin_ReadQueries__SWIG_1(e, query);
      if (o.thinned) MarluJNI.Tovrin_CompareThinned(e);
      else MarluJNI.Tovrin_Compare(e);
      MarluJNI.Tovrin_ComputeStats(e);
      if (!o.perQuery || tsvPath != null) {
        MarluJNI.Tovrin_InitPixels(e);
        whole = PlotGrid.readWhole(e);
      }
      if (o.perQuery) {
        MarluJNI.Tovrin_InitPixels2(e);
        int n = MarluJNI.Tovrin_GetNumQueries(e);
        int[] rowStart = new int[n];
        long rows = 0;
        for (int q = 0; q < n; ++q) {
          rowStart[q] = (int) Math.min(Integer.MAX_VALUE, rows);
          rows += (q < qryLengths.size() ? qryLengths.get(q) : 0) / scale + 1;
        }
        int width = whole != null ? whole.width : MarluJNI.get_Tovrin_mWindowWidth(e);
        PlotGrid.checkSize(width, rows);
        perQuery = PlotGrid.readPerQuery(e, width, rowStart, (int) rows);
      }
    } finally {
      MarluJNI.delete_Tovrin(e);
    }
    console.progress("drawing");

    PlotGrid shown = o.perQuery ? perQuery : whole;
    PlotRenderer.Labels l = new PlotRenderer.Labels();
    l.scale = scale;
    l.title = fileName(o.source) + " vs " + fileName(o.query) + "  (k=" + o.k
        + (o.thinned ? ", thinned" : ", step " + o.step) + (o.perQuery ? ", per-query view" : "") + ")";
    // The engine places every record from position 0 of its axis: source records
    // overlay one another, and so do the queries in the whole-plot view.
    int srcCount = srcIn.records.size(), qryCount = qryIn.records.size();
    l.xTitle = "source: " + String.join(", ", srcNames)
        + (srcCount > 2 ? " (first 2 of " + srcCount + " records" + ", both from 0)"
                        : srcNames.size() > 1 ? " (both from 0)" : "");
    l.yTitle = "query: " + String.join(", ", qryNames)
        + (qryCount > 1 ? (o.perQuery ? " (stacked)" : " (all from 0)") : "");
    l.sourceNames = srcNames;
    l.sourceLengths = lengths(srcIn, 2);
    l.queryNames = qryNames;
    l.queryLengths = qryLengths;

    try {
      if (tsvPath != null) TsvWriter.write(whole, tsvPath);
      if (!ImageIO.write(PlotRenderer.render(shown, l), "png", outPath.toFile()))
        throw new InputException("dotplot: no PNG writer available", 1);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write '" + o.out + "': " + TempDir.reason(ex), 1);
    }
    console.result("dotplot: plot of " + shown.width + " x " + shown.height + " pixels written to " + outPath
        + (tsvPath == null ? "" : ", " + whole.nonEmpty() + " pixels to " + tsvPath));
  }

  private static String fileName(String path) {
    Path f = Paths.get(path).getFileName();
    return f == null ? path : f.toString();
  }
}

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * The dot-plot command: dotplot [options] source.fa query.fa out.png
 *
 * Every record of both files is laid end to end on its axis. The engine indexes
 * only the first two records of a source file, places every record at 0 and
 * keeps the first query's hits when a comparison is repeated, so it is given
 * files made here: the source records joined into one (see RecordFiles), and
 * each query record in a file of its own behind a first query that has no hits,
 * compared one after the other against the one index. Each record's rows are
 * read from the whole-plot maps into its band of the grid.
 */
public final class DotPlot {
  /** The longer side of the plot, in pixels, when no --scale is given. */
  static final long TARGET_SIDE = 1200;
  /** The engine's positions and totals are 32-bit signed ints. */
  static final long MAX_AXIS = Integer.MAX_VALUE;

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

  /** Runs the command; returns the exit status (0 done; failures are thrown with theirs). */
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
      plot(o, outPath, tsvPath, console, tmp);
    }
    return 0;
  }

  /** Bases per pixel so that the longer side of the plot is about TARGET_SIDE pixels. */
  static int autoScale(long sourceBases, long queryBases) {
    long longest = Math.max(sourceBases, queryBases);
    return (int) Math.max(1, Math.min(Integer.MAX_VALUE, (longest + TARGET_SIDE - 1) / TARGET_SIDE));
  }

  static void plot(PlotOptions o, Path outPath, Path tsvPath, Console con, TempDir tmp) throws InputException {
    con.progress("reading " + o.source);
    FastaInput src = FastaInput.read(o.source, tmp);
    con.progress("reading " + o.query);
    FastaInput qry = FastaInput.read(o.query, tmp);
    List<Axis.Segment> srcSegs, qrySegs;
    try {
      srcSegs = o.sourceRegions.isEmpty() ? Axis.wholeRecords(src) : Regions.resolve(o.sourceRegions, src, "source");
      qrySegs = o.queryRegions.isEmpty() ? Axis.wholeRecords(qry) : Regions.resolve(o.queryRegions, qry, "query");
    } catch (Regions.BadRegion ex) {
      throw new InputException(ex.getMessage(), 2);
    }
    if (srcSegs.isEmpty() || qrySegs.isEmpty())
      throw new InputException("dotplot: " + (srcSegs.isEmpty() ? o.source : o.query) + " has no bases to plot", 1);

    int scale = o.scale > 0 ? o.scale : autoScale(Axis.bases(srcSegs), Axis.bases(qrySegs));
    checkSize(srcSegs, qrySegs, scale);
    Axis source = new Axis(srcSegs, scale), query = new Axis(qrySegs, scale);

    PlotGrid grid = new PlotGrid((int) source.pixels, (int) query.pixels, scale);
    try (PlotEngine engine = new PlotEngine(o.k, o.step, scale, o.thinned)) {
      con.progress("indexing the source");
      Path joined = tmp.newFile("source", ".fa");
      RecordFiles.writeSource(src.fasta, srcSegs, scale, joined);
      engine.indexSource(joined);
      Files.deleteIfExists(joined);

      Path one = tmp.newFile("query", ".fa");
      RecordFiles queries = new RecordFiles(qry.fasta);
      try {
        for (int i = 0; i < qrySegs.size(); ++i) {
          con.progress("comparing record " + (i + 1) + " of " + qrySegs.size());
          queries.writeQuery(qrySegs.get(i), one);
          engine.compare(one, false);
          grid.addSegment(engine, qrySegs.get(i));
        }
      } finally {
        queries.close();
      }
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write in the temporary folder: " + TempDir.reason(ex), 1);
    } catch (UnsatisfiedLinkError ex) {
      throw new InputException("dotplot: cannot load libTovrin: " + ex.getMessage(), 1);
    }

    grid.finish();
    con.progress("drawing");
    List<QueryLayout.Placed> placed = o.layout ? QueryLayout.alongSource(query, grid) : QueryLayout.fileOrder(query);
    PlotRenderer.Labels l = new PlotRenderer.Labels();
    l.title = fileName(o.source) + " vs " + fileName(o.query) + "  (k=" + o.k
        + (o.thinned ? ", thinned" : ", step " + o.step) + (o.layout ? ", laid out along the source" : "") + ")";
    l.xTitle = "source: " + fileName(o.source) + records(srcSegs, !o.sourceRegions.isEmpty());
    l.yTitle = "query: " + fileName(o.query) + records(qrySegs, !o.queryRegions.isEmpty());
    long cells = 0;
    try {
      if (tsvPath != null) cells = TsvWriter.write(grid, source, query, tsvPath);
      if (!ImageIO.write(PlotRenderer.render(QueryLayout.drawn(grid, placed), source, placed, l), "png",
          outPath.toFile()))
        throw new InputException("dotplot: no PNG writer available", 1);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write '" + o.out + "': " + TempDir.reason(ex), 1);
    }
    con.done();
    con.result("dotplot: " + srcSegs.size() + " source x " + qrySegs.size() + " query " + (qrySegs.size() == 1
        ? "record" : "records") + ", " + grid.width + " x " + grid.height + " pixels of " + scale
        + " bases, written to " + outPath + (tsvPath == null ? "" : ", " + cells + " cells to " + tsvPath));
  }

  private static String records(List<Axis.Segment> segs, boolean regions) {
    if (segs.size() == 1) return ", " + segs.get(0).label();
    return " (" + segs.size() + (regions ? " regions)" : " records)");
  }

  /**
   * Refuses a plot the engine cannot hold (the joined source beyond its 32-bit
   * positions, a query record too long for them) or too large to draw, naming a
   * scale that works where one does.
   */
  static void checkSize(List<Axis.Segment> src, List<Axis.Segment> qry, int scale) throws InputException {
    for (Axis.Segment q : qry)
      if (q.length > MAX_AXIS - RecordFiles.FIRST_QUERY.length)
        throw new InputException("dotplot: query record " + q.name() + " has " + q.length + " bases, more than the "
            + (MAX_AXIS - RecordFiles.FIRST_QUERY.length) + " one comparison can hold", 1);
    long joined = Axis.paddedBases(src, scale);
    if (joined > MAX_AXIS) {
      long bases = Axis.bases(src);
      String what = "dotplot: the source records joined come to " + joined + " bases at " + scale
          + " bases per pixel, more than the " + MAX_AXIS + " the engine can index";
      if (bases > MAX_AXIS) throw new InputException(what + "; choose records with --source-region", 1);
      int s = scale;
      while (s > 1 && Axis.paddedBases(src, s) > MAX_AXIS) s /= 2;
      throw new InputException(what + "; --scale " + s + " works", 1);
    }
    long w = Axis.paddedBases(src, scale) / scale, h = Axis.paddedBases(qry, scale) / scale;
    if (!PlotGrid.fits(w, h)) {
      int works = PlotOptions.smallestScale(
          x -> Axis.paddedBases(src, x) / x * (Axis.paddedBases(qry, x) / x), PlotGrid.MAX_CELLS);
      throw PlotOptions.scaleTooSmall(scale, w, h, PlotGrid.MAX_CELLS, works);
    }
  }

  private static String fileName(String path) {
    Path f = Paths.get(path).getFileName();
    return f == null ? path : f.toString();
  }
}

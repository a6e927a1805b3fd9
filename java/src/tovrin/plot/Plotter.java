package tovrin.plot;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import tovrin.input.FastaInput;
import tovrin.input.InputException;
import tovrin.input.TempDir;
import tovrin.input.Track;

/**
 * Dot plots of two FASTA inputs, for the command and for hosts that call it
 * without a command line. The inputs are read and checked once, into a
 * temporary folder; then any number of plots of them, of whole records or
 * regions at any scale, are computed.
 *
 * <p>The engine indexes only the first two records of a source file, places
 * every record at 0 and keeps the first query's hits when a comparison is
 * repeated, so it is given files made here: the source records joined into one
 * (see RecordFiles), and each query record in a file of its own behind a first
 * query that has no hits, compared one after the other against the one index.
 * Each record's rows are read from the whole-plot maps into its band of the grid.
 */
public final class Plotter implements AutoCloseable {
  /** The longer side of the plot, in pixels, when no scale is given. */
  public static final long TARGET_SIDE = 1200;
  /** The engine's positions and totals are 32-bit signed ints. */
  static final long MAX_AXIS = Integer.MAX_VALUE;

  public final PlotSettings settings;
  public final FastaInput source;
  public final FastaInput query;
  /** Annotation tracks of each axis, read with the inputs; drawn beside their axis. */
  public List<Track> sourceTracks = List.of();
  public List<Track> queryTracks = List.of();
  private final TempDir mTmp;
  private final boolean mOwnsTmp;

  private Plotter(PlotSettings settings, FastaInput source, FastaInput query, TempDir tmp, boolean ownsTmp) {
    this.settings = settings;
    this.source = source;
    this.query = query;
    mTmp = tmp;
    mOwnsTmp = ownsTmp;
  }

  /** Reads both inputs into a temporary folder of its own, removed by close(). */
  public static Plotter open(String sourcePath, String queryPath, PlotSettings settings) throws InputException {
    TempDir tmp = TempDir.create(settings.tmp);
    try {
      return open(sourcePath, queryPath, settings, tmp, true);
    } catch (InputException | RuntimeException | Error ex) {
      tmp.close();
      throw ex;
    }
  }

  /** Reads both inputs into the given temporary folder, which the caller removes. */
  public static Plotter open(String sourcePath, String queryPath, PlotSettings settings, TempDir tmp)
      throws InputException {
    return open(sourcePath, queryPath, settings, tmp, false);
  }

  private static Plotter open(String sourcePath, String queryPath, PlotSettings settings, TempDir tmp,
      boolean ownsTmp) throws InputException {
    settings.progress.report("reading " + sourcePath);
    FastaInput src = FastaInput.read(sourcePath, tmp);
    settings.progress.report("reading " + queryPath);
    FastaInput qry = FastaInput.read(queryPath, tmp);
    return new Plotter(settings, src, qry, tmp, ownsTmp);
  }

  /**
   * The plot of the given regions (NAME or NAME:START-END, 1-based, inclusive;
   * none for every record in file order) at scale bases per pixel (0 for about
   * settings.side pixels on the longer side), with the query records laid out
   * along the source when layout is set.
   */
  public Plot plot(List<String> sourceRegions, List<String> queryRegions, int scale, boolean layout)
      throws InputException {
    List<Axis.Segment> srcSegs, qrySegs;
    try {
      srcSegs = sourceRegions.isEmpty() ? Axis.wholeRecords(source) : Regions.resolve(sourceRegions, source, "source");
      qrySegs = queryRegions.isEmpty() ? Axis.wholeRecords(query) : Regions.resolve(queryRegions, query, "query");
    } catch (Regions.BadRegion ex) {
      throw new InputException(ex.getMessage(), 2);
    }
    if (srcSegs.isEmpty() || qrySegs.isEmpty())
      throw new InputException("dotplot: " + (srcSegs.isEmpty() ? source.label : query.label)
          + " has no bases to plot", 1);
    if (scale <= 0) scale = autoScale(Axis.bases(srcSegs), Axis.bases(qrySegs), settings.side);
    PlotSize.check(srcSegs, qrySegs, scale);
    Axis src = new Axis(srcSegs, scale), qry = new Axis(qrySegs, scale);
    PlotGrid grid = compute(src, qry);
    settings.progress.report("laying out");
    AxisLayout qryLayout = layout ? QueryLayout.alongSource(qry, grid) : AxisLayout.fileOrder(qry);
    return new Plot(grid, src, qry, AxisLayout.fileOrder(src), qryLayout, layout);
  }

  /** Bases per pixel so that the longer side of the plot is about TARGET_SIDE pixels. */
  public static int autoScale(long sourceBases, long queryBases) {
    return autoScale(sourceBases, queryBases, TARGET_SIDE);
  }

  /** Bases per pixel so that the longer side of the plot is about side pixels. */
  public static int autoScale(long sourceBases, long queryBases, long side) {
    long longest = Math.max(sourceBases, queryBases);
    side = Math.max(1, side);
    return (int) Math.max(1, Math.min(Integer.MAX_VALUE, (longest + side - 1) / side));
  }

  /** Indexes the source segments joined, then compares each query segment alone. */
  private PlotGrid compute(Axis src, Axis qry) throws InputException {
    int scale = src.scale;
    List<Axis.Segment> qrySegs = qry.segments;
    PlotGrid grid = new PlotGrid((int) src.pixels, (int) qry.pixels, scale);
    try (PlotEngine engine = new PlotEngine(settings.k, settings.step, scale, settings.thinned)) {
      settings.progress.report("indexing the source");
      Path joined = mTmp.newFile("source", ".fa");
      RecordFiles.writeSource(source.fasta, src.segments, scale, joined);
      engine.indexSource(joined);
      Files.deleteIfExists(joined);

      Path one = mTmp.newFile("query", ".fa");
      RecordFiles queries = new RecordFiles(query.fasta);
      try {
        for (int i = 0; i < qrySegs.size(); ++i) {
          settings.progress.report("comparing record " + (i + 1) + " of " + qrySegs.size());
          queries.writeQuery(qrySegs.get(i), one);
          engine.compare(one, false);
          grid.addSegment(engine, qrySegs.get(i));
        }
      } finally {
        queries.close();
        Files.deleteIfExists(one);
      }
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write in the temporary folder: " + TempDir.reason(ex), 1);
    } catch (LinkageError ex) {
      throw new InputException("dotplot: cannot load libTovrin: " + ex.getMessage(), 1);
    }
    grid.finish();
    return grid;
  }

  /** Removes the temporary folder when this Plotter made it. */
  @Override
  public void close() {
    if (mOwnsTmp) mTmp.close();
  }
}

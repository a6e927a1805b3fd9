package tovrin.plot;

import java.util.ArrayList;
import java.util.List;
import tovrin.input.FastaInput;
import tovrin.input.InputException;
import tovrin.input.InputLimits;
import tovrin.input.TempDir;
import tovrin.input.Track;
import tovrin.input.TrackReader;

/**
 * Dot plots of two FASTA inputs, for the command and for hosts that call it
 * without a command line. The inputs are read and checked once, into a
 * temporary folder; then any number of plots of them, of whole records or
 * regions at any scale, are computed.
 *
 * <p>The engine indexes only the first two records of a source file, places
 * every record at 0 and keeps the first query's hits when a comparison is
 * repeated, and its positions are 32-bit; so it is given files made here: the
 * source records joined into one file per part of the source (PartPlan: one part
 * when the source fits one engine within the memory budget), and each query record
 * in a file of its own behind a first query that has no hits, compared one after
 * the other against each part's index on worker threads (PlotComputer). Each
 * record's rows are read from the whole-plot maps into its band of the grid.
 *
 * <p>plot() may be called any number of times, from one thread at a time. With
 * PlotSettings.keepIndexes the source indexes of one plot serve the next as long
 * as its source segments and scale give the same parts (a pan along the query
 * axis, another query region) and every part fits in memory at once; close() frees
 * them. A plot that cannot fit its memory budget (PlotSettings.memory) is refused
 * with an InputException before any work.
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
  private final PlotComputer mComputer;

  private Plotter(PlotSettings settings, FastaInput source, FastaInput query, TempDir tmp, boolean ownsTmp) {
    this.settings = settings;
    this.source = source;
    this.query = query;
    mTmp = tmp;
    mOwnsTmp = ownsTmp;
    mComputer = new PlotComputer(settings, tmp, source, query);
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
    FastaInput.refuseOneStreamTwice(sourcePath, queryPath);
    settings.progress.report("reading " + sourcePath);
    long most = settings.maxSourceBases > 0 ? settings.maxSourceBases : PartPlan.mostSourceBases(settings);
    FastaInput src = FastaInput.read(sourcePath, tmp, new InputLimits(most, "more than "
        + MemoryBudget.format(PartPlan.budget(settings)) + " of memory can plot in " + PartPlan.MAX_PARTS
        + " parts; choose records with --source-region, or give more --memory", Long.MAX_VALUE, ""));
    settings.progress.report("reading " + queryPath);
    FastaInput qry = FastaInput.read(queryPath, tmp, new InputLimits(Long.MAX_VALUE, "",
        settings.maxQueryRecordBases, "more than one comparison can hold; choose a stretch with --query-region"));
    if (!settings.gaps)
      for (FastaInput in : List.of(src, qry))
        for (FastaInput.Record r : in.records) r.gaps = new long[0];
    Plotter p = new Plotter(settings, src, qry, tmp, ownsTmp);
    p.sourceTracks = tracks(settings.sourceTracks, src, settings);
    p.queryTracks = tracks(settings.queryTracks, qry, settings);
    return p;
  }

  /** The tracks of the files given, on the records of in. */
  private static List<Track> tracks(List<String> files, FastaInput in, PlotSettings settings) throws InputException {
    List<Track> out = new ArrayList<>();
    for (String f : files) {
      settings.progress.report("reading " + f);
      out.add(TrackReader.read(f, in, settings.trackTypes));
    }
    return List.copyOf(out);
  }

  /** Track lines on records the inputs do not have, left out of the tracks of both axes. */
  public int skippedTrackLines() {
    int n = 0;
    for (List<Track> l : List.of(sourceTracks, queryTracks))
      for (Track t : l) n += t.skipped;
    return n;
  }

  /**
   * The plot of the given regions (NAME or NAME:START-END, 1-based, inclusive;
   * none for every record in file order, but those shorter than
   * settings.minLength) at scale bases per pixel (0 for about settings.side
   * pixels on the longer side, or the nearest scale that fits when many
   * records outgrow that), with the query records laid out along the source
   * when layout is set. Each axis is drawn on at most 5/4 of the pixels of its
   * bases: the smallest records share a band if need be (SmallRecords).
   */
  public Plot plot(List<String> sourceRegions, List<String> queryRegions, int scale, boolean layout)
      throws InputException {
    return plot(sourceRegions, queryRegions, scale, layout, null);
  }

  /**
   * The plot of the given regions at scale bases per pixel as plot() makes it,
   * with the query records drawn in a given order and turning instead of laid
   * out from this plot's hits (QueryOrder.layOut): the query axis the order
   * was taken from in its order, other regions in the order given, each turned
   * when its record is.
   */
  public Plot plot(List<String> sourceRegions, List<String> queryRegions, int scale, QueryOrder order)
      throws InputException {
    return plot(sourceRegions, queryRegions, scale, true, order);
  }

  private Plot plot(List<String> sourceRegions, List<String> queryRegions, int scale, boolean layout,
      QueryOrder order) throws InputException {
    Resolved r = resolve(sourceRegions, queryRegions, scale);
    Axis src = new Axis(r.source, r.scale), qry = new Axis(r.query, r.scale);
    PartPlan plan = PartPlan.make(src.segments, qry.segments, r.scale, settings);
    PlotGrid grid;
    try {
      grid = mComputer.compute(plan, src, qry);
    } finally {
      if (!settings.keepIndexes) mComputer.close();
    }
    settings.progress.report("laying out");
    AxisLayout qryLayout = order != null ? order.layOut(qry, queryRegions)
        : layout ? QueryLayout.alongSource(qry, grid) : AxisLayout.fileOrder(qry);
    Plot p = new Plot(grid, src, qry, SmallRecords.group(AxisLayout.fileOrder(src)), SmallRecords.group(qryLayout),
        layout);
    p.sourceLeftOut = r.sourceLeftOut;
    p.queryLeftOut = r.queryLeftOut;
    return p;
  }

  /**
   * The scale plot() would use for these regions (scale itself unless it is 0),
   * after every check plot() makes before it computes anything, and failing as
   * plot() would; nothing is computed. For hosts that refuse a request before
   * queueing it.
   */
  public int check(List<String> sourceRegions, List<String> queryRegions, int scale) throws InputException {
    return resolve(sourceRegions, queryRegions, scale).scale;
  }

  /**
   * Regions of the source (sourceAxis) or of the query as NAME:START-END,
   * 1-based and inclusive, whatever form they were given in (a whole record as
   * NAME, commas in numbers), after the checks plot() makes of them.
   */
  public List<String> normalised(List<String> regions, boolean sourceAxis) throws InputException {
    List<String> out = new ArrayList<>();
    try {
      for (Axis.Segment s : Regions.resolve(regions, sourceAxis ? source : query, sourceAxis ? "source" : "query"))
        out.add(s.name() + ":" + (s.from + 1) + "-" + (s.from + s.length));
    } catch (Regions.BadRegion ex) {
      throw new InputException(ex.getMessage(), 2);
    }
    return out;
  }

  /** The segments of each axis and the scale of a plot, resolved and checked. */
  private record Resolved(List<Axis.Segment> source, List<Axis.Segment> query, int scale, int sourceLeftOut,
      int queryLeftOut) {}

  private Resolved resolve(List<String> sourceRegions, List<String> queryRegions, int scale) throws InputException {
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
    int srcLeftOut = sourceRegions.isEmpty() ? leaveOutShort(srcSegs, source) : 0;
    int qryLeftOut = queryRegions.isEmpty() ? leaveOutShort(qrySegs, query) : 0;
    if (scale <= 0) {
      scale = autoScale(Axis.bases(srcSegs), Axis.bases(qrySegs), settings.side);
      // Many records, each on a pixel of its own, can outgrow the plot at that
      // scale: then the nearest that fits, if any (else check says why none does).
      int fitting = PlotSize.fits(srcSegs, qrySegs, scale) ? scale : PlotSize.suggestion(srcSegs, qrySegs, scale);
      if (fitting > 0) scale = fitting;
    }
    PlotSize.check(srcSegs, qrySegs, scale);
    return new Resolved(srcSegs, qrySegs, scale, srcLeftOut, qryLeftOut);
  }

  /** Removes the records shorter than settings.minLength; returns how many. */
  private int leaveOutShort(List<Axis.Segment> segs, FastaInput in) throws InputException {
    if (settings.minLength <= 1) return 0;
    int before = segs.size();
    segs.removeIf(s -> s.length < settings.minLength);
    if (segs.isEmpty())
      throw new InputException("dotplot: no record of " + in.label + " has " + settings.minLength
          + " bases or more (--min-length)", 2);
    return before - segs.size();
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

  /** Source indexes kept for the next plot (PlotSettings.keepIndexes). */
  int keptIndexes() {
    return mComputer.keptIndexes();
  }

  /** Frees the indexes kept between plots and removes the temporary folder when this Plotter made it. */
  @Override
  public void close() {
    mComputer.close();
    if (mOwnsTmp) mTmp.close();
  }
}

package tovrin.view;

import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import tovrin.input.FastaInput;
import tovrin.input.InputException;
import tovrin.plot.Axis;
import tovrin.plot.AxisLayout;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.plot.QueryOrder;
import tovrin.render.FigureLayout;

/**
 * One run of the viewer: the inputs (a Plotter), the command's own plot of
 * them (the overview, computed before the server starts), and how views of
 * them are asked for and computed. Views keep what the overview fixed: the
 * run's k, step and thinning, and with --layout the order and turning of the
 * query records (QueryOrder).
 *
 * <p>A view names the regions of each axis as the command takes them. An axis
 * left out, or given exactly as the overview lists it, is the run's own axis
 * and is drawn as the overview draws it; any other list is plotted as the
 * command plots --source-region and --query-region.
 */
public final class Viewer {
  /** How the command lays out the figure of a plot (titles, tracks, size, colouring). */
  public interface FigureOptions {
    FigureLayout.Options of(Plot plot, boolean sourceRegions, boolean queryRegions, boolean enrichment);
  }

  /** What the command tells the viewer of its run. */
  public static final class Run {
    /** The input files as the command names them (the last element of their paths). */
    public String sourceFile = "", queryFile = "";
    /** The command's regions (none: every record). */
    public List<String> sourceRegions = List.of(), queryRegions = List.of();
    public boolean layout;
    /** The colouring the command was given (--colour enrichment). */
    public boolean enrichment;
    /** The run's own command-line words that shape a picture, for the page's command-line export. */
    public List<String> options = List.of();
    /** The view to open first (--at), a fragment; "" for the overview. */
    public String at = "";
    public FigureOptions figure = (p, s, q, e) -> new FigureLayout.Options();
  }

  final Plotter plotter;
  final Run run;
  final Plot overview;
  /** With --layout, the overview's order and turning of the query records; else null. */
  final QueryOrder order;
  /** The overview's axes as lists of regions, as /api/run gives them. */
  final List<String> overviewSource, overviewQuery;

  /** A viewer of the plotter's inputs, whose overview is the command's plot of run's regions. */
  public Viewer(Plotter plotter, Run run, Plot overview) {
    this.plotter = plotter;
    this.run = run;
    this.overview = overview;
    order = run.layout ? QueryOrder.of(overview, run.queryRegions) : null;
    overviewSource = axisList(overview.sourceLayout, run.sourceRegions);
    overviewQuery = axisList(overview.queryLayout, run.queryRegions);
  }

  /** The regions of an axis in drawn order: the command's region texts, or the names of its whole records. */
  private static List<String> axisList(AxisLayout layout, List<String> commandRegions) {
    List<String> out = new ArrayList<>();
    Map<Axis.Segment, Integer> given = new IdentityHashMap<>();
    for (Axis.Segment s : layout.axis.segments) given.put(s, given.size());
    for (AxisLayout.Band b : layout.bands)
      for (Axis.Segment s : b.segments)
        out.add(commandRegions.isEmpty() ? s.name() : commandRegions.get(given.get(s)));
    return out;
  }

  /**
   * Checks a view given as the page's address names it after '#'
   * (source=R&source=R&query=R&scale=S, regions URL-encoded): refused with the
   * line a request for it would get, as a bad command line (option names the option).
   */
  public void checkView(String fragment, String option) throws InputException {
    try {
      QueryString q = QueryString.parse(fragment.startsWith("#") ? fragment.substring(1) : fragment);
      q.only(java.util.Set.of("source", "query", "scale"));
      viewKey(q);
    } catch (HttpError ex) {
      throw new InputException("dotplot: " + option + " '" + QueryString.shown(fragment) + "': "
          + ex.getMessage().replaceFirst("^dotplot: ", ""), 2);
    }
  }

  /** The key of the overview itself. */
  ViewKey overviewKey() {
    return new ViewKey(List.of(), List.of(), overview.scale());
  }

  /** The run's settings: k, step, thinning. */
  PlotSettings settings() {
    return plotter.settings;
  }

  /**
   * The key of a view asked for by /api/view, /api/cells or /api/png: its
   * regions checked and normalised, the overview's own lists taken as the
   * run's axes, the scale checked against the limits of a plot (or the
   * command's default for those regions when none is given).
   */
  ViewKey viewKey(QueryString q) throws HttpError {
    List<String> src = q.all("source"), qry = q.all("query");
    return key(src.equals(overviewSource) ? List.of() : src, qry.equals(overviewQuery) ? List.of() : qry, q);
  }

  /** The key of a /tsv request: its regions as the command takes them, none for the run's axis. */
  ViewKey tsvKey(QueryString q) throws HttpError {
    return key(q.all("source-region"), q.all("query-region"), q);
  }

  private ViewKey key(List<String> src, List<String> qry, QueryString q) throws HttpError {
    checkRunSettings(q);
    int scale = scale(q.one("scale"));
    try {
      List<String> s = plotter.normalised(src, true), r = plotter.normalised(qry, false);
      scale = plotter.check(src.isEmpty() ? run.sourceRegions : s, qry.isEmpty() ? run.queryRegions : r, scale);
      return new ViewKey(s, r, scale);
    } catch (InputException ex) {
      throw HttpError.badRequest(ex.getMessage());
    }
  }

  /** The plot of a view (on the engine thread). */
  Plot compute(ViewKey k) throws InputException {
    List<String> src = k.source().isEmpty() ? run.sourceRegions : k.source();
    List<String> qry = k.query().isEmpty() ? run.queryRegions : k.query();
    return order != null ? plotter.plot(src, qry, k.scale(), order) : plotter.plot(src, qry, k.scale(), false);
  }

  /** The figure's layout for a view's plot. */
  FigureLayout.Options figureOptions(Plot p, ViewKey k, boolean enrichment) {
    boolean srcRegions = !(k.source().isEmpty() ? run.sourceRegions : k.source()).isEmpty();
    boolean qryRegions = !(k.query().isEmpty() ? run.queryRegions : k.query()).isEmpty();
    return run.figure.of(p, srcRegions, qryRegions, enrichment);
  }

  /** Optional k, step and thinned must be the run's: its k-mer length is one for the whole process. */
  private void checkRunSettings(QueryString q) throws HttpError {
    PlotSettings s = plotter.settings;
    String k = q.one("k"), step = q.one("step"), thinned = q.one("thinned");
    boolean differs = k != null && !k.equals(Integer.toString(s.k))
        || step != null && !s.thinned && !step.equals(Integer.toString(s.step))
        || thinned != null && flag(thinned) != s.thinned;
    if (differs) throw HttpError.badRequest("dotplot: this viewer runs at " + s.describe());
  }

  private static boolean flag(String v) throws HttpError {
    switch (v) {
      case "": case "1": case "true": return true;
      case "0": case "false": return false;
      default: throw HttpError.badRequest("dotplot: parameter 'thinned' needs true or false, got '"
          + QueryString.shown(v) + "'");
    }
  }

  /** A scale parameter: a whole number of bases per pixel from 1, or 0 when it is not given. */
  static int scale(String v) throws HttpError {
    if (v == null) return 0;
    long s = -1;
    if (v.matches("[0-9]{1,10}")) s = Long.parseLong(v);
    if (s < 1 || s > Integer.MAX_VALUE)
      throw HttpError.badRequest("dotplot: scale needs a whole number of bases per pixel from 1 to "
          + Integer.MAX_VALUE + ", got '" + QueryString.shown(v) + "'");
    return (int) s;
  }

  /** /api/run: what the page needs to know of the run. */
  String runJson() {
    PlotSettings s = plotter.settings;
    StringBuilder b = new StringBuilder(1 << 12);
    b.append("{\"source\":");
    file(b, run.sourceFile, plotter.source, overview.sourceLayout);
    b.append(",\n\"query\":");
    file(b, run.queryFile, plotter.query, overview.queryLayout);
    b.append(",\n\"k\":").append(s.k).append(",\"step\":").append(s.step).append(",\"thinned\":").append(s.thinned)
        .append(",\"layout\":").append(run.layout).append(",\"colouring\":")
        .append(Json.str(run.enrichment ? "enrichment" : "counts")).append(",\"maxCells\":")
        .append(tovrin.plot.PlotGrid.MAX_CELLS);
    b.append(",\n\"overview\":{\"source\":").append(Json.strings(overviewSource)).append(",\"query\":")
        .append(Json.strings(overviewQuery)).append(",\"scale\":").append(overview.scale()).append('}');
    b.append(",\n\"turned\":").append(Json.strings(new ArrayList<>(turned())));
    b.append(",\n\"title\":").append(Json.str(run.figure.of(overview, !run.sourceRegions.isEmpty(),
        !run.queryRegions.isEmpty(), run.enrichment).title));
    b.append(",\n\"options\":").append(Json.strings(run.options));
    b.append(",\n\"at\":").append(Json.str(run.at)).append("}\n");
    return b.toString();
  }

  private Set<String> turned() {
    return order != null ? order.turned : Set.of();
  }

  /** A file of the run: its name and the records the command plots (those on the overview's axis). */
  private static void file(StringBuilder b, String name, FastaInput in, AxisLayout layout) {
    b.append("{\"file\":").append(Json.str(name)).append(",\"records\":[");
    java.util.Set<FastaInput.Record> shown = new java.util.HashSet<>();
    for (Axis.Segment s : layout.axis.segments) shown.add(s.record);
    boolean first = true;
    for (FastaInput.Record r : in.records) {
      if (!shown.contains(r)) continue;
      b.append(first ? "" : ",").append("{\"name\":").append(Json.str(r.name)).append(",\"length\":").append(r.length)
          .append('}');
      first = false;
    }
    b.append("]}");
  }
}

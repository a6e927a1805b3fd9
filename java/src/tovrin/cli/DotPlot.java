package tovrin.cli;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import tovrin.input.InputException;
import tovrin.input.TempDir;
import tovrin.output.OutputFailure;
import tovrin.output.OutputTarget;
import tovrin.output.Outputs;
import tovrin.output.PendingOutput;
import tovrin.plot.Axis;
import tovrin.plot.AxisLayout;
import tovrin.plot.Plot;
import tovrin.plot.PlotGrid;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.input.Track;
import tovrin.render.Figure;
import tovrin.render.FigureFile;
import tovrin.render.FigureLayout;
import tovrin.render.TsvWriter;
import tovrin.view.HtmlPage;
import tovrin.view.PageFiles;
import tovrin.view.Viewer;

/**
 * The dot-plot command: dotplot [options] source.fa query.fa out.png|.svg|.pdf
 *
 * A thin shell over Plotter: reads the command line, checks the outputs before
 * any work, computes the plot, lays it out as a figure and writes the picture
 * (in the format its name ends with) and the table, each through an
 * OutputTarget, both committed only once both are complete.
 */
public final class DotPlot {
  private DotPlot() {}

  public static void main(String[] args) {
    Console console = Console.open();
    int status = TopLevel.run(console, () -> run(Arrays.asList(args), console));
    System.exit(status);
  }

  /** Runs the command in this JVM with the given streams and no progress line (for tests). */
  public static int run(List<String> args, PrintStream out, PrintStream err) {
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
    if (o.view) return ViewCommand.run(o, console);
    Outputs outputs = new Outputs(console.standardOutput()).avoid(o.source, o.query, o.log)
        .avoid(o.sourceTracks.toArray(new String[0])).avoid(o.queryTracks.toArray(new String[0]));
    if (o.verbose) outputs.refuseStandardOutput("standard output shows the engine's lines with --verbose");
    else if (o.log != null && OutputTarget.STANDARD_OUTPUT_NAMES.contains(o.log))
      outputs.refuseStandardOutput("standard output takes the engine's lines with --log " + o.log);
    OutputTarget png = outputs.check(o.out);
    OutputTarget tsv = o.tsv == null ? null : outputs.check(o.tsv);
    OutputTarget html = o.html == null ? null : outputs.check(o.html);
    if (png.isStandardOutput() || tsv != null && tsv.isStandardOutput() || html != null && html.isStandardOutput())
      console.resultsOnStandardError();
    // A file's name says its format; a stream, device or standard output with a
    // name that says none gets a PNG, as it always has.
    FigureFile.Format format = FigureFile.formatOf(o.out);
    if (format == null && (png.kind == OutputTarget.Kind.STREAM || png.isStandardOutput()))
      format = FigureFile.Format.PNG;
    if (format == null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.FORMATS, 2);
    if (format == FigureFile.Format.PDF && FigureFile.pdfMissing() != null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.pdfMissing(), 1);
    PageFiles page = null;
    if (html != null) {
      page = PageFiles.fromBuild();
      if (!page.hasPage())
        throw new InputException("dotplot: cannot write '" + o.html + "': the viewer's page is not in this build"
            + " (run: bash scripts/build.sh build)", 1);
    }
    PlotSettings settings = settings(o, console);
    try (TempDir tmp = TempDir.create(o.tmp);
         Plotter plotter = Plotter.open(o.source, o.query, settings, tmp)) {
      Plot plot = plotter.plot(o.sourceRegions, o.queryRegions, o.scale, o.layout);
      byte[] web = html == null ? null : htmlPage(o, plotter, plot, page);
      write(o, plot, plotter.sourceTracks, plotter.queryTracks, format, png, tsv, html, web, console,
          leftOut(o, plot, plotter.skippedTrackLines()));
    }
    return 0;
  }

  /** The plot's settings as the command line gives them. */
  static PlotSettings settings(PlotOptions o, Console console) {
    PlotSettings settings = new PlotSettings();
    settings.k = o.k;
    settings.step = o.step;
    settings.thinned = o.thinned;
    // Regions of a file too large to plot whole may still be plotted: then only they must fit.
    if (!o.sourceRegions.isEmpty()) settings.maxSourceBases = Long.MAX_VALUE;
    if (!o.queryRegions.isEmpty()) settings.maxQueryRecordBases = Long.MAX_VALUE;
    settings.side = o.size;
    settings.progress = console::progress;
    settings.sourceTracks = o.sourceTracks;
    settings.queryTracks = o.queryTracks;
    settings.trackTypes = o.trackTypes;
    settings.gaps = !o.noGaps;
    settings.minLength = o.minLength;
    settings.threads = o.threads;
    settings.memory = o.memory;
    if (o.verbose) settings.notes = console::note;
    // Test and benchmark hook: parts of at most this many bases.
    settings.partBases = Long.getLong("tovrin.partBases", 0L);
    return settings;
  }

  /**
   * How the figure of a plot is laid out: the title (--title, else the files
   * and settings), the axis titles (the one record or region of an axis, else
   * how many), the colouring, --size, the tracks.
   */
  static FigureLayout.Options figureOptions(PlotOptions o, Plot plot, List<Track> sourceTracks,
      List<Track> queryTracks, boolean sourceRegions, boolean queryRegions, boolean enrichment) {
    FigureLayout.Options l = new FigureLayout.Options();
    l.title = o.title != null ? o.title : fileName(o.source) + " vs " + fileName(o.query) + "  (k=" + o.k
        + (o.thinned ? ", thinned" : ", step " + o.step) + (o.layout ? ", laid out along the source" : "") + ")";
    l.enrichment = enrichment;
    l.size = o.size;
    l.sourceTracks = sourceTracks;
    l.queryTracks = queryTracks;
    l.xTitle = "source: " + fileName(o.source) + records(plot.sourceLayout, sourceRegions);
    l.yTitle = "query: " + fileName(o.query) + records(plot.queryLayout, queryRegions);
    return l;
  }

  static void write(PlotOptions o, Plot plot, List<Track> sourceTracks, List<Track> queryTracks,
      FigureFile.Format format, OutputTarget png, OutputTarget tsv, OutputTarget html, byte[] page, Console con,
      String leftOut) throws InputException {
    con.progress("drawing");
    FigureLayout.Options l = figureOptions(o, plot, sourceTracks, queryTracks, !o.sourceRegions.isEmpty(),
        !o.queryRegions.isEmpty(), o.enrichment);
    long cells = 0;
    PendingOutput table = null, picture = null, web = null;
    try {
      if (tsv != null) {
        table = tsv.open();
        cells = TsvWriter.write(plot.grid, plot.source, plot.query, table);
      }
      if (html != null) {
        web = html.open();
        web.write(page);
      }
      Figure fig = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, l);
      byte[] bytes = FigureFile.bytes(fig, format, l.title);
      picture = png.open();
      picture.write(bytes);
      if (table != null) table.commit();
      if (web != null) web.commit();
      picture.commit();
    } catch (IOException ex) {
      throw OutputFailure.asInput(ex);
    } finally {
      if (table != null) table.close();
      if (web != null) web.close();
      if (picture != null) picture.close();
    }
    con.done();
    int nSrc = plot.source.segments.size(), nQry = plot.query.segments.size();
    con.result("dotplot: " + nSrc + " source x " + nQry + " query " + (nQry == 1 ? "record" : "records") + ", "
        + plot.sourceLayout.pixels + " x " + plot.queryLayout.pixels + " pixels of " + plot.scale()
        + " bases, written to " + png.shownAs()
        + (tsv == null ? "" : ", " + cells + (cells == 1 ? " cell" : " cells") + " to " + tsv.shownAs())
        + (html == null ? "" : ", the page to " + html.shownAs())
        + capped(plot.grid.cappedCells) + leftOut);
  }

  /** The --html page of the plot. */
  private static byte[] htmlPage(PlotOptions o, Plotter plotter, Plot plot, PageFiles files) throws InputException {
    try {
      return HtmlPage.of(new Viewer(plotter, viewRun(o, plotter), plot), files);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write '" + o.html + "': " + ex.getMessage(), 1);
    }
  }

  /** What the viewer and the --html page are told of the run. */
  static Viewer.Run viewRun(PlotOptions o, Plotter plotter) {
    Viewer.Run r = new Viewer.Run();
    r.sourceFile = fileName(o.source);
    r.queryFile = fileName(o.query);
    r.sourceRegions = List.copyOf(o.sourceRegions);
    r.queryRegions = List.copyOf(o.queryRegions);
    r.layout = o.layout;
    r.enrichment = o.enrichment;
    r.options = o.pictureOptions();
    r.at = o.at == null ? "" : o.at;
    r.figure = (plot, srcRegions, qryRegions, enrichment) -> figureOptions(o, plot, plotter.sourceTracks,
        plotter.queryTracks, srcRegions, qryRegions, enrichment);
    return r;
  }

  /**
   * What the result line says of what is not drawn as in the files: small
   * records sharing a band, records shorter than --min-length, track lines on
   * records the inputs do not have.
   */
  static String leftOut(PlotOptions o, Plot plot, int skippedTrackLines) {
    StringBuilder b = new StringBuilder();
    for (String axis : List.of("source", "query")) {
      boolean src = axis.equals("source");
      int grouped = Plot.grouped(src ? plot.sourceLayout : plot.queryLayout);
      if (grouped > 0) b.append("; ").append(grouped).append(" small ").append(axis)
          .append(grouped == 1 ? " record" : " records").append(" drawn in one band");
      int out = src ? plot.sourceLeftOut : plot.queryLeftOut;
      if (out > 0) b.append("; ").append(out).append(" ").append(axis).append(out == 1 ? " record" : " records")
          .append(" shorter than ").append(o.minLength).append(" bases left out");
    }
    if (skippedTrackLines > 0) b.append("; ").append(skippedTrackLines).append(" track")
        .append(skippedTrackLines == 1 ? " line" : " lines").append(" on records not in the inputs skipped");
    return b.toString();
  }

  /** What the result line says of counts the engine could not hold. */
  private static String capped(int cells) {
    if (cells == 0) return "";
    return "; " + cells + (cells == 1 ? " cell" : " cells") + " capped at " + PlotGrid.CAP + " hits";
  }

  /** The one record or region of an axis (marked when turned, as its band would be), else how many. */
  private static String records(AxisLayout layout, boolean regions) {
    List<Axis.Segment> segs = layout.axis.segments;
    if (segs.size() == 1) return ", " + segs.get(0).label() + (layout.bands.get(0).turned ? " (-)" : "");
    return " (" + segs.size() + (regions ? " regions)" : " records)");
  }

  static String fileName(String path) {
    Path f = Paths.get(path).getFileName();
    return f == null ? path : f.toString();
  }
}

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
import tovrin.plot.Plot;
import tovrin.plot.PlotGrid;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.input.Track;
import tovrin.render.Figure;
import tovrin.render.FigureFile;
import tovrin.render.FigureLayout;
import tovrin.render.TsvWriter;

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
    Outputs outputs = new Outputs(console.standardOutput()).avoid(o.source, o.query, o.log)
        .avoid(o.sourceTracks.toArray(new String[0])).avoid(o.queryTracks.toArray(new String[0]));
    if (o.verbose) outputs.refuseStandardOutput("standard output shows the engine's lines with --verbose");
    else if (o.log != null && OutputTarget.STANDARD_OUTPUT_NAMES.contains(o.log))
      outputs.refuseStandardOutput("standard output takes the engine's lines with --log " + o.log);
    OutputTarget png = outputs.check(o.out);
    OutputTarget tsv = o.tsv == null ? null : outputs.check(o.tsv);
    if (png.isStandardOutput() || tsv != null && tsv.isStandardOutput()) console.resultsOnStandardError();
    // A file's name says its format; a stream, device or standard output with a
    // name that says none gets a PNG, as it always has.
    FigureFile.Format format = FigureFile.formatOf(o.out);
    if (format == null && (png.kind == OutputTarget.Kind.STREAM || png.isStandardOutput()))
      format = FigureFile.Format.PNG;
    if (format == null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.FORMATS, 2);
    if (format == FigureFile.Format.PDF && FigureFile.pdfMissing() != null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.pdfMissing(), 1);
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
    try (TempDir tmp = TempDir.create(o.tmp);
         Plotter plotter = Plotter.open(o.source, o.query, settings, tmp)) {
      Plot plot = plotter.plot(o.sourceRegions, o.queryRegions, o.scale, o.layout);
      write(o, plot, plotter.sourceTracks, plotter.queryTracks, format, png, tsv, console,
          leftOut(o, plot, plotter.skippedTrackLines()));
    }
    return 0;
  }

  static void write(PlotOptions o, Plot plot, List<Track> sourceTracks, List<Track> queryTracks,
      FigureFile.Format format, OutputTarget png, OutputTarget tsv, Console con, String leftOut)
      throws InputException {
    con.progress("drawing");
    FigureLayout.Options l = new FigureLayout.Options();
    l.title = o.title != null ? o.title : fileName(o.source) + " vs " + fileName(o.query) + "  (k=" + o.k
        + (o.thinned ? ", thinned" : ", step " + o.step) + (o.layout ? ", laid out along the source" : "") + ")";
    l.enrichment = o.enrichment;
    l.size = o.size;
    l.sourceTracks = sourceTracks;
    l.queryTracks = queryTracks;
    l.xTitle = "source: " + fileName(o.source) + records(plot.source.segments, !o.sourceRegions.isEmpty());
    l.yTitle = "query: " + fileName(o.query) + records(plot.query.segments, !o.queryRegions.isEmpty());
    long cells = 0;
    PendingOutput table = null, picture = null;
    try {
      if (tsv != null) {
        table = tsv.open();
        cells = TsvWriter.write(plot.grid, plot.source, plot.query, table);
      }
      Figure fig = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, l);
      byte[] bytes = FigureFile.bytes(fig, format, l.title);
      picture = png.open();
      picture.write(bytes);
      if (table != null) table.commit();
      picture.commit();
    } catch (IOException ex) {
      throw OutputFailure.asInput(ex);
    } finally {
      if (table != null) table.close();
      if (picture != null) picture.close();
    }
    con.done();
    int nSrc = plot.source.segments.size(), nQry = plot.query.segments.size();
    con.result("dotplot: " + nSrc + " source x " + nQry + " query " + (nQry == 1 ? "record" : "records") + ", "
        + plot.sourceLayout.pixels + " x " + plot.queryLayout.pixels + " pixels of " + plot.scale()
        + " bases, written to " + png.shownAs() + (tsv == null ? "" : ", " + cells + " cells to " + tsv.shownAs())
        + capped(plot.grid.cappedCells) + leftOut);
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

  private static String records(List<Axis.Segment> segs, boolean regions) {
    if (segs.size() == 1) return ", " + segs.get(0).label();
    return " (" + segs.size() + (regions ? " regions)" : " records)");
  }

  private static String fileName(String path) {
    Path f = Paths.get(path).getFileName();
    return f == null ? path : f.toString();
  }
}

package tovrin.cli;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import tovrin.input.InputException;
import tovrin.input.TempDir;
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
 * (in the format its name ends with) and the table.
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
    Path outPath = OutputFile.check(o.out, o.source, o.query);
    FigureFile.Format format = FigureFile.formatOf(o.out);
    if (format == null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.FORMATS, 2);
    if (format == FigureFile.Format.PDF && FigureFile.pdfMissing() != null)
      throw new InputException("dotplot: cannot write '" + o.out + "': " + FigureFile.pdfMissing(), 1);
    Path tsvPath = o.tsv == null ? null : OutputFile.check(o.tsv, o.source, o.query, o.out);
    PlotSettings settings = new PlotSettings();
    settings.k = o.k;
    settings.step = o.step;
    settings.thinned = o.thinned;
    settings.side = o.size;
    settings.progress = console::progress;
    try (TempDir tmp = TempDir.create(o.tmp);
         Plotter plotter = Plotter.open(o.source, o.query, settings, tmp)) {
      Plot plot = plotter.plot(o.sourceRegions, o.queryRegions, o.scale, o.layout);
      write(o, plot, plotter.sourceTracks, plotter.queryTracks, format, outPath, tsvPath, console);
    }
    return 0;
  }

  static void write(PlotOptions o, Plot plot, List<Track> sourceTracks, List<Track> queryTracks,
      FigureFile.Format format, Path outPath, Path tsvPath, Console con) throws InputException {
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
    try {
      if (tsvPath != null) cells = TsvWriter.write(plot.grid, plot.source, plot.query, tsvPath);
      Figure fig = FigureLayout.of(plot.drawn(), plot.sourceLayout, plot.queryLayout, l);
      FigureFile.write(fig, format, l.title, outPath);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write '" + o.out + "': " + TempDir.reason(ex), 1);
    }
    con.done();
    int nSrc = plot.source.segments.size(), nQry = plot.query.segments.size();
    con.result("dotplot: " + nSrc + " source x " + nQry + " query " + (nQry == 1 ? "record" : "records") + ", "
        + plot.grid.width + " x " + plot.grid.height + " pixels of " + plot.scale() + " bases, written to " + outPath
        + (tsvPath == null ? "" : ", " + cells + " cells to " + tsvPath) + capped(plot.grid.cappedCells));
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

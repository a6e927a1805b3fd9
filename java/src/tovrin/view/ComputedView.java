package tovrin.view;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import tovrin.plot.Plot;
import tovrin.plot.PlotGrid;
import tovrin.render.Figure;
import tovrin.render.FigureFile;
import tovrin.render.FigureJson;
import tovrin.render.FigureLayout;
import tovrin.render.TsvWriter;

/**
 * A computed view and what is made of it for the page, each made once when
 * first asked for, on the thread that asks (never the engine's): the figure
 * as JSON, the drawn counts, the PNG; the TSV is written straight to its answer.
 */
final class ComputedView {
  final ViewKey key;
  final Plot plot;
  private PlotGrid mDrawn;
  private byte[] mJson, mCells;

  ComputedView(ViewKey key, Plot plot) {
    this.key = key;
    this.plot = plot;
  }

  synchronized PlotGrid drawn() {
    if (mDrawn == null) mDrawn = plot.drawn();
    return mDrawn;
  }

  /** The figure of the view, in the run's colouring or (enrichment) the other. */
  Figure figure(Viewer v, boolean enrichment) {
    FigureLayout.Options o = v.figureOptions(plot, key, enrichment);
    return FigureLayout.of(drawn(), plot.sourceLayout, plot.queryLayout, o);
  }

  /**
   * /api/view: the figure's JSON with the view's own member first. The page
   * colours the counts itself (/api/cells), so the matrix's PNG is left empty.
   */
  synchronized byte[] json(Viewer v) throws IOException {
    if (mJson == null) {
      String fig = FigureJson.of(figure(v, v.run.enrichment), false);
      PlotGrid d = drawn();
      String view = "{\"view\":{\"source\":" + Json.strings(key.source()) + ",\"query\":" + Json.strings(key.query())
          + ",\"scale\":" + key.scale() + ",\"columns\":" + d.width + ",\"rows\":" + d.height + "},\n";
      mJson = (view + fig.substring(1)).getBytes(StandardCharsets.UTF_8);
    }
    return mJson;
  }

  /** /api/cells. */
  synchronized byte[] cells() {
    if (mCells == null) mCells = Cells.of(drawn());
    return mCells;
  }

  /** /api/png: the view as the command draws it. */
  byte[] png(Viewer v, boolean enrichment) throws IOException {
    FigureLayout.Options o = v.figureOptions(plot, key, enrichment);
    return FigureFile.bytes(FigureLayout.of(drawn(), plot.sourceLayout, plot.queryLayout, o), FigureFile.Format.PNG,
        o.title);
  }

  /** /tsv: the counts as the command's --tsv writes them. */
  void tsv(OutputStream out) throws IOException {
    TsvWriter.write(plot.grid, plot.source, plot.query, out);
  }
}

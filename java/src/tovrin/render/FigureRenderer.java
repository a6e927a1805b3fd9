package tovrin.render;

import java.io.IOException;

/**
 * Draws a Figure: the one drawing of every format, so that geometry and
 * colours agree between PNG, SVG and PDF. The order is the figure's: the
 * rectangles under the matrix, the matrix, the other rectangles, the texts.
 */
public final class FigureRenderer {
  private FigureRenderer() {}

  public static void draw(Figure f, Canvas c) throws IOException {
    c.begin(f.width, f.height);
    for (Figure.Rect r : f.rects)
      if (r.under) c.rect(r.x, r.y, r.w, r.h, r.rgb);
    Figure.Matrix m = f.matrix;
    c.image(m.x, m.y, m.columns, m.rows, m.zoom, m.argb);
    for (Figure.Rect r : f.rects)
      if (!r.under) c.rect(r.x, r.y, r.w, r.h, r.rgb);
    for (Figure.Text t : f.texts)
      if (!t.text.isEmpty()) c.text(t.x, t.y, t.text, t.size, t.rgb, t.upright);
    c.end();
  }
}

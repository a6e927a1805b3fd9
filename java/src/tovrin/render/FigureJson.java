package tovrin.render;

import java.io.IOException;
import java.util.Base64;
import java.util.List;

/**
 * The figure as JSON, for pages that draw it themselves (the same drawing as
 * FigureRenderer's). Shape, all positions in figure pixels (x right, y down):
 *
 * <pre>
 * { "width": W, "height": H, "font": "DejaVu Sans", "scale": bases per cell,
 *   "colouring": "counts" | "enrichment", "maxCount": the largest count of a cell,
 *   "enrichmentTop": the enrichment drawn at full strength (0 in counts colouring),
 *   "matrix": { "x", "y", "zoom", "columns", "rows",
 *               "png": base64 PNG of one pixel per cell, empty cells transparent },
 *   "source": [ band... ], "query": [ band... ],
 *   "rects": [ { "x", "y", "w", "h", "fill": "#rrggbb", "role", "under": bool }... ],
 *   "texts": [ { "x", "y", "text", "size", "fill", "upright": bool, "role" }... ] }
 * band: { "label", "start", "pixels" (cells from the matrix's edge; times zoom for
 *         figure pixels), "turned", "grouped",
 *         "segments": [ { "name", "from" (0-based first base), "length" }... ] }
 * </pre>
 *
 * Draw the rects with under true, then the matrix (each cell zoom x zoom, not
 * smoothed), then the other rects, then the texts: baseline start at (x, y),
 * upright texts turned a quarter to the left about that point, reading upward.
 * Roles: border, frame, tick, gap, track, feature, swatch; name, tick-label,
 * title, axis-title, legend, track-label, feature-name.
 */
public final class FigureJson {
  private FigureJson() {}

  public static String of(Figure f) throws IOException {
    return of(f, true);
  }

  /**
   * The figure as JSON; without matrixPng the matrix's "png" is "" (a page that
   * colours the counts itself has no use for it, and encoding it is most of
   * the cost of this JSON).
   */
  public static String of(Figure f, boolean matrixPng) throws IOException {
    StringBuilder b = new StringBuilder(1 << 16);
    b.append("{\"width\":").append(f.width).append(",\"height\":").append(f.height);
    b.append(",\"font\":").append(str(FigureFont.FAMILY)).append(",\"scale\":").append(f.scale);
    b.append(",\"colouring\":").append(str(f.colouring)).append(",\"maxCount\":").append(f.maxCount)
        .append(",\"enrichmentTop\":").append(SvgCanvas.num(f.enrichmentTop));
    Figure.Matrix m = f.matrix;
    b.append(",\n\"matrix\":{\"x\":").append(m.x).append(",\"y\":").append(m.y).append(",\"zoom\":").append(m.zoom)
        .append(",\"columns\":").append(m.columns).append(",\"rows\":").append(m.rows).append(",\"png\":\"")
        .append(matrixPng ? Base64.getEncoder().encodeToString(SvgCanvas.png(m.columns, m.rows, m.argb)) : "")
        .append("\"}");
    b.append(",\n\"source\":");
    bands(b, f.sourceBands);
    b.append(",\n\"query\":");
    bands(b, f.queryBands);
    b.append(",\n\"rects\":[");
    for (int i = 0; i < f.rects.size(); ++i) {
      Figure.Rect r = f.rects.get(i);
      b.append(i == 0 ? "\n" : ",\n").append("{\"x\":").append(SvgCanvas.num(r.x)).append(",\"y\":")
          .append(SvgCanvas.num(r.y)).append(",\"w\":").append(SvgCanvas.num(r.w)).append(",\"h\":")
          .append(SvgCanvas.num(r.h)).append(",\"fill\":\"").append(SvgCanvas.hex(r.rgb)).append("\",\"role\":")
          .append(str(r.role)).append(",\"under\":").append(r.under).append('}');
    }
    b.append("],\n\"texts\":[");
    for (int i = 0; i < f.texts.size(); ++i) {
      Figure.Text t = f.texts.get(i);
      b.append(i == 0 ? "\n" : ",\n").append("{\"x\":").append(SvgCanvas.num(t.x)).append(",\"y\":")
          .append(SvgCanvas.num(t.y)).append(",\"text\":").append(str(t.text)).append(",\"size\":")
          .append(SvgCanvas.num(t.size)).append(",\"fill\":\"").append(SvgCanvas.hex(t.rgb)).append("\",\"upright\":")
          .append(t.upright).append(",\"role\":").append(str(t.role)).append('}');
    }
    return b.append("]}\n").toString();
  }

  private static void bands(StringBuilder b, List<Figure.Band> bands) {
    b.append('[');
    for (int i = 0; i < bands.size(); ++i) {
      Figure.Band d = bands.get(i);
      b.append(i == 0 ? "" : ",").append("{\"label\":").append(str(d.label)).append(",\"start\":").append(d.start)
          .append(",\"pixels\":").append(d.pixels).append(",\"turned\":").append(d.turned).append(",\"grouped\":")
          .append(d.grouped).append(",\"segments\":[");
      for (int k = 0; k < d.segments.size(); ++k) {
        Figure.Segment s = d.segments.get(k);
        b.append(k == 0 ? "" : ",").append("{\"name\":").append(str(s.name)).append(",\"from\":").append(s.from)
            .append(",\"length\":").append(s.length).append('}');
      }
      b.append("]}");
    }
    b.append(']');
  }

  /** A JSON string. */
  static String str(String s) {
    StringBuilder b = new StringBuilder(s.length() + 2).append('"');
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      if (c == '"' || c == '\\') b.append('\\').append(c);
      else if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
      else b.append(c);
    }
    return b.append('"').toString();
  }
}

package tovrin.render;

import java.util.ArrayList;
import java.util.List;

/**
 * A dot plot laid out as plain data: everything a picture shows, placed in
 * figure pixels (x right, y down, origin at the top left). FigureLayout makes
 * it from a plot; FigureRenderer draws it, the same way to PNG, SVG and PDF;
 * FigureJson writes it for pages that draw it themselves.
 *
 * Everything but the matrix is a filled rectangle or a line of text, each with
 * a role saying what it is (a border, a tick, a feature, ...). Lines are
 * rectangles one pixel wide, so that each covers the same whole pixels in every
 * format. Drawing order: the rectangles marked under (band borders, gap
 * shading), then the matrix, whose empty cells are transparent, then the other
 * rectangles, then the texts, each list in its order.
 */
public final class Figure {
  /** Roles of rectangles and texts. */
  public static final String BORDER = "border", FRAME = "frame", TICK = "tick", GAP = "gap", TRACK = "track",
      FEATURE = "feature", SWATCH = "swatch", NAME = "name", TICK_LABEL = "tick-label", TITLE = "title",
      AXIS_TITLE = "axis-title", LEGEND = "legend", TRACK_LABEL = "track-label", FEATURE_NAME = "feature-name";

  /** A filled rectangle. */
  public static final class Rect {
    public final double x, y, w, h;
    public final int rgb;  // 0xRRGGBB
    public final String role;
    /** Drawn before the matrix, so that hits cover it. */
    public final boolean under;

    public Rect(double x, double y, double w, double h, int rgb, String role, boolean under) {
      this.x = x;
      this.y = y;
      this.w = w;
      this.h = h;
      this.rgb = rgb;
      this.role = role;
      this.under = under;
    }
  }

  /** One line of text, in DejaVu Sans, starting at x on the baseline y; upright text reads upward from there. */
  public static final class Text {
    public final double x, y;
    public final String text;
    public final double size;  // pixels
    public final int rgb;
    public final boolean upright;
    public final String role;

    public Text(double x, double y, String text, double size, int rgb, boolean upright, String role) {
      this.x = x;
      this.y = y;
      this.text = text;
      this.size = size;
      this.rgb = rgb;
      this.upright = upright;
      this.role = role;
    }
  }

  /**
   * The hit counts as one image of one pixel per drawn cell, 0xAARRGGBB with
   * alpha 0 for an empty cell, drawn at (x, y) with each cell zoom x zoom
   * figure pixels, never smoothed.
   */
  public static final class Matrix {
    public int x, y, zoom, columns, rows;
    public int[] argb;
  }

  /** One band of an axis as drawn: its label and where it lies along the axis in figure pixels. */
  public static final class Band {
    public final String label;
    public final int start, pixels;
    public final boolean turned, grouped;
    /** The records of the band: name, first base (0-based), bases. */
    public final List<Segment> segments = new ArrayList<>();

    public Band(String label, int start, int pixels, boolean turned, boolean grouped) {
      this.label = label;
      this.start = start;
      this.pixels = pixels;
      this.turned = turned;
      this.grouped = grouped;
    }
  }

  /** A record or region within a band. */
  public static final class Segment {
    public final String name;
    public final long from, length;

    public Segment(String name, long from, long length) {
      this.name = name;
      this.from = from;
      this.length = length;
    }
  }

  public int width, height;
  /** Bases per cell, and which colouring the matrix shows ("counts" or "enrichment"). */
  public int scale;
  public String colouring = "counts";
  /** What the colours were scaled to: the largest count (counts), the enrichment drawn at full strength. */
  public long maxCount;
  public double enrichmentTop;
  public final Matrix matrix = new Matrix();
  /** Bands of the source axis (x, from matrix.x) and of the query axis (y, from matrix.y). */
  public final List<Band> sourceBands = new ArrayList<>();
  public final List<Band> queryBands = new ArrayList<>();
  public final List<Rect> rects = new ArrayList<>();
  public final List<Text> texts = new ArrayList<>();

  /** The texts of a role, in order (for tests and pages). */
  public List<Text> texts(String role) {
    List<Text> out = new ArrayList<>();
    for (Text t : texts)
      if (t.role.equals(role)) out.add(t);
    return out;
  }

  /** The rectangles of a role, in order. */
  public List<Rect> rects(String role) {
    List<Rect> out = new ArrayList<>();
    for (Rect r : rects)
      if (r.role.equals(role)) out.add(r);
    return out;
  }
}

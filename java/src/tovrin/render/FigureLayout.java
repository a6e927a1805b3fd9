package tovrin.render;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import tovrin.input.Feature;
import tovrin.input.Track;
import tovrin.plot.Axis;
import tovrin.plot.AxisLayout;
import tovrin.plot.PlotGrid;

/**
 * Lays a plot out as a Figure. The source runs left to right, the queries top
 * to bottom; records are separated by grey borders and named where the name
 * fits in the record's band, never over another (upright where a band is too
 * narrow for its name lying down); an axis of one record or region gets ticks
 * in its coordinates instead. Small plots are drawn with square blocks of whole
 * pixels. Outward from the matrix along each axis: a strip shading runs of N,
 * the annotation tracks (source tracks above, query tracks to the left), then
 * the names or ticks. A legend under the plot says what the colours mean.
 */
public final class FigureLayout {
  public static final int RIGHT = 20, BOTTOM = 40, MARGIN = 10;
  /** Small plots are drawn with square blocks so that the matrix is at least this big (or --size, if less). */
  static final int MIN_SIDE = 600;
  /** Room for names beside the query axis and above the source axis, at most. */
  static final int NAME_ROOM = 170;
  /** Least distance in pixels between two record borders. */
  static final int MIN_BAND = 4;
  static final double SMALL = 11, NORMAL = 13, FEATURE_SIZE = 10;
  /** A track's thickness; from its outer edge: names on the baseline at NAME_LINE, the feature boxes from BOX. */
  public static final int TRACK = 24, NAME_LINE = 10, BOX = 13, BOX_THICK = 8, BOX_THIN = 4;
  /** The strip shading runs of N, beside the matrix. */
  public static final int GAP_STRIP = 6;
  static final int TRACK_FILL = 0xf4f4f4, GAP_FILL = 0x808080;
  /** Colours of features without their own, one per track in turn. */
  static final int[] TRACK_COLOURS = {0x2e7d32, 0x6a1b9a, 0x00838f, 0x8d6e63};

  /** What the figure shows besides the counts. */
  public static final class Options {
    public String title = "";
    public String xTitle = "";
    public String yTitle = "";
    public boolean enrichment;
    /** The longer side of the matrix asked for; small plots are zoomed to at most this. */
    public int size = 1200;
    public List<Track> sourceTracks = List.of();
    public List<Track> queryTracks = List.of();
    /** Shade runs of N (the records' gaps). */
    public boolean gaps = true;
  }

  private final Figure mFig = new Figure();
  private final Options mOpt;
  private int mZoom, mLeft, mTop, mPw, mPh;

  private FigureLayout(Options o) { mOpt = o; }

  static int zoom(PlotGrid g, int size) {
    return Math.max(1, Math.min(MIN_SIDE, size) / Math.max(g.width, g.height));
  }

  /** The figure of grid g (as drawn: plot.drawn()) with its two axis layouts. */
  public static Figure of(PlotGrid g, AxisLayout source, AxisLayout query, Options o) {
    return new FigureLayout(o).build(g, source, query);
  }

  private Figure build(PlotGrid g, AxisLayout source, AxisLayout query) {
    Figure f = mFig;
    mZoom = zoom(g, mOpt.size);
    mPw = g.width * mZoom;
    mPh = g.height * mZoom;
    f.scale = g.scale;
    f.colouring = mOpt.enrichment ? "enrichment" : "counts";
    boolean xTicks = single(source), yTicks = single(query);
    double lh = FigureFont.lineHeight(SMALL);

    // Beside the query axis: the widest name (or tick label) that can be drawn,
    // and the names of the source tracks.
    double yRoom = 0;
    if (yTicks) {
      Axis.Segment q = query.bands.get(0).segments.get(0);
      yRoom = FigureFont.width(baseLabel(q.from + q.length, niceStep(q.length)), SMALL) + 10;
    } else {
      for (AxisLayout.Band q : query.bands)
        if (lh <= q.pixels * mZoom) yRoom = Math.max(yRoom, FigureFont.width(label(q), SMALL) + 10);
    }
    for (Track t : mOpt.sourceTracks) yRoom = Math.max(yRoom, FigureFont.width(clean(t.label), SMALL) + 10);
    yRoom = Math.ceil(Math.min(NAME_ROOM, yRoom));
    // Above the source axis: one line of names or ticks, or names turned upright
    // where a band is too narrow for its name lying down; and the query tracks' names.
    double xRoom = 18;
    if (!xTicks) {
      for (AxisLayout.Band s : source.bands) {
        int band = s.pixels * mZoom;
        double w = FigureFont.width(label(s), SMALL);
        if (w + 4 > band && lh <= band) xRoom = Math.max(xRoom, Math.min(NAME_ROOM, w + 10));
      }
    }
    // Source ticks put a label at the corner, over the query tracks: their names stand above the tick labels.
    int tickLift = xTicks ? 9 + (int) Math.ceil(FigureFont.ascent(SMALL)) + 3 : 0;
    for (Track t : mOpt.queryTracks)
      xRoom = Math.max(xRoom, Math.min(NAME_ROOM, FigureFont.width(clean(t.label), SMALL) + 10) + tickLift);
    xRoom = Math.ceil(xRoom);

    boolean srcGaps = mOpt.gaps && hasGaps(source), qryGaps = mOpt.gaps && hasGaps(query);
    int srcOuter = mOpt.sourceTracks.size() * TRACK + (srcGaps ? GAP_STRIP + 1 : 0);
    int qryOuter = mOpt.queryTracks.size() * TRACK + (qryGaps ? GAP_STRIP + 1 : 0);
    mLeft = 24 + (int) yRoom + qryOuter;
    mTop = 44 + (int) xRoom + srcOuter;
    int srcEdge = mTop - srcOuter, qryEdge = mLeft - qryOuter;  // where names and ticks end

    MatrixImage m = MatrixImage.of(g, mOpt.enrichment, mZoom == 1);
    f.maxCount = m.maxCount;
    f.enrichmentTop = m.top;
    int turned = 0;
    for (AxisLayout.Band q : query.bands)
      if (q.turned) ++turned;
    String legend = (mOpt.enrichment
        ? "observed / expected hits per strand (from row and column totals), log2, 0 (expected or less) to "
            + decimal(m.top) + " or more"
        : "hits per pixel on a log scale, 1 to " + m.maxCount + (g.cappedCells > 0 ? " or more" : ""))
        + "; " + g.scale + (g.scale == 1 ? " base per pixel" : " bases per pixel")
        + (turned > 0 ? "; (-) turned record: mirrored, strands swapped" : "");
    double legendWidth = 16 + FigureFont.width("forward", SMALL) + 18 + 16
        + FigureFont.width("reverse complement", SMALL) + 18 + FigureFont.width(legend, SMALL)
        + (srcGaps || qryGaps ? 16 + FigureFont.width("runs of N", SMALL) + 18 : 0);
    String title = clean(mOpt.title);
    f.width = (int) Math.ceil(Math.max(mLeft + mPw + RIGHT,
        Math.max(MARGIN + legendWidth, FigureFont.width(title, NORMAL)) + 2 * MARGIN));
    f.height = mTop + mPh + BOTTOM;

    // Borders, under the matrix (a hit on a border pixel covers it), through the tracks too.
    // Where records are a pixel or two wide a border at each would grey the plot
    // over: a border is drawn only a few pixels from the one before.
    int last = 0;
    for (AxisLayout.Band s : source.bands) {
      int x = s.pixelStart * mZoom;
      if (x - last < MIN_BAND || s.pixelStart == 0) continue;
      f.rects.add(new Figure.Rect(mLeft + x, srcEdge, 1, mTop - srcEdge + mPh + 1, Colours.BORDER, Figure.BORDER, true));
      last = x;
    }
    last = 0;
    for (AxisLayout.Band q : query.bands) {
      int y = q.pixelStart * mZoom;
      if (y - last < MIN_BAND || q.pixelStart == 0) continue;
      f.rects.add(new Figure.Rect(qryEdge, mTop + y, mLeft - qryEdge + mPw + 1, 1, Colours.BORDER, Figure.BORDER, true));
      last = y;
    }

    Figure.Matrix mx = f.matrix;
    mx.x = mLeft;
    mx.y = mTop;
    mx.zoom = mZoom;
    mx.columns = g.width;
    mx.rows = g.height;
    mx.argb = m.argb;
    bands(f.sourceBands, source, mLeft);
    bands(f.queryBands, query, mTop);

    int fc = Colours.FRAME;
    f.rects.add(new Figure.Rect(mLeft - 1, mTop - 1, mPw + 2, 1, fc, Figure.FRAME, false));
    f.rects.add(new Figure.Rect(mLeft - 1, mTop + mPh, mPw + 2, 1, fc, Figure.FRAME, false));
    f.rects.add(new Figure.Rect(mLeft - 1, mTop, 1, mPh, fc, Figure.FRAME, false));
    f.rects.add(new Figure.Rect(mLeft + mPw, mTop, 1, mPh, fc, Figure.FRAME, false));

    if (srcGaps) gaps(source, true, mTop - GAP_STRIP - 1);
    if (qryGaps) gaps(query, false, mLeft - GAP_STRIP - 1);
    for (int i = 0; i < mOpt.sourceTracks.size(); ++i)
      track(mOpt.sourceTracks.get(i), source, true, srcEdge + i * TRACK, TRACK_COLOURS[i % TRACK_COLOURS.length],
          qryEdge);
    for (int i = 0; i < mOpt.queryTracks.size(); ++i)
      track(mOpt.queryTracks.get(i), query, false, qryEdge + i * TRACK, TRACK_COLOURS[i % TRACK_COLOURS.length],
          srcEdge - tickLift);

    if (xTicks) ticks(source.bands.get(0), true, srcEdge);
    else sourceNames(source, srcEdge, xRoom);
    if (yTicks) ticks(query.bands.get(0), false, qryEdge);
    else queryNames(query, qryEdge, yRoom);

    f.texts.add(new Figure.Text(MARGIN, 18, title, NORMAL, Colours.TEXT, false, Figure.TITLE));
    String xt = FigureFont.fit(clean(mOpt.xTitle), NORMAL, f.width - 2 * MARGIN);
    double xtw = FigureFont.width(xt, NORMAL);
    double xtx = Math.max(MARGIN, Math.min(mLeft + (mPw - xtw) / 2, f.width - MARGIN - xtw));
    f.texts.add(new Figure.Text(xtx, 38, xt, NORMAL, Colours.TEXT, false, Figure.AXIS_TITLE));
    String yt = FigureFont.fit(clean(mOpt.yTitle), NORMAL, mPh + BOTTOM - 8);
    double ytw = FigureFont.width(yt, NORMAL);
    f.texts.add(new Figure.Text(16, Math.min(f.height - 4, mTop + mPh / 2.0 + ytw / 2), yt, NORMAL, Colours.TEXT,
        true, Figure.AXIS_TITLE));

    double ly = mTop + mPh + 26, lx = MARGIN;
    lx = legendEntry(Colours.FORWARD, "forward", lx, ly);
    lx = legendEntry(Colours.REVERSE, "reverse complement", lx, ly);
    if (srcGaps || qryGaps) lx = legendEntry(GAP_FILL, "runs of N", lx, ly);
    f.texts.add(new Figure.Text(lx, ly, legend, SMALL, Colours.TEXT, false, Figure.LEGEND));
    return f;
  }

  private static void bands(List<Figure.Band> out, AxisLayout a, int origin) {
    for (AxisLayout.Band b : a.bands) {
      Figure.Band fb = new Figure.Band(label(b), b.pixelStart, b.pixels, b.turned, b.grouped);
      for (Axis.Segment s : b.segments) fb.segments.add(new Figure.Segment(clean(s.name()), s.from, s.length));
      out.add(fb);
    }
  }

  /** Figure pixels [first, end) along an axis of the drawn pixels first..last (either order). */
  private double[] span(boolean xAxis, int p, int q) {
    int lo = Math.min(p, q), hi = Math.max(p, q);
    int origin = xAxis ? mLeft : mTop;
    return new double[] {origin + (double) lo * mZoom, origin + (double) (hi + 1) * mZoom};
  }

  /** Drawn pixels of bases [from, to) of segment s, clipped to it; null when they miss it. */
  private static int[] pixels(AxisLayout a, Axis.Segment s, long from, long to) {
    long a0 = Math.max(from, s.from), a1 = Math.min(to, s.from + s.length);
    if (a0 >= a1) return null;
    int p = a.pixelOf(s, a0), q = a.pixelOf(s, a1 - 1);
    if (p < 0 || q < 0) return null;
    return new int[] {p, q};
  }

  private static Map<String, List<Axis.Segment>> segmentsByName(AxisLayout a) {
    Map<String, List<Axis.Segment>> m = new HashMap<>();
    for (AxisLayout.Band b : a.bands)
      for (Axis.Segment s : b.segments) m.computeIfAbsent(s.name(), k -> new ArrayList<>()).add(s);
    return m;
  }

  private static boolean hasGaps(AxisLayout a) {
    for (AxisLayout.Band b : a.bands)
      for (Axis.Segment s : b.segments)
        for (int i = 0; i + 1 < s.record.gaps.length; i += 2)
          if (s.record.gaps[i] < s.from + s.length && s.record.gaps[i + 1] > s.from) return true;
    return false;
  }

  /** The runs of N of every segment, as a strip at pos (y of a source strip, x of a query strip). */
  private void gaps(AxisLayout a, boolean xAxis, int pos) {
    Marks marks = new Marks();
    for (AxisLayout.Band b : a.bands)
      for (Axis.Segment s : b.segments) {
        long[] g = s.record.gaps;
        for (int i = 0; i + 1 < g.length; i += 2) {
          int[] px = pixels(a, s, g[i], g[i + 1]);
          if (px != null) marks.add(0, GAP_STRIP, GAP_FILL, span(xAxis, px[0], px[1]));
        }
      }
    marks.emit(xAxis, pos, Figure.GAP);
  }

  /**
   * Marks of a track or strip, gathered by their place across it, thickness and
   * colour, and drawn as few rectangles: marks that touch or overlap along the
   * axis become one (a dense track at thousands of bases a pixel is then a few
   * hundred rectangles, not one per feature). Joining lines first, then thin
   * boxes, then thick ones over them.
   */
  private final class Marks {
    private final Map<List<Integer>, List<double[]>> mByKind = new LinkedHashMap<>();

    void add(int at, int thick, int rgb, double[] span) {
      mByKind.computeIfAbsent(List.of(thick, at, rgb), k -> new ArrayList<>()).add(span);
    }

    void emit(boolean xAxis, int outer, String role) {
      List<List<Integer>> kinds = new ArrayList<>(mByKind.keySet());
      kinds.sort((p, q) -> Integer.compare(p.get(0), q.get(0)));  // stable: colours in the order met
      for (List<Integer> k : kinds) {
        List<double[]> spans = mByKind.get(k);
        spans.sort((p, q) -> Double.compare(p[0], q[0]));
        double from = spans.get(0)[0], to = spans.get(0)[1];
        for (int i = 1; i <= spans.size(); ++i) {
          if (i < spans.size() && spans.get(i)[0] <= to) {
            to = Math.max(to, spans.get(i)[1]);
            continue;
          }
          int thick = k.get(0), at = k.get(1), rgb = k.get(2);
          mFig.rects.add(xAxis ? new Figure.Rect(from, outer + at, to - from, thick, rgb, role, false)
                               : new Figure.Rect(outer + at, from, thick, to - from, rgb, role, false));
          if (i < spans.size()) {
            from = spans.get(i)[0];
            to = spans.get(i)[1];
          }
        }
      }
    }
  }

  /** A name that may be drawn in a track: its span along the axis. */
  private record Candidate(double from, double to, String text) {}

  /**
   * One track as a band beside its axis: its features where their records lie
   * (mirrored in a turned band, clipped to a region, end to end in a grouped
   * band), each at least one pixel; blocks drawn thick in the thick part and
   * thin outside it, joined by a line; names where they fit.
   */
  private void track(Track t, AxisLayout a, boolean xAxis, int outer, int colour, int labelEnd) {
    List<Figure.Rect> rects = mFig.rects;
    if (xAxis) rects.add(new Figure.Rect(mLeft, outer, mPw, TRACK - 1, TRACK_FILL, Figure.TRACK, false));
    else rects.add(new Figure.Rect(outer, mTop, TRACK - 1, mPh, TRACK_FILL, Figure.TRACK, false));
    Map<String, List<Axis.Segment>> byName = segmentsByName(a);
    List<Candidate> names = new ArrayList<>();
    Marks marks = new Marks();
    for (Feature ft : t.features) {
      List<Axis.Segment> segs = byName.get(ft.record);
      if (segs == null) continue;
      int rgb = ft.rgb >= 0 ? ft.rgb : colour;
      boolean hasThick = ft.thickEnd > ft.thickStart;
      for (Axis.Segment s : segs) {
        int[] all = pixels(a, s, ft.start, ft.end);
        if (all == null) continue;
        double[] sp = span(xAxis, all[0], all[1]);
        if (ft.blockStarts.length > 1) marks.add(BOX + BOX_THICK / 2, 1, rgb, sp);
        for (int k = 0; k < ft.blockStarts.length; ++k) {
          long b0 = ft.start + ft.blockStarts[k], b1 = b0 + ft.blockSizes[k];
          if (!hasThick) {
            box(a, s, xAxis, outer, b0, b1, BOX, BOX_THICK, rgb, marks);
            continue;
          }
          long t0 = Math.max(b0, ft.thickStart), t1 = Math.min(b1, ft.thickEnd);
          int thinAt = BOX + (BOX_THICK - BOX_THIN) / 2;
          if (t0 >= t1) {
            box(a, s, xAxis, outer, b0, b1, thinAt, BOX_THIN, rgb, marks);
          } else {
            box(a, s, xAxis, outer, b0, t0, thinAt, BOX_THIN, rgb, marks);
            box(a, s, xAxis, outer, t1, b1, thinAt, BOX_THIN, rgb, marks);
            box(a, s, xAxis, outer, t0, t1, BOX, BOX_THICK, rgb, marks);
          }
        }
        if (!ft.name.isEmpty()) names.add(new Candidate(sp[0], sp[1], ft.name));
      }
    }
    marks.emit(xAxis, outer, Figure.FEATURE);
    // Names that fit over their feature, never over another: the widest features first.
    names.sort((p, q) -> Double.compare(q.to - q.from, p.to - p.from));
    List<double[]> taken = new ArrayList<>();
    for (Candidate c : names) {
      // No glyph of the font is narrower than a quarter of its size: most names
      // of a dense track are left out without measuring them.
      if (c.text.length() * FEATURE_SIZE / 4 + 2 > c.to - c.from) continue;
      String text = clean(c.text);
      double w = FigureFont.width(text, FEATURE_SIZE);
      if (w + 2 > c.to - c.from) continue;
      double from = (c.from + c.to - w) / 2, to = from + w;
      boolean free = true;
      for (double[] u : taken)
        if (from < u[1] + 3 && to > u[0] - 3) free = false;
      if (!free) continue;
      taken.add(new double[] {from, to});
      if (xAxis)
        mFig.texts.add(new Figure.Text(from, outer + NAME_LINE, text, FEATURE_SIZE, Colours.TEXT, false,
            Figure.FEATURE_NAME));
      else
        mFig.texts.add(new Figure.Text(outer + NAME_LINE, to, text, FEATURE_SIZE, Colours.TEXT, true,
            Figure.FEATURE_NAME));
    }
    String label = clean(t.label);
    if (xAxis) {
      label = FigureFont.fit(label, SMALL, Math.max(10, labelEnd - 4 - 24));
      // level with the boxes' upper edge, clear of the first tick label of the other axis
      mFig.texts.add(new Figure.Text(labelEnd - 4 - FigureFont.width(label, SMALL), outer + BOX + 1,
          label, SMALL, Colours.TEXT, false, Figure.TRACK_LABEL));
    } else {
      label = FigureFont.fit(label, SMALL, Math.max(10, labelEnd - 4 - 44));
      mFig.texts.add(new Figure.Text(outer + BOX + 1, labelEnd - 4, label, SMALL, Colours.TEXT, true,
          Figure.TRACK_LABEL));
    }
  }

  private void box(AxisLayout a, Axis.Segment s, boolean xAxis, int outer, long from, long to, int at, int thick,
      int rgb, Marks marks) {
    int[] px = pixels(a, s, from, to);
    if (px != null) marks.add(at, thick, rgb, span(xAxis, px[0], px[1]));
  }

  /** Source names above their bands: lying down where they fit, else upright, else left out. */
  private void sourceNames(AxisLayout source, int edge, double room) {
    double lh = FigureFont.lineHeight(SMALL), asc = FigureFont.ascent(SMALL), desc = FigureFont.descent(SMALL);
    for (AxisLayout.Band s : source.bands) {
      int x0 = mLeft + s.pixelStart * mZoom, band = s.pixels * mZoom;
      String name = label(s);
      double w = FigureFont.width(name, SMALL);
      if (w + 4 <= band) {
        mFig.texts.add(new Figure.Text(x0 + (band - w) / 2, edge - 6, name, SMALL, Colours.TEXT, false, Figure.NAME));
      } else if (lh <= band) {
        mFig.texts.add(new Figure.Text(x0 + (band + asc - desc) / 2, edge - 4, FigureFont.fit(name, SMALL, room - 8),
            SMALL, Colours.TEXT, true, Figure.NAME));
      }
    }
  }

  /** Query names beside their bands, where a band is at least a line of text high. */
  private void queryNames(AxisLayout query, int edge, double room) {
    double lh = FigureFont.lineHeight(SMALL), asc = FigureFont.ascent(SMALL), desc = FigureFont.descent(SMALL);
    for (AxisLayout.Band q : query.bands) {
      int y0 = mTop + q.pixelStart * mZoom, band = q.pixels * mZoom;
      if (lh > band) continue;
      String t = FigureFont.fit(label(q), SMALL, room - 8);
      mFig.texts.add(new Figure.Text(edge - 5 - FigureFont.width(t, SMALL), y0 + (band + asc - desc) / 2, t, SMALL,
          Colours.TEXT, false, Figure.NAME));
    }
  }

  /** Ticks in the coordinates of the one record (or region) of an axis. */
  private void ticks(AxisLayout.Band b, boolean xAxis, int edge) {
    Axis.Segment s = b.segments.get(0);
    int scale = mFig.scale;
    long step = niceStep(s.length);
    int extent = s.pixels * mZoom;
    double asc = FigureFont.ascent(SMALL);
    long first = (s.from + step - 1) / step * step;  // the first round position in the segment
    // On a plot only a few pixels across, labels that would run into the last one drawn are left out.
    double shownFrom = Double.NaN, shownTo = Double.NaN;
    for (long v = first; v <= s.from + s.length; v += step) {
      long off = v - s.from;
      int p = (int) Math.min(extent, off / scale * mZoom);
      if (b.turned) p = extent - p;
      String label = baseLabel(v, step);
      double w = FigureFont.width(label, SMALL);
      // The label's extent along the axis: a source tick's label centred on it, but kept
      // inside the figure (the last tick may sit on the right edge with a label wider
      // than the margin there).
      double from = xAxis ? Math.min(mLeft + p - w / 2, mFig.width - 2 - w) : mTop + p + asc / 2 - 1 - asc;
      double to = xAxis ? from + w : mTop + p + asc / 2 - 1 + FigureFont.descent(SMALL);
      boolean shown = Double.isNaN(shownFrom) || to + 4 <= shownFrom || from >= shownTo + 4;
      if (shown) {
        shownFrom = from;
        shownTo = to;
      }
      if (xAxis) {
        int x = mLeft + p;
        mFig.rects.add(new Figure.Rect(x, edge - 6, 1, 6, Colours.FRAME, Figure.TICK, false));
        if (shown)
          mFig.texts.add(new Figure.Text(from, edge - 9, label, SMALL, Colours.FRAME, false, Figure.TICK_LABEL));
      } else {
        int y = mTop + p;
        mFig.rects.add(new Figure.Rect(edge - 6, y, 6, 1, Colours.FRAME, Figure.TICK, false));
        if (shown)
          mFig.texts.add(new Figure.Text(edge - 9 - w, y + asc / 2 - 1, label, SMALL, Colours.FRAME, false,
              Figure.TICK_LABEL));
      }
    }
  }

  private double legendEntry(int rgb, String text, double x, double y) {
    mFig.rects.add(new Figure.Rect(x, y - 9, 12, 10, rgb, Figure.SWATCH, false));
    mFig.texts.add(new Figure.Text(x + 16, y, text, SMALL, Colours.TEXT, false, Figure.LEGEND));
    return x + 16 + FigureFont.width(text, SMALL) + 18;
  }

  /** An axis of one record or region drawn alone gets ticks in its coordinates instead of a name. */
  private static boolean single(AxisLayout a) {
    return a.bands.size() == 1 && !a.bands.get(0).grouped;
  }

  private static String label(AxisLayout.Band b) { return clean(b.label()); }

  private static String clean(String s) { return FigureFont.clean(s); }

  /** 1, 2 or 5 times a power of ten, giving about five to ten ticks. */
  static long niceStep(long extent) {
    long step = 1;
    while (true) {
      for (long m : new long[] {1, 2, 5}) {
        if (extent / (step * m) <= 8) return step * m;
      }
      step *= 10;
    }
  }

  /** A position in bases as "0", "750 bp", "20 kb", "1.5 Mb"; the unit follows the tick step. */
  static String baseLabel(long v, long step) {
    if (v == 0) return "0";
    if (step >= 100000) return decimal(v / 1e6) + " Mb";
    if (step >= 100) return decimal(v / 1e3) + " kb";
    return v + " bp";
  }

  /** A number with at most two decimals, trailing zeros dropped. */
  static String decimal(double d) {
    String s = String.format(Locale.ROOT, "%.2f", d);
    s = s.replaceAll("0+$", "");
    return s.endsWith(".") ? s.substring(0, s.length() - 1) : s;
  }
}

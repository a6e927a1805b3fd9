package tovrin.render;

import tovrin.plot.Axis;
import tovrin.plot.PlotGrid;
import tovrin.plot.AxisLayout;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.image.BufferedImage;
import java.util.List;

/**
 * Draws a plot grid as an image: forward hits in blue, reverse-complement hits
 * in orange, colour strength by hit count on a log scale. The source runs left
 * to right, the queries top to bottom; records are separated by grey borders
 * and named where the name fits in the record's band (never over another one).
 * An axis of one record gets ticks in that record's coordinates instead.
 */
public final class PlotRenderer {
  public static final int RIGHT = 20, BOTTOM = 40, MARGIN = 10;
  /** Small plots are drawn with square blocks so that the image is at least this big. */
  static final int MIN_SIDE = 600;
  /** Room for names beside the query axis and above the source axis, at most. */
  static final int NAME_ROOM = 170;
  /** Least distance in image pixels between two record borders. */
  static final int MIN_BAND = 4;
  static final Color FORWARD = new Color(0, 80, 200);
  static final Color REVERSE = new Color(230, 90, 0);
  static final Color BORDER = new Color(190, 190, 190);
  static final Font SMALL = new Font(Font.SANS_SERIF, Font.PLAIN, 11);
  static final Font NORMAL = new Font(Font.SANS_SERIF, Font.PLAIN, 13);

  /** What the titles say about the plot. */
  public static final class Labels {
    public String title = "";
    public String xTitle = "";
    public String yTitle = "";
  }

  /** Where the plot area sits in the image. */
  static final class Frame {
    int left, top, zoom, width, height;
  }

  private PlotRenderer() {}

  static int zoom(PlotGrid g) {
    return Math.max(1, MIN_SIDE / Math.max(g.width, g.height));
  }

  public static BufferedImage render(PlotGrid g, AxisLayout source, AxisLayout query, Labels l) {
    List<AxisLayout.Band> queries = query.bands;
    BufferedImage probe = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB);
    Graphics2D pg = probe.createGraphics();
    FontMetrics sm = pg.getFontMetrics(SMALL), nm = pg.getFontMetrics(NORMAL);
    pg.dispose();

    Frame f = new Frame();
    f.zoom = zoom(g);
    int pw = g.width * f.zoom, ph = g.height * f.zoom;
    boolean xTicks = single(source), yTicks = single(query);
    // Beside the query axis: the widest name (or tick label) that can be drawn.
    int yRoom = 0;
    if (yTicks) {
      Axis.Segment q = queries.get(0).segments.get(0);
      yRoom = sm.stringWidth(PlotRenderer.baseLabel(q.from + q.length, niceStep(q.length))) + 10;
    } else {
      for (AxisLayout.Band q : queries)
        if (sm.getHeight() <= q.pixels * f.zoom) yRoom = Math.max(yRoom, sm.stringWidth(q.label()) + 10);
      yRoom = Math.min(NAME_ROOM, yRoom);
    }
    // Above the source axis: one line of names or ticks, or names turned upright
    // where a band is too narrow for its name lying down.
    int xRoom = 18;
    if (!xTicks) {
      for (AxisLayout.Band s : source.bands) {
        int band = s.pixels * f.zoom;
        if (sm.stringWidth(s.label()) + 4 > band && sm.getHeight() <= band)
          xRoom = Math.max(xRoom, Math.min(NAME_ROOM, sm.stringWidth(s.label()) + 10));
      }
    }
    f.left = 24 + yRoom;
    f.top = 44 + xRoom;
    f.width = pw;
    f.height = ph;

    int turned = 0;
    for (AxisLayout.Band q : queries) if (q.turned) ++turned;
    long max = g.maxCount();
    String legendText = "hits per pixel on a log scale, 1 to " + max + (g.cappedCells > 0 ? " or more" : "") + "; " + g.scale + " bases per pixel"
        + (turned > 0 ? "; (-) turned record: mirrored, strands swapped" : "");
    int legendWidth = 16 + sm.stringWidth("forward") + 18 + 16 + sm.stringWidth("reverse complement") + 18
        + sm.stringWidth(legendText);
    int imgW = Math.max(f.left + pw + RIGHT, Math.max(MARGIN + legendWidth, nm.stringWidth(l.title)) + 2 * MARGIN);
    int imgH = f.top + ph + BOTTOM;

    BufferedImage img = new BufferedImage(imgW, imgH, BufferedImage.TYPE_INT_RGB);
    Graphics2D gr = img.createGraphics();
    gr.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    gr.setColor(Color.WHITE);
    gr.fillRect(0, 0, imgW, imgH);

    // Borders first, so that hits are drawn over them.
    gr.setColor(BORDER);
    gr.setStroke(new BasicStroke(1f));
    // Where records are a pixel or two wide, a border at each would grey the plot
    // over: a border is drawn only a few pixels from the one before.
    int last = 0;
    for (AxisLayout.Band s : source.bands) {
      int x = s.pixelStart * f.zoom;
      if (x - last < MIN_BAND) continue;
      gr.drawLine(f.left + x, f.top, f.left + x, f.top + ph);
      last = x;
    }
    last = 0;
    for (AxisLayout.Band q : queries) {
      int y = q.pixelStart * f.zoom;
      if (y - last < MIN_BAND) continue;
      gr.drawLine(f.left, f.top + y, f.left + pw, f.top + y);
      last = y;
    }
    paintHits(img, g, f, max);

    gr.setColor(Color.DARK_GRAY);
    gr.drawRect(f.left - 1, f.top - 1, pw + 1, ph + 1);
    gr.setFont(SMALL);
    if (xTicks) ticks(gr, f, source.bands.get(0).segments.get(0), source.bands.get(0).turned, true, g.scale);
    else sourceNames(gr, f, source, xRoom);
    if (yTicks) ticks(gr, f, queries.get(0).segments.get(0), queries.get(0).turned, false, g.scale);
    else queryNames(gr, f, queries, yRoom);

    gr.setFont(NORMAL);
    gr.setColor(Color.BLACK);
    gr.drawString(l.title, MARGIN, 18);
    String xt = fit(nm, l.xTitle, imgW - 2 * MARGIN);
    int xtx = f.left + (pw - nm.stringWidth(xt)) / 2;
    gr.drawString(xt, Math.max(MARGIN, Math.min(xtx, imgW - MARGIN - nm.stringWidth(xt))), 38);
    AffineTransform saved = gr.getTransform();
    gr.rotate(-Math.PI / 2);
    String yt = fit(nm, l.yTitle, ph + BOTTOM - 8);
    gr.drawString(yt, -Math.min(imgH - 4, f.top + ph / 2 + nm.stringWidth(yt) / 2), 16);
    gr.setTransform(saved);

    gr.setFont(SMALL);
    int ly = f.top + ph + 26, lx = MARGIN;
    lx = legendEntry(gr, sm, FORWARD, "forward", lx, ly);
    lx = legendEntry(gr, sm, REVERSE, "reverse complement", lx, ly);
    gr.setColor(Color.BLACK);
    gr.drawString(legendText, lx, ly);
    gr.dispose();
    return img;
  }

  private static void paintHits(BufferedImage img, PlotGrid g, Frame f, long max) {
    double logMax = Math.log1p(Math.max(1, max));
    int z = f.zoom;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        int i = y * g.width + x;
        long fw = g.forward[i], rv = g.reverse[i];
        if (fw == 0 && rv == 0) continue;
        int rgb = colour(fw, rv, logMax);
        for (int dy = 0; dy < z; ++dy)
          for (int dx = 0; dx < z; ++dx) img.setRGB(f.left + x * z + dx, f.top + y * z + dy, rgb);
        // At one image pixel per cell a lone hit would hardly show: it also
        // colours its empty right, lower and lower-right neighbours.
        if (z == 1) {
          for (int d = 1; d <= 3; ++d) {
            int nx = x + (d & 1), ny = y + (d >> 1);
            if (nx < g.width && ny < g.height && g.forward[ny * g.width + nx] == 0 && g.reverse[ny * g.width + nx] == 0)
              img.setRGB(f.left + nx, f.top + ny, rgb);
          }
        }
      }
    }
  }

  /** Source names above their bands: lying down where they fit, else upright, else left out. */
  private static void sourceNames(Graphics2D gr, Frame f, AxisLayout source, int room) {
    FontMetrics fm = gr.getFontMetrics();
    gr.setColor(Color.BLACK);
    for (AxisLayout.Band s : source.bands) {
      int x0 = f.left + s.pixelStart * f.zoom, band = s.pixels * f.zoom;
      String name = s.label();
      if (fm.stringWidth(name) + 4 <= band) {
        gr.drawString(name, x0 + (band - fm.stringWidth(name)) / 2, f.top - 6);
      } else if (fm.getHeight() <= band) {
        String t = fit(fm, name, room - 8);
        AffineTransform saved = gr.getTransform();
        gr.translate(x0 + (band + fm.getAscent() - fm.getDescent()) / 2, f.top - 4);
        gr.rotate(-Math.PI / 2);
        gr.drawString(t, 0, 0);
        gr.setTransform(saved);
      }
    }
  }

  /** Query names beside their bands, where a band is at least a line of text high. */
  private static void queryNames(Graphics2D gr, Frame f, List<AxisLayout.Band> queries, int room) {
    FontMetrics fm = gr.getFontMetrics();
    gr.setColor(Color.BLACK);
    for (AxisLayout.Band q : queries) {
      int y0 = f.top + q.pixelStart * f.zoom, band = q.pixels * f.zoom;
      if (fm.getHeight() > band) continue;
      String t = fit(fm, q.label(), room - 8);
      gr.drawString(t, f.left - 5 - fm.stringWidth(t), y0 + (band + fm.getAscent() - fm.getDescent()) / 2);
    }
  }

  /** Ticks in the coordinates of the one record (or region) of an axis. */
  private static void ticks(Graphics2D gr, Frame f, Axis.Segment s, boolean turned, boolean xAxis, int scale) {
    FontMetrics fm = gr.getFontMetrics();
    gr.setColor(Color.DARK_GRAY);
    long step = niceStep(s.length);
    int extent = s.pixels * f.zoom;
    long first = (s.from + step - 1) / step * step;  // the first round position in the segment
    for (long v = first; v <= s.from + s.length; v += step) {
      long off = v - s.from;
      int p = (int) Math.min(extent, off / scale * f.zoom);
      if (turned) p = extent - p;
      String label = baseLabel(v, step);
      if (xAxis) {
        int x = f.left + p;
        gr.drawLine(x, f.top - 6, x, f.top - 1);
        gr.drawString(label, x - fm.stringWidth(label) / 2, f.top - 9);
      } else {
        int y = f.top + p;
        gr.drawLine(f.left - 6, y, f.left - 1, y);
        gr.drawString(label, f.left - 9 - fm.stringWidth(label), y + fm.getAscent() / 2 - 1);
      }
    }
  }

  /** An axis of one record or region drawn alone gets ticks in its coordinates instead of a name. */
  private static boolean single(AxisLayout a) {
    return a.bands.size() == 1 && !a.bands.get(0).grouped;
  }

  private static int legendEntry(Graphics2D gr, FontMetrics fm, Color c, String text, int x, int y) {
    gr.setColor(c);
    gr.fillRect(x, y - 9, 12, 10);
    gr.setColor(Color.BLACK);
    gr.drawString(text, x + 16, y);
    return x + 16 + fm.stringWidth(text) + 18;
  }

  /** White blended toward the hit colour; strength grows with log(1 + hits). */
  static int colour(long f, long r, double logMax) {
    long n = f + r;
    double t = 0.3 + 0.7 * Math.log1p(n) / logMax;
    if (t > 1) t = 1;
    double wf = (double) f / n, wr = (double) r / n;
    double cr = wf * FORWARD.getRed() + wr * REVERSE.getRed();
    double cg = wf * FORWARD.getGreen() + wr * REVERSE.getGreen();
    double cb = wf * FORWARD.getBlue() + wr * REVERSE.getBlue();
    int red = (int) Math.round(255 * (1 - t) + cr * t);
    int green = (int) Math.round(255 * (1 - t) + cg * t);
    int blue = (int) Math.round(255 * (1 - t) + cb * t);
    return (red << 16) | (green << 8) | blue;
  }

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
    if (step >= 100000) return trim(v / 1e6) + " Mb";
    if (step >= 100) return trim(v / 1e3) + " kb";
    return v + " bp";
  }

  private static String trim(double d) {
    String s = String.format(java.util.Locale.ROOT, "%.2f", d);
    s = s.replaceAll("0+$", "");
    return s.endsWith(".") ? s.substring(0, s.length() - 1) : s;
  }

  /** The text, shortened with an ellipsis to fit the width. */
  static String fit(FontMetrics fm, String s, int width) {
    if (fm.stringWidth(s) <= width) return s;
    while (s.length() > 1 && fm.stringWidth(s + "...") > width) s = s.substring(0, s.length() - 1);
    return s + "...";
  }
}

package tovrin.render;

import java.awt.image.BufferedImage;
import java.io.BufferedWriter;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * A figure as SVG, written directly: rectangles and real text (selectable,
 * editable) in "DejaVu Sans" with a generic fallback, and the matrix as one
 * embedded PNG (lossless) of one pixel per cell, scaled without smoothing.
 */
public final class SvgCanvas implements Canvas {
  private final Writer mOut;

  public SvgCanvas(OutputStream out) {
    mOut = new BufferedWriter(new OutputStreamWriter(out, StandardCharsets.UTF_8), 1 << 16);
  }

  @Override
  public void begin(int width, int height) throws IOException {
    mOut.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    mOut.write("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\""
        + " width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\""
        + " font-family=\"'" + FigureFont.FAMILY + "', sans-serif\" xml:space=\"preserve\" style=\"white-space:pre\""
        + " shape-rendering=\"crispEdges\">\n");
    mOut.write("<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n");
  }

  @Override
  public void rect(double x, double y, double w, double h, int rgb) throws IOException {
    mOut.write("<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h)
        + "\" fill=\"" + hex(rgb) + "\"/>\n");
  }

  @Override
  public void text(double x, double y, String text, double size, int rgb, boolean upright) throws IOException {
    String at = upright ? "transform=\"translate(" + num(x) + " " + num(y) + ") rotate(-90)\""
                        : "x=\"" + num(x) + "\" y=\"" + num(y) + "\"";
    mOut.write("<text " + at + " font-size=\"" + num(size) + "\" fill=\"" + hex(rgb) + "\">" + escape(text)
        + "</text>\n");
  }

  @Override
  public void image(int x, int y, int columns, int rows, int zoom, int[] argb) throws IOException {
    mOut.write("<image x=\"" + x + "\" y=\"" + y + "\" width=\"" + columns * zoom + "\" height=\"" + rows * zoom
        + "\" preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\""
        + " style=\"image-rendering:crisp-edges;image-rendering:pixelated\" xlink:href=\"data:image/png;base64,");
    mOut.write(Base64.getEncoder().encodeToString(png(columns, rows, argb)));
    mOut.write("\"/>\n");
  }

  @Override
  public void end() throws IOException {
    mOut.write("</svg>\n");
    mOut.flush();
  }

  /** The matrix as a PNG of one pixel per cell, empty cells transparent. */
  static byte[] png(int columns, int rows, int[] argb) throws IOException {
    BufferedImage img = new BufferedImage(columns, rows, BufferedImage.TYPE_INT_ARGB);
    img.setRGB(0, 0, columns, rows, argb, 0, columns);
    ByteArrayOutputStream b = new ByteArrayOutputStream();
    if (!ImageIO.write(img, "png", b)) throw new IOException("no PNG writer available");
    return b.toByteArray();
  }

  static String hex(int rgb) { return String.format(Locale.ROOT, "#%06x", rgb & 0xffffff); }

  /** A coordinate with at most two decimals. */
  static String num(double v) {
    if (v == Math.rint(v) && Math.abs(v) < 1e15) return Long.toString((long) v);
    return FigureLayout.decimal(v);
  }

  static String escape(String s) {
    StringBuilder b = new StringBuilder(s.length() + 8);
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      switch (c) {
        case '<': b.append("&lt;"); break;
        case '>': b.append("&gt;"); break;
        case '&': b.append("&amp;"); break;
        case '"': b.append("&quot;"); break;
        default: b.append(c);
      }
    }
    return b.toString();
  }
}

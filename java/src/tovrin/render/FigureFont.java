package tovrin.render;

import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.font.FontRenderContext;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.Map;

/**
 * The one font of every figure, DejaVu Sans (Debian's fonts-dejavu-core), read
 * from its file so that the PNG's text and the layout's widths come from the
 * same glyphs the PDF embeds and the SVG names. Widths are measured with
 * fractional advances, as SVG and PDF viewers place glyphs. Without the file,
 * the JVM's own sans serif stands in (the PDF then cannot be made).
 */
public final class FigureFont {
  public static final String FAMILY = "DejaVu Sans";
  public static final Path FILE = Paths.get("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  public static final String PACKAGE = "fonts-dejavu-core";
  static final FontRenderContext FRC = new FontRenderContext(null, true, true);

  private static Font sBase;
  private static boolean sFromFile;
  private static final Map<Double, Font> sSized = new HashMap<>();

  private FigureFont() {}

  private static synchronized Font base() {
    if (sBase == null) {
      try {
        sBase = Font.createFont(Font.TRUETYPE_FONT, FILE.toFile());
        sFromFile = true;
      } catch (IOException | FontFormatException | RuntimeException ex) {
        sBase = new Font(Font.SANS_SERIF, Font.PLAIN, 1);
      }
    }
    return sBase;
  }

  /** Whether DejaVu Sans was read from its file. */
  public static boolean fromFile() {
    base();
    return sFromFile && Files.isRegularFile(FILE);
  }

  /** The font at a size in pixels. */
  public static synchronized Font at(double size) {
    return sSized.computeIfAbsent(size, s -> base().deriveFont(s.floatValue()));
  }

  public static double width(String text, double size) {
    return text.isEmpty() ? 0 : at(size).getStringBounds(text, FRC).getWidth();
  }

  public static double ascent(double size) { return at(size).getLineMetrics("Xg", FRC).getAscent(); }

  public static double descent(double size) { return at(size).getLineMetrics("Xg", FRC).getDescent(); }

  /** Height of a line of text. */
  public static double lineHeight(double size) {
    java.awt.font.LineMetrics m = at(size).getLineMetrics("Xg", FRC);
    return m.getAscent() + m.getDescent() + m.getLeading();
  }

  /**
   * The text with every character the font cannot show, and every control
   * character (not allowed in SVG), replaced by '?', so that all formats show
   * the same text.
   */
  public static String clean(String s) {
    Font f = base();
    StringBuilder b = null;
    for (int i = 0; i < s.length();) {
      int cp = s.codePointAt(i);
      int n = Character.charCount(cp);
      boolean ok = cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0) && f.canDisplay(cp);
      if (!ok && b == null) b = new StringBuilder(s.substring(0, i));
      if (b != null) {
        if (ok) b.appendCodePoint(cp);
        else b.append('?');
      }
      i += n;
    }
    return b == null ? s : b.toString();
  }

  /** The text, shortened with an ellipsis to fit the width. */
  public static String fit(String s, double size, double width) {
    if (width(s, size) <= width) return s;
    while (s.length() > 1 && width(s + "...", size) > width) s = s.substring(0, s.length() - 1);
    return s + "...";
  }
}

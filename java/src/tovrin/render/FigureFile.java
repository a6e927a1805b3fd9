package tovrin.render;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.reflect.InvocationTargetException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * Writes a figure in the format its file name ends with: .png, .svg or .pdf.
 * The PDF is made with PDFBox, found at run time, so that PNG and SVG need
 * nothing beyond the JDK. All three are written here, in one place.
 */
public final class FigureFile {
  public enum Format { PNG, SVG, PDF }

  /** What the command says of a picture name with another ending. */
  public static final String FORMATS = "the picture must end in .png, .svg or .pdf";
  public static final String PDF_PACKAGE = "libpdfbox2-java";
  static final String PDF_CANVAS = "tovrin.render.PdfCanvas";

  private FigureFile() {}

  /** The format of a picture's file name (case ignored), or null for another ending. */
  public static Format formatOf(String fileName) {
    String n = fileName.toLowerCase(Locale.ROOT);
    if (n.endsWith(".png")) return Format.PNG;
    if (n.endsWith(".svg")) return Format.SVG;
    if (n.endsWith(".pdf")) return Format.PDF;
    return null;
  }

  /**
   * Why a PDF cannot be made here, or null when it can: PDFBox and the font
   * file must both be found (checked before any work).
   */
  public static String pdfMissing() {
    try {
      Class.forName("org.apache.pdfbox.pdmodel.PDDocument", false, FigureFile.class.getClassLoader());
      Class.forName(PDF_CANVAS, false, FigureFile.class.getClassLoader());
    } catch (ClassNotFoundException | LinkageError ex) {
      return "writing PDF needs PDFBox (Debian package " + PDF_PACKAGE + "); write .png or .svg instead";
    }
    if (!FigureFont.fromFile())
      return "writing PDF needs the font " + FigureFont.FILE + " (Debian package " + FigureFont.PACKAGE + ")";
    return null;
  }

  /**
   * The figure drawn in a format, as the file's bytes: made in memory, so that
   * an output is opened only once its whole contents are ready.
   */
  public static byte[] bytes(Figure f, Format format, String title) throws IOException {
    ByteArrayOutputStream out = new ByteArrayOutputStream(1 << 16);
    if (format == Format.PNG) {
      ImageCanvas c = new ImageCanvas();
      FigureRenderer.draw(f, c);
      ImageIO.setUseCache(false);
      if (!ImageIO.write(c.image(), "png", out)) throw new IOException("no PNG writer available");
    } else {
      FigureRenderer.draw(f, format == Format.SVG ? new SvgCanvas(out) : pdfCanvas(out, title));
    }
    return out.toByteArray();
  }

  /** Writes the figure to a file (for tools and tests; the command writes through its outputs). */
  public static void write(Figure f, Format format, String title, Path path) throws IOException {
    Files.write(path, bytes(f, format, title));
  }

  private static Canvas pdfCanvas(OutputStream out, String title) throws IOException {
    try {
      return (Canvas) Class.forName(PDF_CANVAS).getConstructor(OutputStream.class, String.class).newInstance(out, title);
    } catch (InvocationTargetException ex) {
      throw new IOException(ex.getCause());
    } catch (ReflectiveOperationException | LinkageError ex) {
      throw new IOException("PDFBox cannot be loaded (" + ex + ")");
    }
  }
}

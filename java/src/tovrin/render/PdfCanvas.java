package tovrin.render;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.OutputStream;
import org.apache.pdfbox.cos.COSArray;
import org.apache.pdfbox.cos.COSInteger;
import org.apache.pdfbox.cos.COSName;
import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.PDPage;
import org.apache.pdfbox.pdmodel.PDPageContentStream;
import org.apache.pdfbox.pdmodel.common.PDRectangle;
import org.apache.pdfbox.pdmodel.font.PDType0Font;
import org.apache.pdfbox.pdmodel.graphics.image.LosslessFactory;
import org.apache.pdfbox.pdmodel.graphics.image.PDImageXObject;
import org.apache.pdfbox.util.Matrix;

/**
 * A figure as a one-page PDF, through PDFBox (Debian's libpdfbox2-java): real
 * text in DejaVu Sans, embedded as a subset with its Unicode map so that it can
 * be selected and searched; the matrix as one Flate-compressed image of one
 * pixel per cell with /Interpolate false, its empty cells masked out by colour. A figure
 * pixel is 0.75 pt (96 to the inch), so the page prints as large as the PNG shows
 * on a screen. Loaded by name (FigureFile), so that the command runs without
 * PDFBox for the other formats.
 */
public final class PdfCanvas implements Canvas {
  static final float POINTS_PER_PIXEL = 0.75f;

  static {
    // PDFBox's warnings would reach the console; the command has one line to say.
    if (System.getProperty("org.apache.commons.logging.Log") == null)
      System.setProperty("org.apache.commons.logging.Log", "org.apache.commons.logging.impl.NoOpLog");
  }

  private final OutputStream mOut;
  private final String mTitle;
  private PDDocument mDoc;
  private PDPageContentStream mCs;
  private PDType0Font mFont;

  public PdfCanvas(OutputStream out, String title) {
    mOut = out;
    mTitle = title;
  }

  @Override
  public void begin(int width, int height) throws IOException {
    mDoc = new PDDocument();
    PDPage page = new PDPage(new PDRectangle(width * POINTS_PER_PIXEL, height * POINTS_PER_PIXEL));
    mDoc.addPage(page);
    mDoc.getDocumentInformation().setTitle(mTitle);
    mDoc.getDocumentInformation().setCreator("libTovrin dotplot");
    mFont = PDType0Font.load(mDoc, FigureFont.FILE.toFile());
    mCs = new PDPageContentStream(mDoc, page);
    // Figure pixels, y down.
    mCs.transform(new Matrix(POINTS_PER_PIXEL, 0, 0, -POINTS_PER_PIXEL, 0, height * POINTS_PER_PIXEL));
    colour(0xffffff);
    mCs.addRect(0, 0, width, height);
    mCs.fill();
  }

  private void colour(int rgb) throws IOException {
    mCs.setNonStrokingColor((rgb >> 16 & 0xff) / 255f, (rgb >> 8 & 0xff) / 255f, (rgb & 0xff) / 255f);
  }

  @Override
  public void rect(double x, double y, double w, double h, int rgb) throws IOException {
    colour(rgb);
    mCs.addRect((float) x, (float) y, (float) w, (float) h);
    mCs.fill();
  }

  @Override
  public void text(double x, double y, String text, double size, int rgb, boolean upright) throws IOException {
    colour(rgb);
    mCs.beginText();
    mCs.setFont(mFont, (float) size);
    // Text space has y up: flip it back, or turn it to read upward.
    mCs.setTextMatrix(upright ? new Matrix(0, -1, -1, 0, (float) x, (float) y)
                              : new Matrix(1, 0, 0, -1, (float) x, (float) y));
    try {
      mCs.showText(text);
    } catch (IllegalArgumentException ex) {
      mCs.showText(text.replaceAll("[^\\x20-\\x7e]", "?"));  // a glyph the subset cannot encode
    }
    mCs.endText();
  }

  @Override
  public void image(int x, int y, int columns, int rows, int zoom, int[] argb) throws IOException {
    // Empty cells white and masked out by that colour (a colour-key mask, hard
    // edged, where a soft mask would be blended): no cell with hits is white.
    BufferedImage img = new BufferedImage(columns, rows, BufferedImage.TYPE_INT_RGB);
    int[] rgb = new int[argb.length];
    for (int i = 0; i < argb.length; ++i) rgb[i] = argb[i] >>> 24 == 0 ? 0xffffff : argb[i];
    img.setRGB(0, 0, columns, rows, rgb, 0, columns);
    PDImageXObject pdImage = LosslessFactory.createFromImage(mDoc, img);
    pdImage.getCOSObject().setBoolean(COSName.INTERPOLATE, false);
    COSArray key = new COSArray();
    for (int i = 0; i < 6; ++i) key.add(COSInteger.get(255));
    pdImage.getCOSObject().setItem(COSName.MASK, key);
    float w = columns * zoom, h = rows * zoom;
    // The image's first row at the top: the unit square mapped with y flipped back.
    mCs.drawImage(pdImage, new Matrix(w, 0, 0, -h, x, y + h));
  }

  @Override
  public void end() throws IOException {
    mCs.close();
    mDoc.save(mOut);
    mDoc.close();
    mOut.flush();
  }
}

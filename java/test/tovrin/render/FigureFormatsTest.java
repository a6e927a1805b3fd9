package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import javax.xml.parsers.DocumentBuilderFactory;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * One figure written as PNG, SVG and PDF: the SVG is XML with the names as
 * text and the PNG's matrix embedded pixel for pixel; poppler's tools read the
 * PDF, find the names in its text, take out the same matrix and render the
 * page as the PNG draws it. At one image pixel per cell and at a zoom of 2.
 */
class FigureFormatsTest {
  @TempDir Path dir;

  static final List<String> NAMES = List.of("s1", "s2", "q1", "q2 (-)", "geneA", "longgene", "genes.bed",
      "query genes.bed", "fixture");

  @Test
  void svgAndPdfHoldTheNamesAndThePngsMatrix() throws Exception {
    FigureFixture fx = new FigureFixture(dir);
    for (int scale : new int[] {10, 20}) {
      Figure f = FigureFixture.figure(fx, List.of(), scale, true, new long[] {100, 300});
      assertEquals(scale == 10 ? 1 : 2, f.matrix.zoom);
      Path png = dir.resolve("f.png"), svg = dir.resolve("f.svg"), pdf = dir.resolve("f.pdf");
      FigureFile.write(f, FigureFile.Format.PNG, "fixture", png);
      FigureFile.write(f, FigureFile.Format.SVG, "fixture", svg);
      BufferedImage image = ImageIO.read(png.toFile());
      assertEquals(f.width, image.getWidth());
      assertEquals(f.height, image.getHeight());
      checkSvg(f, image, svg, "scale " + scale);
      if (FigureFile.pdfMissing() == null && onPath("pdftotext")) {
        FigureFile.write(f, FigureFile.Format.PDF, "fixture", pdf);
        checkPdf(f, image, pdf, "scale " + scale);
      }
    }
    assumeTrue(FigureFile.pdfMissing() == null, FigureFile.pdfMissing());
    assumeTrue(onPath("pdftotext"), "poppler-utils not installed");
  }

  void checkSvg(Figure f, BufferedImage png, Path svg, String what) throws Exception {
    DocumentBuilderFactory dbf = DocumentBuilderFactory.newInstance();
    dbf.setNamespaceAware(true);
    Document doc = dbf.newDocumentBuilder().parse(svg.toFile());
    Element root = doc.getDocumentElement();
    assertEquals("svg", root.getLocalName());
    assertEquals("" + f.width, root.getAttribute("width"));
    assertTrue(root.getAttribute("font-family").startsWith("'DejaVu Sans'"), root.getAttribute("font-family"));
    List<String> texts = new ArrayList<>();
    NodeList nl = doc.getElementsByTagNameNS("*", "text");
    for (int i = 0; i < nl.getLength(); ++i) texts.add(nl.item(i).getTextContent());
    for (String n : NAMES) assertTrue(texts.contains(n), what + ": no text '" + n + "' in " + texts);
    NodeList images = doc.getElementsByTagNameNS("*", "image");
    assertEquals(1, images.getLength());
    Element img = (Element) images.item(0);
    assertTrue(img.getAttribute("style").contains("image-rendering:pixelated"));
    assertEquals("" + f.matrix.x, img.getAttribute("x"));
    assertEquals("" + f.matrix.columns * f.matrix.zoom, img.getAttribute("width"));
    String href = img.getAttributeNS("http://www.w3.org/1999/xlink", "href");
    assertTrue(href.startsWith("data:image/png;base64,"));
    BufferedImage matrix = FigureFixture.decode(Base64.getDecoder().decode(href.substring(href.indexOf(',') + 1)));
    FigureFixture.assertSameMatrix(f, png, matrix, what + " SVG");
  }

  void checkPdf(Figure f, BufferedImage png, Path pdf, String what) throws Exception {
    String info = run("pdfinfo", pdf.toString());
    assertTrue(info.matches("(?s).*\\bPages: +1\n.*"), info);
    assertTrue(info.matches("(?s).*\\bTitle: +fixture\n.*"), info);
    String raw = new String(Files.readAllBytes(pdf), StandardCharsets.ISO_8859_1);
    assertTrue(raw.contains("/Interpolate false"), "the matrix is drawn without smoothing");
    assertTrue(raw.contains("/FontFile2"), "the font is embedded");
    List<String> words = List.of(run("pdftotext", "-raw", pdf.toString(), "-").split("\\s+"));
    for (String n : NAMES)
      for (String w : n.split(" ")) assertTrue(words.contains(w), what + ": no '" + w + "' in the PDF's text " + words);

    // The image as stored (Flate), its empty cells white and masked out by that colour.
    assertTrue(raw.contains("/Mask [255 255 255 255 255 255]"), "empty cells masked out");
    run("pdfimages", "-png", pdf.toString(), dir.resolve("img").toString());
    BufferedImage rgb = ImageIO.read(dir.resolve("img-000.png").toFile());
    BufferedImage matrix = new BufferedImage(rgb.getWidth(), rgb.getHeight(), BufferedImage.TYPE_INT_ARGB);
    for (int y = 0; y < rgb.getHeight(); ++y)
      for (int x = 0; x < rgb.getWidth(); ++x) {
        int p = rgb.getRGB(x, y) & 0xffffff;
        matrix.setRGB(x, y, p == 0xffffff ? 0 : 0xff000000 | p);
      }
    FigureFixture.assertSameMatrix(f, png, matrix, what + " PDF");

    // Rendered at 96 dpi a figure pixel is a pixel: the page is the PNG's size
    // and its matrix the PNG's, pixel for pixel.
    run("pdftoppm", "-r", "96", "-png", "-singlefile", pdf.toString(), dir.resolve("page").toString());
    BufferedImage page = ImageIO.read(dir.resolve("page.png").toFile());
    assertEquals(png.getWidth(), page.getWidth(), what);
    assertEquals(png.getHeight(), page.getHeight(), what);
    Figure.Matrix m = f.matrix;
    // poppler draws the image with its edges blended a little into the
    // neighbouring pixels, so each pixel is compared as blank or inked (band
    // borders under the matrix left aside: they are lines, drawn smoothed), and
    // its scaler rounds some pixels onto a neighbour (more when it scales the
    // image up): at most one in 200 may differ, where an image a pixel out of
    // place differs in thousands. The cells themselves are checked exactly above.
    int differ = 0, all = 0;
    for (int y = m.y; y < m.y + m.rows * m.zoom; ++y)
      for (int x = m.x; x < m.x + m.columns * m.zoom; ++x, ++all)
        if ((png.getRGB(x, y) & 0xffffff) != Colours.BORDER && inked(page.getRGB(x, y)) != inked(png.getRGB(x, y)))
          ++differ;
    assertTrue(differ <= all / 200, what + ": the rendered PDF differs from the PNG in " + differ + " of " + all
        + " matrix pixels");
  }

  /** Far from white: a cell with hits is at least 0.3 of the way to its colour. */
  static boolean inked(int rgb) {
    return 3 * 255 - (rgb >> 16 & 0xff) - (rgb >> 8 & 0xff) - (rgb & 0xff) > 64;
  }

  static boolean onPath(String tool) {
    for (String d : System.getenv().getOrDefault("PATH", "/usr/bin").split(File.pathSeparator))
      if (Files.isExecutable(Path.of(d, tool))) return true;
    return false;
  }

  /** Runs a tool; its standard output, failing on a non-zero status. */
  static String run(String... cmd) throws IOException, InterruptedException {
    Process p = new ProcessBuilder(cmd).redirectErrorStream(true).start();
    String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals(0, p.exitValue(), String.join(" ", cmd) + ": " + out);
    return out;
  }
}

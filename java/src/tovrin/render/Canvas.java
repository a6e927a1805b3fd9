package tovrin.render;

import java.io.IOException;

/**
 * What FigureRenderer draws a figure with: one implementation per format
 * (ImageCanvas for PNG, SvgCanvas, the PDF canvas). Coordinates are figure
 * pixels, y down; every call paints over what is already there.
 */
public interface Canvas {
  /** Starts a picture of width x height pixels on white. */
  void begin(int width, int height) throws IOException;

  void rect(double x, double y, double w, double h, int rgb) throws IOException;

  /** One line of DejaVu Sans at size pixels, from x on the baseline y; upright text reads upward. */
  void text(double x, double y, String text, double size, int rgb, boolean upright) throws IOException;

  /**
   * An image of columns x rows pixels (0xAARRGGBB, alpha 0 or 255) drawn at
   * (x, y) with each pixel zoom x zoom figure pixels, never smoothed.
   */
  void image(int x, int y, int columns, int rows, int zoom, int[] argb) throws IOException;

  /** Finishes the picture and writes it out. */
  void end() throws IOException;
}

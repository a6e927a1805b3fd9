package tovrin.render;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;

/**
 * A figure drawn into an image (the PNG): rectangles on whole pixels, the
 * matrix set pixel by pixel, text anti-aliased in DejaVu Sans with the
 * fractional advances the layout measured.
 */
public final class ImageCanvas implements Canvas {
  private BufferedImage mImage;
  private Graphics2D mG;

  @Override
  public void begin(int width, int height) {
    mImage = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    mG = mImage.createGraphics();
    mG.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    mG.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_ON);
    mG.setColor(Color.WHITE);
    mG.fillRect(0, 0, width, height);
  }

  @Override
  public void rect(double x, double y, double w, double h, int rgb) {
    mG.setColor(new Color(rgb));
    // Rectangles sit on whole pixels in every layout; rounding keeps them there.
    int x0 = (int) Math.round(x), y0 = (int) Math.round(y);
    mG.fill(new Rectangle2D.Double(x0, y0, Math.round(x + w) - x0, Math.round(y + h) - y0));
  }

  @Override
  public void text(double x, double y, String text, double size, int rgb, boolean upright) {
    mG.setColor(new Color(rgb));
    mG.setFont(FigureFont.at(size));
    if (!upright) {
      mG.drawString(text, (float) x, (float) y);
      return;
    }
    AffineTransform saved = mG.getTransform();
    mG.translate(x, y);
    mG.rotate(-Math.PI / 2);
    mG.drawString(text, 0f, 0f);
    mG.setTransform(saved);
  }

  @Override
  public void image(int x, int y, int columns, int rows, int zoom, int[] argb) {
    int w = mImage.getWidth(), h = mImage.getHeight();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        int p = argb[r * columns + c];
        if (p >>> 24 == 0) continue;
        for (int dy = 0; dy < zoom; ++dy)
          for (int dx = 0; dx < zoom; ++dx) {
            int px = x + c * zoom + dx, py = y + r * zoom + dy;
            if (px < w && py < h) mImage.setRGB(px, py, p & 0xffffff);
          }
      }
  }

  @Override
  public void end() { mG.dispose(); }

  /** The picture drawn. */
  public BufferedImage image() { return mImage; }
}

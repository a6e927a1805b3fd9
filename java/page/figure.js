// Draws a figure (the JSON of tovrin.render.FigureJson) onto a 2D canvas
// context exactly as tovrin.render.FigureRenderer draws it into the PNG: the
// rectangles marked under, the matrix (each cell zoom x zoom pixels, never
// smoothed, empty cells transparent), the other rectangles, then the texts
// (baseline start at x, y; upright texts turned a quarter to the left, reading
// upward). Rectangles are rounded to whole pixels as the PNG rounds them.

/** The font family the figures are drawn in; the page loads it before drawing. */
export const FONT_FAMILY = 'DejaVu Sans';

/**
 * Draws fig. matrixImage is a canvas (or bitmap) of one pixel per cell of the
 * window of the matrix that the figure shows; fig.matrix gives where and how
 * large. family: the CSS font family list to draw the texts with.
 */
export function drawFigure(ctx, fig, matrixImage, family) {
  ctx.save();
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, fig.width, fig.height);
  for (const r of fig.rects) if (r.under) rect(ctx, r);
  const m = fig.matrix;
  if (matrixImage && m.columns > 0 && m.rows > 0) {
    ctx.imageSmoothingEnabled = false;
    // The PNG clips the matrix to the picture; so does the canvas.
    ctx.drawImage(matrixImage, m.x, m.y, m.columns * m.zoom, m.rows * m.zoom);
  }
  for (const r of fig.rects) if (!r.under) rect(ctx, r);
  ctx.textBaseline = 'alphabetic';
  ctx.textAlign = 'left';
  // Java lays text out glyph by glyph, without kerning or ligatures: so does the page.
  ctx.fontKerning = 'none';
  ctx.textRendering = 'optimizeSpeed';
  for (const t of fig.texts) {
    if (!t.text) continue;
    ctx.fillStyle = t.fill;
    ctx.font = t.size + 'px ' + family;
    if (!t.upright) {
      ctx.fillText(t.text, t.x, t.y);
      continue;
    }
    ctx.save();
    ctx.translate(t.x, t.y);
    ctx.rotate(-Math.PI / 2);
    ctx.fillText(t.text, 0, 0);
    ctx.restore();
  }
  ctx.restore();
}

// Rectangles sit on whole pixels in every layout; rounding as the PNG does keeps them there.
function rect(ctx, r) {
  const x0 = Math.round(r.x), y0 = Math.round(r.y);
  const w = Math.round(r.x + r.w) - x0, h = Math.round(r.y + r.h) - y0;
  if (w <= 0 || h <= 0) return;
  ctx.fillStyle = r.fill;
  ctx.fillRect(x0, y0, w, h);
}

/** A canvas of one pixel per cell from colours of 0xRRGGBB | 0xff000000 (0: transparent). */
export function matrixCanvas(doc, rgb, columns, rows) {
  const c = doc.createElement('canvas');
  c.width = Math.max(1, columns);
  c.height = Math.max(1, rows);
  if (columns === 0 || rows === 0) return c;
  const img = c.getContext('2d').createImageData(columns, rows);
  const px = img.data;
  for (let i = 0, o = 0; i < rgb.length; ++i, o += 4) {
    const v = rgb[i];
    if (v === 0) continue;
    px[o] = (v >> 16) & 0xff;
    px[o + 1] = (v >> 8) & 0xff;
    px[o + 2] = v & 0xff;
    px[o + 3] = 255;
  }
  c.getContext('2d').putImageData(img, 0, 0);
  return c;
}

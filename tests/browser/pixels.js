// Compares the figure a page shows with the command's PNG of the same plot,
// inside the page (the browser decodes both pictures): every pixel outside
// the texts must be equal; each text must have the same ink in the same place
// (its darkness summed over its box, and the centre of that darkness), since
// the browser and Java anti-alias glyph edges differently.

/** Runs in the page: a and b are base64 PNGs; boxes come from the figure shown. */
async function comparePictures([a, b, pad]) {
  const load = async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return g.getImageData(0, 0, img.width, img.height);
  };
  const A = await load(a), B = await load(b);
  if (A.width !== B.width || A.height !== B.height) return { size: [A.width, A.height, B.width, B.height] };
  const fig = window.tovrinViewer.figure();
  const measure = document.createElement('canvas').getContext('2d');
  const boxes = fig.texts.filter((t) => t.text).map((t) => {
    measure.font = t.size + 'px ' + window.tovrinViewer.family();
    const w = measure.measureText(t.text).width;
    const asc = t.size * 1.0, desc = t.size * 0.3;
    const box = t.upright
      ? [t.x - asc - pad, t.y - w - pad, t.x + desc + pad, t.y + pad]
      : [t.x - pad, t.y - asc - pad, t.x + w + pad, t.y + desc + pad];
    return { text: t.text, box: box.map(Math.round) };
  });
  const W = A.width;
  const inText = new Uint8Array(W * A.height);
  for (const { box } of boxes)
    for (let y = Math.max(0, box[1]); y < Math.min(A.height, box[3]); ++y)
      for (let x = Math.max(0, box[0]); x < Math.min(W, box[2]); ++x) inText[y * W + x] = 1;
  let outside = 0, first = null, insideDiffering = 0;
  for (let p = 0, i = 0; p < W * A.height; ++p, i += 4) {
    const same = A.data[i] === B.data[i] && A.data[i + 1] === B.data[i + 1] && A.data[i + 2] === B.data[i + 2];
    if (same) continue;
    if (inText[p]) ++insideDiffering;
    else {
      ++outside;
      if (!first) first = [p % W, Math.floor(p / W), [...A.data.slice(i, i + 3)], [...B.data.slice(i, i + 3)]];
    }
  }
  // Each text's ink (darkness, 0..1 a pixel) and its centre, in both pictures.
  const ink = (D, [x0, y0, x1, y1]) => {
    let s = 0, sx = 0, sy = 0;
    for (let y = Math.max(0, y0); y < Math.min(D.height, y1); ++y)
      for (let x = Math.max(0, x0); x < Math.min(W, x1); ++x) {
        const i = (y * W + x) * 4;
        const d = 1 - (D.data[i] + D.data[i + 1] + D.data[i + 2]) / 765;
        s += d;
        sx += d * x;
        sy += d * y;
      }
    return [s, s ? sx / s : 0, s ? sy / s : 0];
  };
  const texts = boxes.map(({ text, box }) => {
    const [ia, xa, ya] = ink(A, box), [ib, xb, yb] = ink(B, box);
    return { text, ink: [ia, ib], shift: [xb - xa, yb - ya] };
  });
  return { width: W, height: A.height, outside, first, insideDiffering, texts };
}

/**
 * Compares the figure canvas of page with a PNG (a Buffer): a screenshot of the
 * canvas against it. Returns what comparePictures finds.
 */
export async function compareWithPng(page, png, pad = 3) {
  const shot = await page.locator('#figure').screenshot();
  return page.evaluate(comparePictures, [shot.toString('base64'), png.toString('base64'), pad]);
}

// Compares the figure a page shows with the command's PNG of the same plot,
// inside the page (the browser decodes both pictures): every pixel outside
// the texts must be equal; each text must have the same ink in the same place
// (its darkness summed over its box, and the pixels it reaches), since the
// browser and Java anti-alias glyph edges differently.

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
  // Which text's box each pixel lies in (0: none, -1: two or more).
  const owner = new Int32Array(W * A.height);
  boxes.forEach(({ box }, k) => {
    for (let y = Math.max(0, box[1]); y < Math.min(A.height, box[3]); ++y)
      for (let x = Math.max(0, box[0]); x < Math.min(W, box[2]); ++x) owner[y * W + x] = owner[y * W + x] === 0 ? k + 1 : -1;
  });
  let outside = 0, first = null, insideDiffering = 0;
  for (let p = 0, i = 0; p < W * A.height; ++p, i += 4) {
    const same = A.data[i] === B.data[i] && A.data[i + 1] === B.data[i + 1] && A.data[i + 2] === B.data[i + 2];
    if (same) continue;
    if (owner[p] !== 0) ++insideDiffering;
    else {
      ++outside;
      if (!first) first = [p % W, Math.floor(p / W), [...A.data.slice(i, i + 3)], [...B.data.slice(i, i + 3)]];
    }
  }
  // Each text's ink (darkness, 0..1 a pixel) and where it reaches (pixels at least a third dark), in both pictures.
  const ink = (D, [x0, y0, x1, y1], k) => {
    let s = 0, left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    for (let y = Math.max(0, y0); y < Math.min(D.height, y1); ++y)
      for (let x = Math.max(0, x0); x < Math.min(W, x1); ++x) {
        if (owner[y * W + x] !== k + 1) continue; // shared with another text's box
        const i = (y * W + x) * 4;
        const d = 1 - (D.data[i] + D.data[i + 1] + D.data[i + 2]) / 765;
        s += d;
        if (d < 1 / 3) continue;
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    return [s, [left, top, right, bottom]];
  };
  const texts = boxes.map(({ text, box }, k) => {
    const [ia, ea] = ink(A, box, k), [ib, eb] = ink(B, box, k);
    return { text, ink: [ia, ib], extent: [ea, eb] };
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

/**
 * Fails unless a comparison shows the same picture: equal sizes, every pixel
 * outside the texts equal, each text's ink within 12% (and 2 pixels' worth)
 * and its extent (left, top, right, bottom) within a pixel.
 */
export function assertSamePicture(c, what) {
  if (c.size) throw new Error('the picture sizes differ: ' + JSON.stringify(c.size) + ' at ' + what);
  if (c.outside !== 0) throw new Error(c.outside + ' pixels outside the texts differ at ' + what + ': first ' + JSON.stringify(c.first));
  for (const t of c.texts) {
    const [a, b] = t.ink;
    if (Math.abs(a - b) > 0.12 * Math.max(a, b) + 2) throw new Error(`the ink of "${t.text}" differs at ${what}: ${a.toFixed(1)} against ${b.toFixed(1)}`);
    const [ea, eb] = t.extent;
    if (ea.some((v, i) => Math.abs(v - eb[i]) > 1)) throw new Error(`"${t.text}" reaches ${ea} against ${eb} at ${what}`);
  }
}

// The colour of a cell from its counts: the page's copy of tovrin.render.Colours
// (same arithmetic, same rounding), so that the page recolours a view exactly as
// the command's PNG colours it. tests/data/colour-table.tsv pins both.
// Colours are 0xRRGGBB numbers.

export const FORWARD = 0x0050c8;
export const REVERSE = 0xe65a00;
export const COUNTS_FLOOR = 0.3;
export const ENRICHMENT_FLOOR = 0.08;

/** Counts colouring: f forward and r reverse hits (not both 0), max the largest f + r of the picture. */
export function counts(f, r, max) {
  const t = COUNTS_FLOOR + ((1 - COUNTS_FLOOR) * Math.log1p(f + r)) / Math.log1p(Math.max(1, max));
  return blend(f, r, t);
}

/**
 * Enrichment of an observed count o in a cell whose row and column hold row and
 * col hits of its strand, of total in the picture: log2(o / expected), 0 when o
 * is at or below what is expected, or when there is nothing.
 */
export function enrichment(o, row, col, total) {
  if (o <= 0 || row <= 0 || col <= 0 || total <= 0) return 0;
  const expected = (row * col) / total;
  const e = Math.log(o / expected) / Math.log(2);
  return e > 0 ? e : 0;
}

/** Enrichment colouring: ef and er the two strands' enrichments, top the value drawn at full strength. */
export function enriched(f, r, ef, er, top) {
  const e = Math.max(ef, er);
  const q = Math.min(1, e / top);
  const t = ENRICHMENT_FLOOR + (1 - ENRICHMENT_FLOOR) * q * q;
  if (ef + er > 0) return mix(ef / (ef + er), er / (ef + er), t);
  return blend(f, r, t);
}

function blend(f, r, t) {
  const n = f + r;
  return mix(f / n, r / n, t);
}

// Math.round is Java's: the nearest whole number, halves up, computed exactly.
function mix(wf, wr, t) {
  if (t > 1) t = 1;
  const cr = wf * (FORWARD >> 16) + wr * (REVERSE >> 16);
  const cg = wf * ((FORWARD >> 8) & 0xff) + wr * ((REVERSE >> 8) & 0xff);
  const cb = wf * (FORWARD & 0xff) + wr * (REVERSE & 0xff);
  const red = Math.round(255 * (1 - t) + cr * t);
  const green = Math.round(255 * (1 - t) + cg * t);
  const blue = Math.round(255 * (1 - t) + cb * t);
  return (red << 16) | (green << 8) | blue;
}

/** #rrggbb of a colour number. */
export function hex(rgb) {
  return '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
}

// The matrix: one colour per drawn cell, as tovrin.render.MatrixImage makes it.

/** Share of the enriched cells below the top of the enrichment scale. */
const TOP_QUANTILE = 0.995;
/** Enrichments are binned in 1/PER_UNIT steps up to 64 for that quantile. */
const PER_UNIT = 256;
const BINS = 64 * PER_UNIT;

/**
 * The colours of the cells of a drawn grid of columns x rows: cells holds the
 * non-empty cells (index = row * columns + column, forward, reverse arrays).
 * Returns { rgb: Uint32Array of 0xRRGGBB | 0xff000000 per cell (0: empty),
 * maxCount, top }. With spread (one image pixel per cell) an empty cell right
 * of, below, or right below a cell with hits takes its colour, as in the PNG.
 * contrast > 1 saturates sooner: the count, or the enrichment, drawn at full
 * strength is divided by it (1: the PNG's colours).
 */
export function matrixColours(cells, enrichmentColouring, spread, contrast = 1) {
  const { columns: w, rows: h, index, forward, reverse } = cells;
  const n = index.length;
  const rgb = new Uint32Array(w * h);
  let max = 0;
  for (let i = 0; i < n; ++i) max = Math.max(max, forward[i] + reverse[i]);
  let top = 0;
  if (!enrichmentColouring) {
    const shown = contrast > 1 ? max / contrast : max;
    for (let i = 0; i < n; ++i) rgb[index[i]] = (0xff000000 | counts(forward[i], reverse[i], shown)) >>> 0;
  } else {
    const rowF = new Float64Array(h), rowR = new Float64Array(h), colF = new Float64Array(w), colR = new Float64Array(w);
    let totF = 0, totR = 0;
    for (let i = 0; i < n; ++i) {
      const y = Math.floor(index[i] / w), x = index[i] - y * w;
      rowF[y] += forward[i];
      rowR[y] += reverse[i];
      colF[x] += forward[i];
      colR[x] += reverse[i];
      totF += forward[i];
      totR += reverse[i];
    }
    const ef = new Float64Array(n), er = new Float64Array(n);
    const histogram = new Int32Array(BINS);
    let enrichedCells = 0;
    for (let i = 0; i < n; ++i) {
      const y = Math.floor(index[i] / w), x = index[i] - y * w;
      ef[i] = enrichment(forward[i], rowF[y], colF[x], totF);
      er[i] = enrichment(reverse[i], rowR[y], colR[x], totR);
      const e = Math.max(ef[i], er[i]);
      if (e > 0) {
        ++histogram[Math.min(BINS - 1, Math.floor(e * PER_UNIT))];
        ++enrichedCells;
      }
    }
    top = topOf(histogram, enrichedCells);
    const shown = contrast > 1 ? top / contrast : top;
    for (let i = 0; i < n; ++i)
      rgb[index[i]] = (0xff000000 | enriched(forward[i], reverse[i], ef[i], er[i], shown)) >>> 0;
  }
  return { rgb: spread ? spreadOut(rgb, w, h) : rgb, maxCount: max, top };
}

/**
 * The top of the enrichment scale: the value below which TOP_QUANTILE of the
 * enriched cells lie, rounded up to a bin, and at least 1.
 */
function topOf(histogram, n) {
  let below = 0;
  const want = Math.ceil(TOP_QUANTILE * n);
  for (let b = 0; b < histogram.length; ++b) {
    below += histogram[b];
    if (below >= want) return Math.max(1, (b + 1) / PER_UNIT);
  }
  return 1;
}

function spreadOut(rgb, w, h) {
  const out = rgb.slice();
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const i = y * w + x;
      if (rgb[i] !== 0) continue;
      // the neighbour whose right, lower or lower-right cell this is
      if (x > 0 && rgb[i - 1] !== 0) out[i] = rgb[i - 1];
      else if (y > 0 && rgb[i - w] !== 0) out[i] = rgb[i - w];
      else if (x > 0 && y > 0 && rgb[i - w - 1] !== 0) out[i] = rgb[i - w - 1];
    }
  return out;
}

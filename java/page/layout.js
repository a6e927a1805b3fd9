// What the page knows of how a figure is laid out (tovrin.render.FigureLayout):
// the room its names, ticks and legend take around the matrix, so that a view
// can be fitted to the window before the server lays it out; the legend of
// another colouring; and (in the --html page) a window on the computed cells
// magnified, with borders, frame, names and legend like the computed figure's.

const SMALL = 11;
const BORDER = '#bebebe';
const FRAME = '#404040';
const TEXT = '#000000';
/** Room for names beside the query axis, at most (as the computed figure has). */
const NAME_ROOM = 170;

/** Height of a line of text of DejaVu Sans at a size (ascent + descent). */
const lineHeight = (size) => size * 1.164;

/** 1, 2 or 5 times a power of ten, giving about five to ten ticks over extent bases. */
export function niceStep(extent) {
  for (let step = 1; ; step *= 10) for (const m of [1, 2, 5]) if (Math.floor(extent / (step * m)) <= 8) return step * m;
}

/** A position in bases as "0", "750 bp", "20 kb", "1.5 Mb"; the unit follows the tick step. */
export function baseLabel(v, step) {
  if (v === 0) return '0';
  if (step >= 100000) return decimal(v / 1e6) + ' Mb';
  if (step >= 100) return decimal(v / 1e3) + ' kb';
  return v + ' bp';
}

/**
 * The room [across, down] a figure takes beside its matrix, as FigureLayout
 * lays it out: names (or, for an axis of one region, tick labels) beside the
 * query axis and above the source axis, the margins, and outer (tracks and
 * strips, [source, query]). source and query are the bands to be drawn,
 * { label, from, length }, at scale bases per pixel.
 */
export function figureRoom(source, query, scale, measure, outer = [0, 0]) {
  const lh = lineHeight(SMALL);
  const pixels = (b) => Math.ceil(b.length / scale);
  let yRoom = 0;
  if (query.length === 1) {
    const q = query[0];
    yRoom = measure(baseLabel(q.from + q.length, niceStep(q.length)), SMALL) + 10;
  } else {
    for (const q of query) if (lh <= pixels(q)) yRoom = Math.max(yRoom, measure(q.label, SMALL) + 10);
  }
  yRoom = Math.ceil(Math.min(NAME_ROOM, yRoom));
  let xRoom = 18;
  if (source.length > 1)
    for (const s of source) {
      const w = measure(s.label, SMALL), band = pixels(s);
      if (w + 4 > band && lh <= band) xRoom = Math.max(xRoom, Math.min(NAME_ROOM, w + 10));
    }
  xRoom = Math.ceil(xRoom);
  const left = 24 + yRoom + outer[1], top = 44 + xRoom + outer[0];
  return [left + 20, top + 40];
}

/** What a figure has beside its matrix besides names and ticks: [source, query] tracks and strips. */
export function figureOuter(fig) {
  const m = fig.matrix, pw = m.columns * m.zoom, ph = m.rows * m.zoom;
  let src = 0, qry = 0, srcGaps = false, qryGaps = false;
  for (const r of fig.rects) {
    if (r.role === 'track' && r.y < m.y && r.w === pw) src += 24;
    else if (r.role === 'track' && r.x < m.x && r.h === ph) qry += 24;
    else if (r.role === 'gap' && r.y + r.h <= m.y) srcGaps = true;
    else if (r.role === 'gap' && r.x + r.w <= m.x) qryGaps = true;
  }
  return [src + (srcGaps ? 7 : 0), qry + (qryGaps ? 7 : 0)];
}

/** A number with at most two decimals, trailing zeros dropped (as the figure's legend writes it). */
export function decimal(d) {
  let s = d.toFixed(2).replace(/0+$/, '');
  if (s.endsWith('.')) s = s.slice(0, -1);
  return s;
}

/**
 * The legend of a figure (text, whose first clause says how the matrix is
 * coloured) for the colouring shown: c from matrixColours, contrast the
 * factor the top of the scale is divided by.
 */
export function legendText(text, colouring, c, contrast) {
  const semi = text.indexOf('; ');
  const rest = semi < 0 ? '' : text.slice(semi);
  if (colouring === 'enrichment')
    return (
      'observed / expected hits per strand (from row and column totals), log2, 0 (expected or less) to ' +
      decimal(c.top / contrast) +
      ' or more' +
      rest
    );
  const capped = c.maxCount >= 2147483647;
  const top = contrast > 1 ? decimal(c.maxCount / contrast) + ' or more' : c.maxCount + (capped ? ' or more' : '');
  return 'hits per pixel on a log scale, 1 to ' + top + rest;
}

/**
 * Ticks along the part [w0, w1] of a band shown (cells of the computed
 * figure, at scale bases each), each cell m pixels: [{ at (pixels from the
 * window's first cell), label }], in the record's own coordinates, as the
 * computed figure places them (a turned band mirrored).
 */
function ticks(band, w0, w1, scale, m) {
  const s = band.segments[0];
  const a = Math.max(w0, band.start), b = Math.min(w1, band.start + band.pixels - 1);
  // Bases of the cells shown, whichever way the band runs.
  const k0 = band.turned ? band.pixels - 1 - (b - band.start) : a - band.start;
  const k1 = band.turned ? band.pixels - 1 - (a - band.start) : b - band.start;
  const lo = s.from + k0 * scale, hi = Math.min(s.from + s.length, s.from + (k1 + 1) * scale);
  const step = niceStep(hi - lo);
  const out = [];
  for (let v = Math.ceil(lo / step) * step; v <= hi; v += step) {
    const p = Math.floor((v - s.from) / scale) - k0; // cells from the first cell shown, along the bases
    const at = band.turned ? (k1 - k0 + 1 - p) * m : p * m;
    out.push({ at: at + (a - w0) * m, label: baseLabel(v, step) });
  }
  return out;
}

/**
 * The figure of cells [c0, c1] x [r0, r1] of fig, each drawn m x m pixels with
 * the largest m (at most most) that fits width x height: borders where bands
 * start, the frame, names where they fit or, for an axis showing one record,
 * ticks in its coordinates (measure(text, size) gives widths), the titles and
 * the legend.
 */
export function magnifiedFigure(fig, [c0, c1], [r0, r1], width, height, most, measure) {
  const cols = c1 - c0 + 1, rows = r1 - r0 + 1;
  const within = (bands, a, b) => bands.filter((d) => d.start <= b && d.start + d.pixels - 1 >= a);
  const src = within(fig.source, c0, c1), qry = within(fig.query, r0, r1);
  const xTicks = src.length === 1 && !src[0].grouped, yTicks = qry.length === 1 && !qry[0].grouped;
  const fit = (text, room) => {
    if (measure(text, SMALL) <= room) return text;
    while (text.length > 1 && measure(text + '...', SMALL) > room) text = text.slice(0, -1);
    return text + '...';
  };
  // A first m, to know which ticks there are; the room beside the query axis then settles it.
  const guess = (left) => Math.max(1, Math.min(most, Math.floor(Math.min((width - left - 20) / cols, (height - 102) / rows))));
  let room = 0;
  if (yTicks) for (const t of ticks(qry[0], r0, r1, fig.scale, guess(100))) room = Math.max(room, measure(t.label, SMALL) + 10);
  else for (const d of qry) room = Math.max(room, measure(d.label, SMALL) + 10);
  const left = 24 + Math.ceil(Math.min(NAME_ROOM, room)), top = 62, right = 20, bottom = 40;
  const m = guess(left);
  const pw = cols * m, ph = rows * m;
  const rects = [], texts = [];

  for (const d of src)
    if (d.start > c0) rects.push(rect(left + (d.start - c0) * m, top - 20, 1, ph + 21, BORDER, 'border', true));
  for (const d of qry)
    if (d.start > r0) rects.push(rect(left - 10, top + (d.start - r0) * m, pw + 11, 1, BORDER, 'border', true));
  rects.push(rect(left - 1, top - 1, pw + 2, 1, FRAME, 'frame', false), rect(left - 1, top + ph, pw + 2, 1, FRAME, 'frame', false));
  rects.push(rect(left - 1, top, 1, ph, FRAME, 'frame', false), rect(left + pw, top, 1, ph, FRAME, 'frame', false));

  if (xTicks) {
    for (const t of ticks(src[0], c0, c1, fig.scale, m)) {
      rects.push(rect(left + t.at, top - 6, 1, 6, FRAME, 'tick', false));
      texts.push(text(left + t.at - measure(t.label, SMALL) / 2, top - 9, t.label, FRAME, false, 'tick-label'));
    }
  } else {
    // Names over the part of their band shown, where they fit.
    for (const d of src) {
      const a = Math.max(d.start, c0), b = Math.min(d.start + d.pixels - 1, c1);
      const span = (b - a + 1) * m, w = measure(d.label, SMALL);
      if (w + 4 <= span) texts.push(text(left + (a - c0) * m + (span - w) / 2, top - 6, d.label, TEXT, false, 'name'));
    }
  }
  if (yTicks) {
    for (const t of ticks(qry[0], r0, r1, fig.scale, m)) {
      rects.push(rect(left - 6, top + t.at, 6, 1, FRAME, 'tick', false));
      texts.push(text(left - 9 - measure(t.label, SMALL), top + t.at + 4, t.label, FRAME, false, 'tick-label'));
    }
  } else {
    for (const d of qry) {
      const a = Math.max(d.start, r0), b = Math.min(d.start + d.pixels - 1, r1);
      const span = (b - a + 1) * m;
      if (span < lineHeight(SMALL)) continue;
      const t = fit(d.label, left - 32);
      texts.push(text(left - 5 - measure(t, SMALL), top + (a - r0) * m + span / 2 + 4, t, TEXT, false, 'name'));
    }
  }

  // Titles and legend as the computed figure has them, moved to the new matrix.
  const baseLegend = fig.matrix.y + fig.matrix.rows * fig.matrix.zoom + 26, legendY = top + ph + 26;
  let legendEnd = 0;
  for (const r of fig.rects) if (r.role === 'swatch') rects.push({ ...r, y: r.y + legendY - baseLegend });
  for (const t of fig.texts) {
    if (t.role === 'title') texts.push(t);
    else if (t.role === 'legend') {
      let s = t.text;
      if (s.includes(' bases per pixel')) s = s.replace(' bases per pixel', ' bases per cell, each cell ' + m + ' x ' + m + ' pixels');
      texts.push({ ...t, text: s, y: t.y + legendY - baseLegend });
      legendEnd = Math.max(legendEnd, t.x + measure(s, t.size));
    } else if (t.role === 'axis-title' && !t.upright) {
      const w = measure(t.text, t.size);
      texts.push({ ...t, x: Math.max(10, left + (pw - w) / 2) });
    }
  }
  return {
    ...fig,
    width: Math.ceil(Math.max(left + pw + right, legendEnd + 10)),
    height: top + ph + bottom,
    matrix: { x: left, y: top, zoom: m, columns: cols, rows },
    rects,
    texts,
  };
}

function rect(x, y, w, h, fill, role, under) {
  return { x, y, w, h, fill, role, under };
}

function text(x, y, t, fill, upright, role) {
  return { x, y, text: t, size: SMALL, fill, upright, role };
}

// Views of a plot: which regions of each axis are shown, at which scale, and
// how they relate to the whole pair.
//
// Each axis of the whole pair (the overview) is laid out as one line of bases,
// "axis positions": the overview's records or regions end to end in the order
// the overview draws them, a turned record running backwards (its last base
// first), as the overview shows them. A view shows, on each axis, a stretch of
// that line, sent to the server as the regions it covers, in that order. Zoom
// and pan work on the stretches; the readout reads a cell's bases from the
// view's own figure.

/** A region as the command takes it: NAME, or NAME:START-END (1-based, inclusive, commas allowed). */
export function parseRegion(text, lengths) {
  if (lengths.has(text)) return { name: text, from: 0, length: lengths.get(text) };
  const colon = text.lastIndexOf(':');
  if (colon < 0) return null;
  const m = /^([\d,]+)-([\d,]+)$/.exec(text.slice(colon + 1));
  const name = text.slice(0, colon);
  if (!m || !lengths.has(name)) return null;
  const start = Number(m[1].replace(/,/g, '')), end = Number(m[2].replace(/,/g, ''));
  if (!(start >= 1 && end >= start && end <= lengths.get(name))) return null;
  return { name, from: start - 1, length: end - start + 1 };
}

/** The text of bases [from, from + length) of a record: its name alone when that is the whole record. */
export function regionText(name, from, length, recordLength) {
  if (from === 0 && length === recordLength) return name;
  return name + ':' + (from + 1) + '-' + (from + length);
}

/**
 * One axis of the overview: records ({name, length}), the overview's regions
 * in drawn order, and the names of turned records. Segments carry their place
 * on the line of axis positions (start) and their bases (from, length).
 */
export function overviewAxis(records, regions, turned = []) {
  const lengths = new Map(records.map((r) => [r.name, r.length]));
  const turnedSet = new Set(turned);
  const segments = [];
  const byName = new Map();
  let start = 0;
  for (const text of regions) {
    const r = parseRegion(text, lengths);
    if (!r) throw new Error('the overview region ' + text + ' is not a region of the file');
    const s = { name: r.name, from: r.from, length: r.length, recordLength: lengths.get(r.name), turned: turnedSet.has(r.name), start, text };
    segments.push(s);
    if (!byName.has(s.name)) byName.set(s.name, []);
    byName.get(s.name).push(s);
    start += r.length;
  }
  return { lengths, segments, byName, total: start, regions: regions.slice(), turned: turnedSet };
}

/** The overview segment of a record that holds some of its bases [from, to), or null. */
function segmentOf(axis, name, from, to) {
  for (const s of axis.byName.get(name) || []) if (Math.max(from, s.from) < Math.min(to, s.from + s.length)) return s;
  return null;
}

/** Axis positions [u0, u1) of bases [from, to) of a record, or null when the overview does not show them. */
export function basesToAxis(axis, name, from, to) {
  const s = segmentOf(axis, name, from, to);
  if (!s) return null;
  const a = Math.max(from, s.from), b = Math.min(to, s.from + s.length);
  if (s.turned) return [s.start + (s.from + s.length - b), s.start + (s.from + s.length - a)];
  return [s.start + (a - s.from), s.start + (b - s.from)];
}

/** Bases [from, to) of overview segment s at axis positions [a, b) (within it). */
function axisToBases(s, a, b) {
  if (s.turned) return [s.from + s.length - (b - s.start), s.from + s.length - (a - s.start)];
  return [s.from + (a - s.start), s.from + (b - s.start)];
}

/** The regions covering axis positions [u0, u1), in axis order. */
export function axisToRegions(axis, u0, u1) {
  const out = [];
  for (const s of axis.segments) {
    const a = Math.max(u0, s.start), b = Math.min(u1, s.start + s.length);
    if (a >= b) continue;
    const [lo, hi] = axisToBases(s, a, b);
    out.push(regionText(s.name, lo, hi - lo, s.recordLength));
  }
  return out;
}

/** The stretch [u0, u1) of the axis that regions cover (their hull), or null when none lies on it. */
export function regionsToAxis(axis, regions) {
  let u0 = Infinity, u1 = -Infinity;
  for (const text of regions) {
    const r = parseRegion(text, axis.lengths);
    const u = r && basesToAxis(axis, r.name, r.from, r.from + r.length);
    if (!u) continue;
    u0 = Math.min(u0, u[0]);
    u1 = Math.max(u1, u[1]);
  }
  return u0 < u1 ? [u0, u1] : null;
}

/** Bases of a list of regions. */
export function regionBases(axis, regions) {
  let n = 0;
  for (const text of regions) {
    const r = parseRegion(text, axis.lengths);
    if (r) n += r.length;
  }
  return n;
}

/** One whole-number scale for both axes: the view's bases fill at most width x height matrix pixels. */
export function scaleFor(sourceBases, queryBases, width, height) {
  return Math.max(1, Math.ceil(Math.max(sourceBases / Math.max(1, width), queryBases / Math.max(1, height))));
}

// ---- Cells of a figure: what bases a drawn cell holds.

/** The band of a figure axis (fig.source or fig.query) holding drawn cell c, or null. */
export function bandAt(bands, c) {
  let lo = 0, hi = bands.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1, b = bands[mid];
    if (c < b.start) hi = mid - 1;
    else if (c >= b.start + b.pixels) lo = mid + 1;
    else return b;
  }
  return null;
}

/**
 * What drawn cell c of a band holds at scale bases per cell: for a band of one
 * record or region { name, from, to } (bases [from, to) of the record; a turned
 * band is mirrored); for a band of grouped small records the records it
 * reaches, each as { name, from, to }, in parts.
 */
export function cellBases(band, c, scale) {
  const i = c - band.start;
  if (band.grouped) {
    const lo = i * scale, hi = (i + 1) * scale, parts = [];
    let at = 0;
    for (const s of band.segments) {
      const a = Math.max(lo, at), b = Math.min(hi, at + s.length);
      if (a < b) parts.push({ name: s.name, from: s.from + (a - at), to: s.from + (b - at) });
      at += s.length;
    }
    return { grouped: true, label: band.label, parts };
  }
  const s = band.segments[0];
  const k = band.turned ? band.pixels - 1 - i : i;
  const from = s.from + k * scale;
  return { grouped: false, label: band.label, name: s.name, from, to: Math.min(from + scale, s.from + s.length), turned: band.turned };
}

/** A cell's range as a person reads it: NAME:START-END (1-based, inclusive), or a grouped band's name. */
export function cellText(b) {
  return b.grouped ? b.label : b.name + ':' + (b.from + 1) + '-' + b.to;
}

/**
 * Axis positions spanned by drawn cells [c0, c1] of a figure axis (the hull of
 * their bases' positions), or null when none of them lies on the axis.
 */
export function cellsToAxis(axis, bands, scale, c0, c1) {
  let u0 = Infinity, u1 = -Infinity;
  const take = (name, from, to) => {
    const u = basesToAxis(axis, name, from, to);
    if (u) {
      u0 = Math.min(u0, u[0]);
      u1 = Math.max(u1, u[1]);
    }
  };
  for (const band of bands) {
    const a = Math.max(c0, band.start), b = Math.min(c1, band.start + band.pixels - 1);
    if (a > b) continue;
    // The ends of a stretch of one band hold its extreme bases (turned or not).
    for (const c of a === b ? [a] : [a, b]) {
      const x = cellBases(band, c, scale);
      if (x.grouped) for (const p of x.parts) take(p.name, p.from, p.to);
      else take(x.name, x.from, x.to);
    }
    if (band.grouped && b - a > 1) for (const s of band.segments) take(s.name, s.from, s.from + s.length);
  }
  return u0 < u1 ? [u0, u1] : null;
}

/** Drawn cells [c0, c1] of a figure axis that hold bases of axis positions [u0, u1), or null. */
export function axisToCells(axis, bands, scale, u0, u1) {
  let c0 = Infinity, c1 = -Infinity;
  for (const band of bands) {
    let at = 0; // bases of the band before the segment (grouped bands)
    for (const s of band.segments) {
      const segAt = at;
      at += s.length;
      const o = segmentOf(axis, s.name, s.from, s.from + s.length);
      const u = o && basesToAxis(axis, s.name, s.from, s.from + s.length);
      if (!u) continue;
      const a = Math.max(u0, u[0]), b = Math.min(u1, u[1]);
      if (a >= b) continue;
      const [lo, hi] = axisToBases(o, a, b);
      let p, q;
      if (band.grouped) {
        p = Math.floor((segAt + lo - s.from) / scale);
        q = Math.floor((segAt + hi - 1 - s.from) / scale);
      } else {
        p = Math.floor((lo - s.from) / scale);
        q = Math.floor((hi - 1 - s.from) / scale);
        if (band.turned) [p, q] = [band.pixels - 1 - q, band.pixels - 1 - p];
      }
      c0 = Math.min(c0, band.start + p);
      c1 = Math.max(c1, band.start + q);
    }
  }
  return c0 <= c1 ? [c0, c1] : null;
}

// ---- Moving between views.

/**
 * Axis stretches s = [u0, u1) and q = [v0, v1) made to fill an area of width x
 * height (in bases at one base per pixel): the shorter side, for the area's
 * shape, widened, never narrower than least positions across, both kept on
 * their axes. They grow about the anchor [p, r] (positions that keep their
 * place in the stretches; by default their middles). Returns [s, q] in whole
 * positions.
 */
export function fitStretches(ov, s, q, width, height, least, anchor = null) {
  let su = s[1] - s[0], sv = q[1] - q[0];
  const [p, r] = anchor || [(s[0] + s[1]) / 2, (q[0] + q[1]) / 2];
  const fp = su > 0 ? (p - s[0]) / su : 0.5, fr = sv > 0 ? (r - q[0]) / sv : 0.5;
  // Widen the side that is short for the area's shape.
  if (su * height < sv * width) su = (sv * width) / height;
  else sv = (su * height) / width;
  if (su < least) {
    sv *= least / su;
    su = least;
  }
  return [place(p - fp * su, su, ov.source.total), place(r - fr * sv, sv, ov.query.total)];
}

/**
 * The view of axis stretches s and q in a matrix area of width x height
 * pixels: fitted to the area (fitStretches, about anchor), at least one base
 * per pixel, at one whole-number scale. Returns { source, query, scale }: the
 * overview itself when both stretches cover their whole axes.
 */
export function fitView(ov, s, q, width, height, anchor = null) {
  const [a, b] = fitStretches(ov, s, q, width, height, width, anchor);
  return viewOf(ov, a, b, scaleFor(a[1] - a[0], b[1] - b[0], width, height));
}

/** The view of stretches at a given scale; the overview when both are whole. */
export function viewOf(ov, s, q, scale) {
  if (s[0] <= 0 && s[1] >= ov.source.total && q[0] <= 0 && q[1] >= ov.query.total) return overviewView(ov);
  return { source: axisToRegions(ov.source, s[0], s[1]), query: axisToRegions(ov.query, q[0], q[1]), scale };
}

/** The whole pair as the command draws it. */
export function overviewView(ov) {
  return { source: ov.source.regions.slice(), query: ov.query.regions.slice(), scale: ov.scale };
}

/** A stretch of length n from a, whole bases, kept within [0, total). */
function place(a, n, total) {
  n = Math.round(n);
  if (n >= total) return [0, total];
  a = Math.round(a);
  a = Math.max(0, Math.min(total - n, a));
  return [a, a + n];
}

/** Stretches moved by du and dv axis positions, each kept within its axis; widths unchanged. */
export function panned(ov, s, q, du, dv) {
  const move = ([a, b], d, total) => {
    const n = b - a;
    if (n >= total) return [0, total];
    const x = Math.max(0, Math.min(total - n, Math.round(a + d)));
    return [x, x + n];
  };
  return [move(s, du, ov.source.total), move(q, dv, ov.query.total)];
}

/** Stretches zoomed about the positions p (source) and r (query) by factor f (> 1: closer). */
export function zoomedAbout(s, q, p, r, f) {
  return [
    [p - (p - s[0]) / f, p + (s[1] - p) / f],
    [r - (r - q[0]) / f, r + (q[1] - r) / f],
  ];
}

// ---- The address: #source=R&source=R&query=R&scale=S.

// Region names are URL-encoded; ':' is left readable.
const enc = (t) => encodeURIComponent(t).replace(/%3A/gi, ':');

/** The fragment (without '#') of a view; an axis showing the overview's regions is left out. */
export function formatFragment(view, ov) {
  const parts = [];
  const same = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);
  if (!same(view.source, ov.source.regions)) for (const r of view.source) parts.push('source=' + enc(r));
  if (!same(view.query, ov.query.regions)) for (const r of view.query) parts.push('query=' + enc(r));
  parts.push('scale=' + view.scale);
  return parts.join('&');
}

/**
 * The view a fragment names: { source, query, scale }; an axis it leaves out
 * shows the overview's regions, a scale it leaves out is 0 (to be chosen).
 * Null when it names no view (empty, or a word this page does not know).
 */
export function parseFragment(text, ov) {
  text = text.replace(/^#/, '');
  if (!text) return null;
  const view = { source: [], query: [], scale: 0 };
  for (const part of text.split('&')) {
    if (!part) continue;
    const eq = part.indexOf('=');
    if (eq < 0) return null;
    const key = part.slice(0, eq);
    let value;
    try {
      value = decodeURIComponent(part.slice(eq + 1));
    } catch {
      return null;
    }
    if (key === 'source' || key === 'query') view[key].push(value);
    else if (key === 'scale' && /^\d+$/.test(value) && Number(value) >= 1) view.scale = Number(value);
    else return null;
  }
  if (!view.source.length) view.source = ov.source.regions.slice();
  if (!view.query.length) view.query = ov.query.regions.slice();
  return view;
}

/** Whether two views are the same. */
export function sameView(a, b) {
  const same = (x, y) => x.length === y.length && x.every((v, i) => v === y[i]);
  return !!a && !!b && a.scale === b.scale && same(a.source, b.source) && same(a.query, b.query);
}

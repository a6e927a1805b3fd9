// The dot-plot viewer. Served by `bin/dotplot --view`, it asks the server for
// each view (its figure, /api/view, and its drawn counts, /api/cells), draws
// the figure as the command's PNG draws it and colours the matrix itself, so
// that it recolours without recomputing. Written by `--html` into one page,
// it reads the run, the figure and the counts from the page itself and
// magnifies the computed cells instead.
//
// The root element carries data-state ("computing" while a view is on its
// way, "ready" once drawn) and data-view (the drawn view's fragment), for
// tests and benchmarks.

import { matrixColours } from './colour.js';
import { decodeCells, base64Bytes, countsAt } from './cells.js';
import { drawFigure, matrixCanvas, FONT_FAMILY } from './figure.js';
import * as V from './views.js';
import { attachGestures } from './gestures.js';
import { viewQuery, pngAddress, tsvAddress, commandLine } from './exports.js';
import { magnifiedFigure, legendText, figureRoom, figureOuter } from './layout.js';

const root = document.documentElement;
const $ = (id) => document.getElementById(id);
/** Gestures within this many milliseconds make one request. */
const DEBOUNCE = 100;
/** The most a cell of the --html page is magnified. */
const MOST_MAGNIFIED = 64;

const S = {
  html: false,
  run: null,
  ov: null, // the overview's axes and scale
  base: null, // --html: the computed figure and its cells
  family: "'" + FONT_FAMILY + "', sans-serif",
  shown: null, // the frame drawn: { view, fragment, fig, base, cells, offset }
  want: null, // the newest view asked for
  timer: 0,
  seq: 0,
  abort: null,
  colouring: 'counts',
  contrast: 1,
  colours: null, // cache: { cells, key, value }
  pointer: null, // where the pointer last was over the plot
  font: null, // the figures' font loading
  first: null, // the whole pair's figure, asked for at the start
};

start().catch((e) => fail(e.message || String(e)));

async function start() {
  const inline = $('tovrin-run');
  S.html = !!inline;
  root.classList.toggle('html', S.html);
  // The font loads while the page asks for its data; drawing waits for it.
  S.font = loadFont();
  let run;
  if (S.html) {
    run = JSON.parse(inline.textContent);
    const fig = JSON.parse($('tovrin-view').textContent);
    S.base = { fig, cells: decodeCells(base64Bytes(JSON.parse($('tovrin-cells').textContent))) };
  } else {
    forgetToken();
    // Without a view in the address the first view is the whole pair, the run's own
    // axes: asked for at once, beside the run.
    if (location.hash.length <= 1) S.first = fetchJson('/api/view').catch(() => null);
    run = await fetchJson('/api/run');
  }
  S.run = run;
  S.colouring = run.colouring;
  S.ov = {
    source: V.overviewAxis(run.source.records, run.overview.source),
    query: V.overviewAxis(run.query.records, run.overview.query, run.turned || []),
    scale: run.overview.scale,
  };
  if (S.html) await S.font;
  setUpControls();
  attachGestures($('figure'), ui);
  $('figure').addEventListener('pointermove', (e) => (S.pointer = { clientX: e.clientX, clientY: e.clientY }));
  $('figure').addEventListener('pointerleave', () => (S.pointer = null));
  window.addEventListener('popstate', () => {
    const v = fromAddress();
    if (!history.state) history.replaceState({ depth: depth() + 1 }, '');
    if (v) goTo(v, { address: false });
  });
  const first = fromAddress() || (run.at && V.parseFragment(run.at, S.ov)) || V.overviewView(S.ov);
  history.replaceState({ depth: 0 }, '');
  goTo(first, { address: 'replace' });
}

// ---- Data.

/** Removes token= from the address, so that a bookmark never holds it; the cookie carries it. */
function forgetToken() {
  const u = new URL(location.href);
  if (!u.searchParams.has('token')) return;
  u.searchParams.delete('token');
  history.replaceState(history.state, '', u.pathname + (u.search === '?' ? '' : u.search) + u.hash);
}

async function fetchJson(url, signal) {
  const r = await fetch(url, { signal });
  if (!r.ok) throw new HttpError(r.status, (await r.text()).trim() || 'dotplot: ' + url + ' answered ' + r.status);
  return r.json();
}

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

/** DejaVu Sans, the figures' font: the system's, or (served) the file the server has. */
async function loadFont() {
  const sources = ["local('DejaVu Sans')", "local('DejaVuSans')"];
  if (!S.html) sources.push("url('/page/DejaVuSans.ttf') format('truetype')");
  try {
    const face = new FontFace('Tovrin Figure', sources.join(', '));
    await face.load();
    document.fonts.add(face);
    S.family = "'Tovrin Figure', '" + FONT_FAMILY + "', sans-serif";
  } catch {
    // The browser's sans-serif stands in; the texts stay where the layout put them.
  }
}

// ---- Views and the address.

function fromAddress() {
  return V.parseFragment(location.hash, S.ov);
}

function depth() {
  return (history.state && history.state.depth) || 0;
}

const measurer = document.createElement('canvas').getContext('2d');
measurer.fontKerning = 'none';

/** Width of a text in the figures' font at size pixels. */
function measure(text, size) {
  measurer.font = size + 'px ' + S.family;
  return measurer.measureText(text).width;
}

/**
 * The matrix [width, height] in pixels the plot area holds for a view: the
 * area less the room the view's figure will take for names, ticks, legend and
 * tracks (at about the given scale), as the server will lay it out.
 */
function areaFor(view, scale) {
  const plot = $('plot');
  const bands = (axis) => (text) => {
    const r = V.parseRegion(text, axis.lengths);
    return r && { label: text + (axis.turned.has(r.name) ? ' (-)' : ''), from: r.from, length: r.length };
  };
  const src = view.source.map(bands(S.ov.source)).filter(Boolean);
  const qry = view.query.map(bands(S.ov.query)).filter(Boolean);
  const [mx, my] = figureRoom(src, qry, Math.max(1, scale), measure, S.shown ? figureOuter(S.shown.fig) : [0, 0]);
  const fit = [Math.max(50, plot.clientWidth - mx - 2), Math.max(50, plot.clientHeight - my - 2)];
  S.fit = fit;
  return fit;
}

/** The scale of a view's regions that fills the plot area. */
function scaleToFill(view) {
  const bases = [V.regionBases(S.ov.source, view.source), V.regionBases(S.ov.query, view.query)];
  const plot = $('plot');
  // A first guess from the whole area, then from the area its figure leaves.
  const guess = V.scaleFor(bases[0], bases[1], plot.clientWidth, plot.clientHeight);
  const [w, h] = areaFor(view, guess);
  return V.scaleFor(bases[0], bases[1], w, h);
}

/** The axis stretches a view shows. */
function stretches(view) {
  return [
    V.regionsToAxis(S.ov.source, view.source) || [0, S.ov.source.total],
    V.regionsToAxis(S.ov.query, view.query) || [0, S.ov.query.total],
  ];
}

/**
 * Shows a view: at once (address 'replace' or false: a load or a move in the
 * history), or, for gestures, after DEBOUNCE milliseconds without another.
 */
function goTo(view, { address = 'push', debounce = false } = {}) {
  if (!view.scale) view = { ...view, scale: scaleToFill(view) };
  if (S.html) view = htmlView(view);
  S.want = view;
  clearTimeout(S.timer);
  if (debounce) {
    S.timer = setTimeout(() => goTo(S.want, { address }), DEBOUNCE);
    return;
  }
  const fragment = V.formatFragment(view, S.ov);
  if (address === 'push' && ('#' + fragment !== location.hash)) history.pushState({ depth: depth() + 1 }, '', '#' + fragment);
  else if (address === 'replace') history.replaceState(history.state, '', '#' + fragment);
  if (S.shown && V.sameView(S.shown.view, view)) {
    // Back where we are: whatever is on its way is stale now.
    if (S.abort) {
      ++S.seq;
      S.abort.abort();
      S.abort = null;
      busy(false);
    }
    return;
  }
  if (S.html) showCells(view, fragment);
  else load(view, fragment);
}

/** Asks the server for a view; the newest asked for wins. */
async function load(view, fragment) {
  const seq = ++S.seq;
  if (S.abort) S.abort.abort();
  const ac = (S.abort = new AbortController());
  busy(true);
  try {
    // The whole pair asked for at the start: the run's own axes, without parameters.
    const first = S.first && V.sameView(view, V.overviewView(S.ov)) ? await S.first : null;
    S.first = null;
    const q = first ? '' : '?' + viewQuery(view);
    const fig = first || (await fetchJson('/api/view' + q, ac.signal));
    if (seq !== S.seq) return;
    const r = await fetch('/api/cells' + q, { signal: ac.signal });
    if (!r.ok) throw new HttpError(r.status, (await r.text()).trim());
    const cells = decodeCells(await r.arrayBuffer());
    if (seq !== S.seq) return;
    if (cells.columns !== fig.matrix.columns || cells.rows !== fig.matrix.rows) throw new Error('dotplot: the view and its cells differ in size');
    await S.font;
    if (seq !== S.seq) return;
    show({ view, fragment, fig, base: fig, cells, offset: { x: 0, y: 0 } });
  } catch (e) {
    if (seq !== S.seq || e.name === 'AbortError') return;
    if (e.status === 409) return; // superseded: a newer view is on its way
    message(e.message);
    if (!S.shown) {
      // A bookmark the run cannot show: the whole pair instead.
      const o = V.overviewView(S.ov);
      if (!V.sameView(o, view)) return goTo(o, { address: 'replace' });
    } else {
      history.replaceState(history.state, '', '#' + S.shown.fragment);
      S.want = S.shown.view;
    }
  } finally {
    if (seq === S.seq) {
      S.abort = null;
      busy(false);
    }
  }
}

function busy(on) {
  root.dataset.state = on ? 'computing' : 'ready';
  $('progress').hidden = !on;
  $('plot').classList.toggle('computing', on);
}

function show(frame) {
  S.shown = frame;
  message('');
  paint();
  // The pointer now points at another cell, or at none.
  hover(S.pointer ? pointAt(S.pointer) : null);
  updateExports();
  root.dataset.view = frame.fragment;
  root.dataset.state = 'ready';
}

// ---- The --html page: views are windows on the computed cells.

/** The cells [c0, c1] x [r0, r1] of the computed figure a view covers. */
function windowOf(view) {
  const { fig } = S.base;
  const [s, q] = stretches(view);
  const cs = V.axisToCells(S.ov.source, fig.source, fig.scale, s[0], s[1]) || [0, fig.matrix.columns - 1];
  const rs = V.axisToCells(S.ov.query, fig.query, fig.scale, q[0], q[1]) || [0, fig.matrix.rows - 1];
  return [cs, rs];
}

/** The view of whole computed cells that covers a view, at the computed scale. */
function htmlView(view) {
  const { fig } = S.base;
  const [cs, rs] = windowOf(view);
  if (cs[0] === 0 && rs[0] === 0 && cs[1] === fig.matrix.columns - 1 && rs[1] === fig.matrix.rows - 1) return V.overviewView(S.ov);
  const s = V.cellsToAxis(S.ov.source, fig.source, fig.scale, cs[0], cs[1]);
  const q = V.cellsToAxis(S.ov.query, fig.query, fig.scale, rs[0], rs[1]);
  return V.viewOf(S.ov, s, q, fig.scale);
}

function showCells(view, fragment) {
  const { fig, cells } = S.base;
  const [cs, rs] = windowOf(view);
  const whole = cs[0] === 0 && rs[0] === 0 && cs[1] === fig.matrix.columns - 1 && rs[1] === fig.matrix.rows - 1;
  if (whole) return show({ view, fragment, fig, base: fig, cells, offset: { x: 0, y: 0 } });
  const plot = $('plot');
  const shown = magnifiedFigure(fig, cs, rs, plot.clientWidth - 4, plot.clientHeight - 4, MOST_MAGNIFIED, measure);
  show({ view, fragment, fig: shown, base: fig, cells, offset: { x: cs[0], y: rs[0] } });
}

// ---- Drawing.

function colours(frame, spread) {
  const key = S.colouring + ' ' + S.contrast + ' ' + spread;
  if (!S.colours || S.colours.cells !== frame.cells || S.colours.key !== key)
    S.colours = { cells: frame.cells, key, value: matrixColours(frame.cells, S.colouring === 'enrichment', spread, S.contrast) };
  return S.colours.value;
}

function paint() {
  const f = S.shown;
  if (!f) return;
  const m = f.fig.matrix;
  // One image pixel per cell: lone hits spread to their neighbours, as in the PNG.
  const c = colours(f, m.zoom === 1);
  let rgb = c.rgb;
  const cols = f.cells.columns;
  if (f.fig !== f.base) {
    rgb = new Uint32Array(m.columns * m.rows);
    for (let y = 0; y < m.rows; ++y) rgb.set(c.rgb.subarray((f.offset.y + y) * cols + f.offset.x, (f.offset.y + y) * cols + f.offset.x + m.columns), y * m.columns);
  }
  let fig = f.fig;
  if (S.colouring !== f.base.colouring || S.contrast !== 1) fig = withLegend(fig, c);
  const canvas = $('figure');
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(fig.width * dpr);
  canvas.height = Math.round(fig.height * dpr);
  canvas.style.width = fig.width + 'px';
  canvas.style.height = fig.height + 'px';
  const ctx = canvas.getContext('2d');
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  drawFigure(ctx, fig, matrixCanvas(document, rgb, m.columns, m.rows), S.family);
  S.drawnFigure = fig;
}

/** The figure with its legend saying how the matrix is coloured now. */
function withLegend(fig, c) {
  const texts = fig.texts.slice();
  for (let i = texts.length - 1; i >= 0; --i) {
    if (texts[i].role !== 'legend') continue;
    texts[i] = { ...texts[i], text: legendText(texts[i].text, S.colouring, c, S.contrast) };
    break;
  }
  return { ...fig, texts };
}

// ---- Pointer, readout and moves.

/** Where an event points in the figure shown: figure pixels, and the cell (of the computed figure) there. */
function pointAt(e) {
  const f = S.shown;
  if (!f) return null;
  const r = $('figure').getBoundingClientRect();
  const x = ((e.clientX - r.left) * f.fig.width) / r.width, y = ((e.clientY - r.top) * f.fig.height) / r.height;
  const m = f.fig.matrix;
  const i = Math.floor((x - m.x) / m.zoom), j = Math.floor((y - m.y) / m.zoom);
  const inside = i >= 0 && j >= 0 && i < m.columns && j < m.rows;
  const clamp = (v, n) => Math.max(0, Math.min(n - 1, v));
  return { x, y, inside, col: clamp(i, m.columns) + f.offset.x, row: clamp(j, m.rows) + f.offset.y };
}

/** What the readout shows for a cell of the computed figure: ranges as NAME:START-END and counts as the TSV lists them. */
function readoutAt(col, row) {
  const f = S.shown;
  const base = f.base;
  const sb = V.bandAt(base.source, col), qb = V.bandAt(base.query, row);
  if (!sb || !qb) return null;
  const s = V.cellBases(sb, col, base.scale), q = V.cellBases(qb, row, base.scale);
  let [fwd, rev] = countsAt(f.cells, row * f.cells.columns + col);
  // The drawn grid holds a turned band's strands swapped; the TSV does not.
  if (!!sb.turned !== !!qb.turned) [fwd, rev] = [rev, fwd];
  return { source: V.cellText(s), query: V.cellText(q), forward: fwd, reverse: rev, sourceCell: s, queryCell: q };
}

function hover(p) {
  if (p && !p.inside) p = null;
  const el = $('readout');
  const r = p && readoutAt(p.col, p.row);
  if (!r) {
    el.classList.add('idle');
    return;
  }
  el.classList.remove('idle');
  el.querySelector('[data-axis=source]').textContent = r.source;
  el.querySelector('[data-axis=query]').textContent = r.query;
  el.querySelector('[data-count=forward]').textContent = String(r.forward);
  el.querySelector('[data-count=reverse]').textContent = String(r.reverse);
  el.querySelector('.copied').hidden = true;
}

async function copyAt(p) {
  const r = readoutAt(p.col, p.row);
  if (!r) return;
  hover(p);
  const text = r.source + ' ' + r.query;
  let ok = false;
  try {
    await navigator.clipboard.writeText(text);
    ok = true;
  } catch {
    const t = document.createElement('textarea');
    t.value = text;
    document.body.append(t);
    t.select();
    ok = document.execCommand('copy');
    t.remove();
  }
  const c = $('readout').querySelector('.copied');
  c.hidden = !ok;
  $('readout').dataset.copied = ok ? text : '';
}

/** The axis stretches of drawn cells between two points of the figure shown. */
function stretchesBetween(p, q) {
  const base = S.shown.base;
  const s = V.cellsToAxis(S.ov.source, base.source, base.scale, Math.min(p.col, q.col), Math.max(p.col, q.col));
  const r = V.cellsToAxis(S.ov.query, base.query, base.scale, Math.min(p.row, q.row), Math.max(p.row, q.row));
  return s && r ? [s, r] : null;
}

/** The view of stretches fitted to the plot area, grown about anchor (positions [source, query]; default the middles). */
function fitted(s, q, anchor = null) {
  if (S.html) {
    // Whole computed cells, magnified at most MOST_MAGNIFIED times.
    const plot = $('plot');
    const scale = S.base.fig.scale;
    const w = plot.clientWidth - 120, h = plot.clientHeight - 110;
    const [a, b] = V.fitStretches(S.ov, s, q, w * scale, h * scale, (w * scale) / MOST_MAGNIFIED, anchor);
    return V.viewOf(S.ov, a, b, scale);
  }
  // The room the figure takes depends on what it shows: fitted once to the
  // area the view shown leaves, then to the area the fitted view leaves.
  const plot = $('plot');
  let v = V.fitView(S.ov, s, q, plot.clientWidth - 120, plot.clientHeight - 110, anchor);
  for (let i = 0; i < 2; ++i) {
    const [w, h] = areaFor(v, v.scale);
    v = V.fitView(S.ov, s, q, w, h, anchor);
  }
  return v;
}

const ui = {
  pointAt,
  hover,
  click: copyAt,
  select(x0, y0, x1, y1) {
    const sel = $('selection');
    if (x0 === null || x0 === undefined) {
      sel.hidden = true;
      return;
    }
    const canvas = $('figure');
    const k = canvas.getBoundingClientRect().width / S.shown.fig.width;
    Object.assign(sel.style, {
      left: Math.min(x0, x1) * k + 'px',
      top: Math.min(y0, y1) * k + 'px',
      width: Math.abs(x1 - x0) * k + 'px',
      height: Math.abs(y1 - y0) * k + 'px',
    });
    sel.hidden = false;
  },
  zoomTo(p, q) {
    const st = stretchesBetween(p, q);
    if (st) goTo(fitted(st[0], st[1]));
  },
  zoomAt(p, factor) {
    const at = stretchesBetween(p, p);
    if (!at) return;
    const [s, q] = stretches(S.want);
    const u = (at[0][0] + at[0][1]) / 2, v = (at[1][0] + at[1][1]) / 2;
    const [a, b] = V.zoomedAbout(s, q, u, v, factor);
    goTo(fitted(a, b, [u, v]), { debounce: true });
  },
  zoomBy(factor) {
    const [s, q] = stretches(S.want);
    const [a, b] = V.zoomedAbout(s, q, (s[0] + s[1]) / 2, (q[0] + q[1]) / 2, factor);
    goTo(fitted(a, b), { debounce: true });
  },
  shift(dx, dy) {
    $('stage').style.transform = dx || dy ? 'translate(' + dx + 'px, ' + dy + 'px)' : '';
  },
  pan(dx, dy) {
    // Dragged pixels, as bases at the scale shown: the drawn content follows the pointer.
    const f = S.shown;
    const k = $('figure').getBoundingClientRect().width / f.fig.width;
    const per = f.base.scale / f.fig.matrix.zoom / k;
    const [s, q] = stretches(f.view);
    const [a, b] = V.panned(S.ov, s, q, -dx * per, -dy * per);
    goTo(S.html ? fitted(a, b) : V.viewOf(S.ov, a, b, f.view.scale), { debounce: true });
  },
  panBy(fx, fy) {
    const [s, q] = stretches(S.want);
    const [a, b] = V.panned(S.ov, s, q, fx * (s[1] - s[0]), fy * (q[1] - q[0]));
    goTo(S.html ? fitted(a, b) : V.viewOf(S.ov, a, b, S.want.scale), { debounce: true });
  },
  back() {
    if (depth() > 0) history.back();
  },
  home() {
    goTo(V.overviewView(S.ov));
  },
};

// ---- Controls and exports.

function setUpControls() {
  const r = S.run;
  $('files').textContent = r.source.file + ' × ' + r.query.file;
  document.title = 'dotplot: ' + r.source.file + ' × ' + r.query.file;
  $('home').addEventListener('click', () => ui.home());
  $('back').addEventListener('click', () => ui.back());
  const colouring = $('colouring');
  colouring.value = S.colouring;
  colouring.addEventListener('change', () => {
    S.colouring = colouring.value;
    paint();
    updateExports();
  });
  const contrast = $('contrast');
  const showContrast = () => {
    S.contrast = 2 ** Number(contrast.value);
    $('contrast-value').textContent = '×' + S.contrast;
  };
  contrast.addEventListener('input', () => {
    showContrast();
    paint();
  });
  showContrast();
  $('export-command').addEventListener('click', () => {
    const d = $('command-dialog');
    $('command-text').value = commandLine(S.run, S.shown.view, S.colouring);
    d.showModal();
    $('command-text').select();
  });
  $('command-close').addEventListener('click', () => $('command-dialog').close());
  $('export-canvas').addEventListener('click', () => {
    const a = document.createElement('a');
    a.href = $('figure').toDataURL('image/png');
    a.download = 'dotplot-view.png';
    a.click();
  });
  window.addEventListener('resize', () => {
    if (S.html && S.shown && S.shown.fig !== S.shown.base) showCells(S.shown.view, S.shown.fragment);
  });
}

function updateExports() {
  const v = S.shown && S.shown.view;
  if (!v) return;
  $('export-png').href = pngAddress(v, S.colouring, S.run.colouring);
  $('export-tsv').href = tsvAddress(v);
  $('export-command').dataset.command = commandLine(S.run, v, S.colouring);
}

function message(text) {
  const m = $('message');
  m.textContent = text;
  m.hidden = !text;
}

function fail(text) {
  message(text);
  root.dataset.state = 'failed';
}

// For tests and benchmarks: what the page shows, read through the same code as the readout.
window.tovrinViewer = {
  readoutAt,
  family: () => S.family,
  view: () => S.shown && { ...S.shown.view, fragment: S.shown.fragment },
  wanted: () => S.want && V.formatFragment(S.want, S.ov),
  fit: () => S.fit,
  /** The figure as drawn (its legend saying the colouring shown). */
  figure: () => S.drawnFigure,
  /** Every non-empty cell shown, as TSV lines (0-based, end excluded), or null where a band is grouped. */
  cellsAsTsv() {
    const f = S.shown;
    const out = [];
    const m = f.fig.matrix;
    const { index, columns } = f.cells;
    for (let i = 0; i < index.length; ++i) {
      const row = Math.floor(index[i] / columns), col = index[i] - row * columns;
      if (col < f.offset.x || row < f.offset.y || col >= f.offset.x + m.columns || row >= f.offset.y + m.rows) continue;
      const r = readoutAt(col, row);
      if (r.sourceCell.grouped || r.queryCell.grouped) return null;
      const s = r.sourceCell, q = r.queryCell;
      out.push([s.name, s.from, s.to, q.name, q.from, q.to, r.forward, r.reverse].join('\t'));
    }
    return out;
  },
};

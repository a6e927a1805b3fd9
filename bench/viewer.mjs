// Benchmarks of the viewer in a real browser (Debian's chromium, headless,
// started before the clock runs), against the real `bin/dotplot --view`:
//
//   first   from the command's start to data-state="ready" (Klebsiella pair)
//   zooms   50 views of 1,200 x 900 pixels, widths log-uniform from 1,200 bases
//           to the whole pair, centres uniform, fixed seed: time from setting
//           the address to the view painted, and the part of it spent on the
//           two requests (/api/view, then /api/cells)
//   human   the same for views of at most 10 Mbp a side of the 100 Mbp
//           human-like pair, and its first view against bin/dotplot's time
//
// Usage (after `bash scripts/test.sh` or a build, `npm ci` in tests/browser
// and scripts/fetch-data.sh):
//   node bench/viewer.mjs [first] [zooms] [human]      (default: first zooms)
// Environment: RUNS (first views, default 5), ZOOMS (default 50), HUMAN_ZOOMS
// (default 30), HUMAN_RUNS (first views of it, default 3), SEED (default 17).
// Figures in docs/performance.md.
import fs from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { launchBrowser, startViewer, drawn, run, tempDir, ROOT, GENOMES, DOTPLOT } from '../tests/browser/harness.js';
import * as V from '../java/page/views.js';

const what = process.argv.slice(2).length ? process.argv.slice(2) : ['first', 'zooms'];
const RUNS = Number(process.env.RUNS || 5);
const ZOOMS = Number(process.env.ZOOMS || 50);
const HUMAN_ZOOMS = Number(process.env.HUMAN_ZOOMS || 30);
const HUMAN_RUNS = Number(process.env.HUMAN_RUNS || 3);
const SEED = Number(process.env.SEED || 17);
const kleb = [path.join(GENOMES, 'NTUH-K2044.fa'), path.join(GENOMES, 'Klebs_Kp1084.fa')];

/** A seeded generator of uniform numbers in [0, 1) (mulberry32). */
function uniform(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const median = (xs) => quantile(xs, 0.5);
function quantile(xs, q) {
  const s = xs.slice().sort((a, b) => a - b);
  const i = (s.length - 1) * q, lo = Math.floor(i), hi = Math.ceil(i);
  return s[lo] + (s[hi] - s[lo]) * (i - lo);
}
const ms = (x) => Math.round(x) + ' ms';

/** CPU milliseconds a process has used so far, all its threads (utime + stime, ticks of 10 ms). */
function cpuOf(pid) {
  try {
    const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(f[11]) + Number(f[12])) * 10;
  } catch {
    return NaN;
  }
}

/** From the command's start to the first view drawn, in a browser already running. */
async function firstView(context, files, runs, pagePart = [], cpu = [], phases = []) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const page = await context.newPage();
    const t0 = performance.now();
    const viewer = await startViewer(files);
    const t1 = performance.now();
    await page.goto(viewer.url);
    await drawn(page);
    times.push(performance.now() - t0);
    pagePart.push(performance.now() - t1);
    cpu.push(cpuOf(viewer.pid));
    phases.push(await pagePhases(page));
    await page.close();
    await viewer.stop();
  }
  return times;
}

/** When the page's requests of its first view started and ended, in ms from its navigation's start. */
function pagePhases(page) {
  return page.evaluate(() => {
    const at = (name) => {
      const r = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === name);
      return r ? [r.startTime, r.responseEnd] : [NaN, NaN];
    };
    const nav = performance.getEntriesByType('navigation')[0];
    return { page: [nav.requestStart, nav.responseEnd], script: at('/page/viewer.js'), run: at('/api/run'), view: at('/api/view'), cells: at('/api/cells'), seen: [NaN, performance.now()] };
  });
}

function reportPhases(phases) {
  const row = (name) => `${name} ${ms(median(phases.map((p) => p[name][0])))}-${ms(median(phases.map((p) => p[name][1])))}`;
  console.log(`  in the page (medians, from its navigation's start): ${['page', 'script', 'run', 'view', 'cells'].map(row).join(', ')}; ready seen at ${ms(median(phases.map((p) => p.seen[1])))}`);
}

/**
 * Views of width x height pixels: the source side log-uniform from least
 * bases to most (at most the whole axis), the query side at the same scale,
 * centres uniform. Returns their fragments.
 */
function randomViews(ov, n, least, most, width, height, seed) {
  const r = uniform(seed);
  const out = [];
  const S = ov.source.total, Q = ov.query.total;
  most = Math.min(most, S);
  for (let i = 0; i < n; ++i) {
    const ws = Math.round(Math.exp(Math.log(least) + r() * (Math.log(most) - Math.log(least))));
    const wq = Math.min(Q, Math.round((ws * height) / width));
    const s0 = Math.floor(r() * (S - ws + 1)), q0 = Math.floor(r() * (Q - wq + 1));
    const scale = V.scaleFor(ws, wq, width, height);
    const view = { source: V.axisToRegions(ov.source, s0, s0 + ws), query: V.axisToRegions(ov.query, q0, q0 + wq), scale };
    out.push({ fragment: V.formatFragment(view, ov), bases: [ws, wq], scale });
  }
  return out;
}

/** Times each view from setting the address to painted, in the page. */
async function timeViews(page, views) {
  const rows = [];
  for (const v of views) {
    const t = await page.evaluate(async (fragment) => {
      performance.clearResourceTimings();
      const root = document.documentElement;
      const t0 = performance.now();
      const ready = new Promise((resolve) => {
        const seen = () => root.dataset.state === 'ready' && root.dataset.view === fragment;
        const o = new MutationObserver(() => {
          if (!seen()) return;
          o.disconnect();
          // Painted: the frame after the canvas was drawn.
          requestAnimationFrame(() => resolve(performance.now()));
        });
        o.observe(root, { attributes: true, attributeFilter: ['data-state', 'data-view'] });
      });
      location.hash = fragment;
      const t1 = await ready;
      const req = (name) => performance.getEntriesByType('resource').find((e) => e.name.includes(name));
      const view = req('/api/view?'), cells = req('/api/cells?');
      return { total: t1 - t0, view: view ? view.responseEnd - view.startTime : NaN, cells: cells ? cells.responseEnd - cells.startTime : NaN, bytes: cells ? cells.transferSize : 0 };
    }, v.fragment);
    rows.push({ ...v, ...t });
  }
  return rows;
}

async function overviewOf(page) {
  const runJson = await page.evaluate(() => fetch('/api/run').then((r) => r.json()));
  return {
    source: V.overviewAxis(runJson.source.records, runJson.overview.source),
    query: V.overviewAxis(runJson.query.records, runJson.overview.query, runJson.turned || []),
    scale: runJson.overview.scale,
  };
}

function report(name, rows) {
  const col = (k) => rows.map((r) => r[k]);
  const requests = rows.map((r) => r.view + r.cells);
  console.log(`${name}: ${rows.length} views; to painted median ${ms(median(col('total')))}, p90 ${ms(quantile(col('total'), 0.9))}, max ${ms(Math.max(...col('total')))}`);
  console.log(`  the two requests (server and transfer): median ${ms(median(requests))}, p90 ${ms(quantile(requests, 0.9))}; /api/view median ${ms(median(col('view')))}, /api/cells median ${ms(median(col('cells')))}`);
  console.log(`  the page itself (decoding, colouring, drawing): median ${ms(median(rows.map((r) => r.total - r.view - r.cells)))}`);
  if (process.env.VERBOSE) for (const r of rows) console.log(`  ${Math.round(r.total)}\t${Math.round(r.view)}\t${Math.round(r.cells)}\t${r.scale}\t${r.fragment}`);
}

async function zooms(context, files, n, least, most, name) {
  const viewer = await startViewer(files);
  try {
    const page = await context.newPage();
    await page.goto(viewer.url);
    await drawn(page);
    const ov = await overviewOf(page);
    const views = randomViews(ov, n, least, most, 1200, 900, SEED);
    const c0 = cpuOf(viewer.pid);
    report(name, await timeViews(page, views));
    console.log(`  CPU of the viewer's process per view (mean): ${ms((cpuOf(viewer.pid) - c0) / views.length)}`);
    await page.close();
  } finally {
    await viewer.stop();
  }
}

/**
 * The 100 Mbp human-like pair of seed 1, where bench/run.sh keeps its pairs
 * (.cache/bench/human/human-100M-{src,qry}.fa), made once.
 */
async function humanPair() {
  const dir = path.join(ROOT, '.cache/bench/human');
  const files = [path.join(dir, 'human-100M-src.fa'), path.join(dir, 'human-100M-qry.fa')];
  if (!files.every((f) => fs.existsSync(f))) {
    fs.mkdirSync(dir, { recursive: true });
    const r = await run(path.join(ROOT, 'build/bench/bench_simulate_human'), ['--seed', '1', '100M', ...files]);
    if (r.code !== 0) throw new Error('bench_simulate_human: ' + r.err);
  }
  return files;
}

const context = await launchBrowser({ width: 1500, height: 1250 });
try {
  if (what.includes('first')) {
    const part = [];
    const cpu = [], phases = [];
    const t = await firstView(context, kleb, RUNS, part, cpu, phases);
    console.log(`first view, Klebsiella pair: ${t.length} runs; from the command's start to ready median ${ms(median(t))}, min ${ms(Math.min(...t))}, max ${ms(Math.max(...t))}`);
    console.log(`  from the address printed to ready (the page, its requests, drawing): median ${ms(median(part))}`);
    console.log(`  CPU of the viewer's process up to ready: median ${ms(median(cpu))}`);
    reportPhases(phases);
  }
  if (what.includes('zooms')) await zooms(context, kleb, ZOOMS, 1200, Infinity, 'zooms, Klebsiella pair');
  if (what.includes('human')) {
    const files = await humanPair();
    const out = tempDir('tovrin-bench-');
    // bin/dotplot and the viewer's first view in turn, HUMAN_RUNS times each.
    const command = [], first = [], commandCpu = [], firstCpu = [];
    for (let i = 0; i < HUMAN_RUNS; ++i) {
      const t0 = performance.now();
      const r = await run('/usr/bin/time', ['-f', 'cpu %U %S', DOTPLOT, ...files, path.join(out, 'h.png')]);
      command.push(performance.now() - t0);
      if (r.code !== 0) throw new Error(r.err);
      const c = /cpu ([\d.]+) ([\d.]+)\s*$/.exec(r.err);
      commandCpu.push(c ? (Number(c[1]) + Number(c[2])) * 1000 : NaN);
      first.push(...(await firstView(context, files, 1, [], firstCpu)));
    }
    console.log(`first view, 100 Mbp human-like pair: median ${ms(median(first))} from the command's start to ready (${first.map(ms).join(', ')}); bin/dotplot alone median ${ms(median(command))} (${command.map(ms).join(', ')}); ratio ${(median(first) / median(command)).toFixed(2)}`);
    console.log(`  CPU: the viewer's process up to ready median ${ms(median(firstCpu))} (${firstCpu.map(ms).join(', ')}); bin/dotplot median ${ms(median(commandCpu))} (${commandCpu.map(ms).join(', ')}); ratio ${(median(firstCpu) / median(commandCpu)).toFixed(2)}`);
    await zooms(context, files, HUMAN_ZOOMS, 1200, 10e6, 'zooms of at most 10 Mbp a side, 100 Mbp human-like pair');
  }
} finally {
  await context.close();
}

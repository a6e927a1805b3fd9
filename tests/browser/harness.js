// What the browser tests share: Debian's chromium through playwright-core, the
// real `bin/dotplot --view` as a child process, the command's own TSV and PNG
// of a view to check the page against, and small FASTA fixtures.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
/** The command under test (TOVRIN_DOTPLOT names another launcher, e.g. of another build). */
export const DOTPLOT = process.env.TOVRIN_DOTPLOT || path.join(ROOT, 'bin/dotplot');
export const GENOMES = path.join(ROOT, '.cache/genomes');
/** Screenshots the tests take, to look at (never compared with a stored picture). */
export const SHOTS = path.join(ROOT, 'build/browser-tests');

/** A folder of its own, removed when the process ends. */
export function tempDir(prefix) {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  process.on('exit', () => fs.rmSync(d, { recursive: true, force: true }));
  return d;
}

/**
 * Debian's chromium, headless, with a fresh profile and no background
 * networking (the machine's network is closed; never a downloaded browser).
 */
export async function launchBrowser({ width = 1500, height = 1500 } = {}) {
  const profile = tempDir('tovrin-chromium-');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width, height },
    deviceScaleFactor: 1,
    acceptDownloads: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  return context;
}

/** A page that fails the test on any error of its own. */
export async function newPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

/**
 * Starts `bin/dotplot --view --no-browser ARGS` and reads its one line for the
 * address. Returns { url, origin, line, pid, stop() } (pid: the JVM's, as the
 * launcher execs java); stop ends it with SIGTERM and gives its exit status.
 */
export async function startViewer(args) {
  const child = spawn(DOTPLOT, ['--view', '--no-browser', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
  const line = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('no address from dotplot --view within 120 s: ' + err)), 120000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^dotplot: viewing .* at http:\/\/127\.0\.0\.1:\d+\/\?token=\S+$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(m[0]);
      }
    });
    exited.then((code) => reject(new Error('dotplot --view ended (' + code + ') before its address: ' + err + out)));
  });
  const url = line.slice(line.lastIndexOf(' ') + 1);
  return {
    url,
    origin: new URL(url).origin,
    line,
    pid: child.pid,
    async stop() {
      child.kill('SIGTERM');
      const t = setTimeout(() => child.kill('SIGKILL'), 15000);
      const code = await exited;
      clearTimeout(t);
      return code;
    },
  };
}

/** Runs a command; resolves with its exit status, standard output and error. */
export function run(cmd, args, options = {}) {
  return new Promise((resolve) => {
    const child = spawn(cmd, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let out = '', err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('exit', (code) => resolve({ code, out, err }));
  });
}

/** The regions and scale a view's fragment names: { source, query, scale }; an axis it leaves out is [] (the whole axis). */
export function fragmentView(fragment) {
  const v = { source: [], query: [], scale: 0 };
  for (const part of fragment.split('&')) {
    const [k, x] = [part.slice(0, part.indexOf('=')), decodeURIComponent(part.slice(part.indexOf('=') + 1))];
    if (k === 'scale') v.scale = Number(x);
    else v[k].push(x);
  }
  return v;
}

/**
 * The command's own outputs for a view's fragment: `bin/dotplot [options]
 * --source-region ... --query-region ... --scale S --tsv t.tsv source query
 * v.png` (no regions for an axis the fragment leaves out: the whole axis, as
 * the command draws it). Returns { lines (the TSV's, sorted), png (Buffer) }.
 */
export async function commandOutputs(files, fragment, options = []) {
  const view = fragmentView(fragment);
  const dir = tempDir('tovrin-cmd-');
  const tsv = path.join(dir, 'v.tsv'), png = path.join(dir, 'v.png');
  const args = [...options];
  for (const r of view.source) args.push('--source-region', r);
  for (const r of view.query) args.push('--query-region', r);
  args.push('--scale', String(view.scale), '--tsv', tsv, files[0], files[1], png);
  const r = await run(DOTPLOT, args);
  assert.equal(r.code, 0, 'dotplot ' + args.join(' ') + ': ' + r.err + r.out);
  return { lines: tsvLines(fs.readFileSync(tsv, 'utf8')), png: fs.readFileSync(png) };
}

/** The data lines of a TSV, sorted. */
export function tsvLines(text) {
  const lines = text.split('\n').filter(Boolean);
  assert.equal(lines[0], 'source\tsource_start\tsource_end\tquery\tquery_start\tquery_end\tforward\treverse');
  return lines.slice(1).sort();
}

/** Waits until the page has drawn a view other than `previous` (any view when it is undefined). */
export async function drawn(page, previous) {
  try {
    await page.waitForFunction(
      (prev) => {
        const d = document.documentElement.dataset;
        if (d.state === 'failed') throw new Error('the page failed: ' + document.getElementById('message').textContent);
        return d.state === 'ready' && d.view !== prev;
      },
      previous,
      { timeout: 30000 },
    );
  } catch (e) {
    const state = await page.evaluate(() => [document.documentElement.dataset.state, document.documentElement.dataset.view, document.getElementById('message').textContent]).catch(() => []);
    throw new Error(e.message + '\n(state, view, message: ' + JSON.stringify(state) + '; page errors: ' + JSON.stringify(page.errors) + ')');
  }
  return page.evaluate(() => window.tovrinViewer.view());
}

/** The view the page shows now: { source, query, scale, fragment }. */
export const shownView = (page) => page.evaluate(() => window.tovrinViewer.view());

/** Page coordinates of the centre of drawn cell (col, row) of the figure shown. */
export async function cellPoint(page, col, row) {
  const box = await page.locator('#figure').boundingBox();
  const m = await page.evaluate(() => window.tovrinViewer.figure().matrix);
  return { x: box.x + m.x + (col + 0.5) * m.zoom, y: box.y + m.y + (row + 0.5) * m.zoom };
}

/** What the readout shows after the mouse moves to a point. */
export async function readoutAt(page, point) {
  await page.mouse.move(point.x, point.y);
  return page.evaluate(() => {
    const el = document.getElementById('readout');
    const t = (sel) => el.querySelector(sel).textContent;
    return { idle: el.classList.contains('idle'), source: t('[data-axis=source]'), query: t('[data-axis=query]'), forward: Number(t('[data-count=forward]')), reverse: Number(t('[data-count=reverse]')) };
  });
}

/** A TSV line (0-based, end excluded) as the readout writes it (1-based, inclusive). */
export function readoutOfLine(line) {
  const [s, s0, s1, q, q0, q1, f, r] = line.split('\t');
  return { source: `${s}:${Number(s0) + 1}-${s1}`, query: `${q}:${Number(q0) + 1}-${q1}`, forward: Number(f), reverse: Number(r) };
}

/** Deterministic bases: a small linear congruential generator, seeded. */
export function randomBases(n, seed) {
  let x = seed >>> 0;
  let s = '';
  for (let i = 0; i < n; ++i) {
    x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
    s += 'ACGT'[x >>> 30];
  }
  return s;
}

export function reverseComplement(s) {
  const c = { A: 'T', C: 'G', G: 'C', T: 'A', N: 'N' };
  let out = '';
  for (let i = s.length - 1; i >= 0; --i) out += c[s[i]];
  return out;
}

export function writeFasta(file, records) {
  const text = records.map(([name, seq]) => '>' + name + '\n' + seq.replace(/(.{70})/g, '$1\n').replace(/\n$/, '') + '\n').join('');
  fs.writeFileSync(file, text);
}

/**
 * A small pair that shows the points, written into dir: two records a side
 * (borders, names), a forward stretch, an inverted one, a repeat off the
 * diagonal, a deletion. Source chrA (24,000 bases), chrB (7,777); query ctg1
 * (26,000), ctg2 (7,277). Returns the two file names.
 */
export function smallPair(dir) {
  let chrA = randomBases(24000, 1);
  chrA = chrA.slice(0, 18000) + chrA.slice(3000, 3600) + chrA.slice(18600);
  const chrB = randomBases(7777, 2);
  const ctg1 = chrA.slice(0, 9000) + reverseComplement(chrA.slice(9000, 15000)) + randomBases(2000, 3) + chrA.slice(15000);
  const ctg2 = chrB.slice(0, 4000) + chrB.slice(4500);
  const files = [path.join(dir, 'src.fa'), path.join(dir, 'qry.fa')];
  writeFasta(files[0], [['chrA', chrA], ['chrB', chrB]]);
  writeFasta(files[1], [['ctg1', ctg1], ['ctg2', ctg2]]);
  return files;
}

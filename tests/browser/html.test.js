// The page `bin/dotplot --html` writes: it opens with the network blocked,
// draws the plot as the command's PNG, and its readout (also magnified)
// gives the command's TSV.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  launchBrowser, newPage, drawn, cellPoint, readoutAt, readoutOfLine, smallPair, tempDir, run, tsvLines, DOTPLOT, SHOTS,
} from './harness.js';
import { compareWithPng, assertSamePicture } from './pixels.js';

const dir = tempDir('tovrin-html-');
const files = smallPair(dir);
const out = (name) => path.join(dir, name);

let context;
before(async () => {
  context = await launchBrowser();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(() => context?.close());

test('the --html page works offline: first view as the PNG, readout as the TSV, magnified cells', async () => {
  const r = await run(DOTPLOT, ['--tsv', out('p.tsv'), '--html', out('p.html'), ...files, out('p.png')]);
  assert.equal(r.code, 0, r.out + r.err);
  const lines = tsvLines(fs.readFileSync(out('p.tsv'), 'utf8'));

  // No network: every request but the page's own file is refused, and recorded.
  await context.setOffline(true);
  const asked = [];
  await context.route(/^(?!file:)/, (route) => {
    asked.push(route.request().url());
    return route.abort();
  });
  const page = await newPage(context);
  page.on('request', (q) => {
    if (!q.url().startsWith('file:') && !q.url().startsWith('data:')) asked.push(q.url());
  });
  await page.goto(pathToFileURL(out('p.html')).href);
  const first = await drawn(page);
  assert.equal(first.fragment, 'scale=28');
  assertSamePicture(await compareWithPng(page, fs.readFileSync(out('p.png'))), 'the --html page');
  assert.deepEqual((await page.evaluate(() => window.tovrinViewer.cellsAsTsv())).sort(), lines);

  // The readout at a few cells with hits: a line of the TSV each.
  for (const line of [lines[0], lines[Math.floor(lines.length / 2)], lines[lines.length - 1]]) {
    const [s, s0, , q, q0] = line.split('\t');
    const col = Number(s0) / 28 + (s === 'chrB' ? 858 : 0), row = Number(q0) / 28 + (q === 'ctg2' ? 929 : 0);
    assert.deepEqual(await readoutAt(page, await cellPoint(page, col, row)), { idle: false, ...readoutOfLine(line) });
  }

  // Magnified: a dragged rectangle shows those computed cells larger, read the same.
  const a = await cellPoint(page, 300, 290), b = await cellPoint(page, 360, 330);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 5 });
  await page.mouse.up();
  const zoom = await drawn(page, first.fragment);
  assert.match(zoom.fragment, /^source=chrA:\d+-\d+&query=ctg1:\d+-\d+&scale=28$/);
  const m = await page.evaluate(() => window.tovrinViewer.figure().matrix);
  assert.ok(m.zoom >= 8, 'cells magnified: ' + m.zoom);
  const shown = (await page.evaluate(() => window.tovrinViewer.cellsAsTsv())).sort();
  assert.ok(shown.length > 10 && shown.every((l) => lines.includes(l)), 'the cells shown are the TSV\'s');
  const line = shown[Math.floor(shown.length / 2)];
  const [, s0, , , q0] = line.split('\t').map(Number);
  const [c0, r0] = [Number(/chrA:(\d+)/.exec(zoom.fragment)[1]) - 1, Number(/ctg1:(\d+)/.exec(zoom.fragment)[1]) - 1];
  assert.deepEqual(await readoutAt(page, await cellPoint(page, (s0 - c0) / 28, (q0 - r0) / 28)), { idle: false, ...readoutOfLine(line) });
  await page.screenshot({ path: path.join(SHOTS, 'html-magnified.png') });

  assert.deepEqual(asked, [], 'no request left the page');
  assert.deepEqual(page.errors, []);
  await context.unroute(/^(?!file:)/);
  await context.setOffline(false);
});

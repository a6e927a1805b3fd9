// The viewer on the fetched genomes: the Klebsiella pair's first view is the
// command's PNG; with --layout on the B. anthracis contigs against the slice
// they come from, the readout in a turned contig gives the TSV's counts and
// ranges, and a zoom into it stays turned and exact.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import {
  launchBrowser, newPage, startViewer, commandOutputs, drawn, shownView, cellPoint, readoutAt, readoutOfLine, GENOMES, SHOTS,
} from './harness.js';
import { compareWithPng, assertSamePicture } from './pixels.js';

const kleb = [path.join(GENOMES, 'NTUH-K2044.fa'), path.join(GENOMES, 'Klebs_Kp1084.fa')];
const anthracis = [path.join(GENOMES, 'B_anthracis_Mslice.fa'), path.join(GENOMES, 'B_anthracis_contigs.fa')];

let context;
before(async () => {
  context = await launchBrowser();
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(() => context?.close());

/** Checks the view shown against the command run with options: its cells, and its picture against png (default: the command's). */
async function exact(page, files, options, png = null) {
  const view = await shownView(page);
  const out = await commandOutputs(files, view.fragment, options);
  assert.deepEqual((await page.evaluate(() => window.tovrinViewer.cellsAsTsv())).sort(), out.lines, 'the counts of --tsv at ' + view.fragment);
  assertSamePicture(await compareWithPng(page, png || out.png), view.fragment);
  assert.deepEqual(page.errors, []);
  return out.lines;
}

test('the first view of the Klebsiella pair is the command\'s PNG', async () => {
  const viewer = await startViewer(kleb);
  try {
    const page = await newPage(context);
    await page.goto(viewer.url);
    const view = await drawn(page);
    assert.equal(view.fragment, 'scale=4561');
    await exact(page, kleb, []);
  } finally {
    assert.equal(await viewer.stop(), 0);
  }
});

test('--layout: the readout in a turned contig, and a zoom into it', async () => {
  const viewer = await startViewer(['--layout', ...anthracis]);
  try {
    const page = await newPage(context);
    await page.goto(viewer.url);
    const first = await drawn(page);
    const lines = await exact(page, anthracis, ['--layout']);
    const fig = await page.evaluate(() => window.tovrinViewer.figure());
    const band = fig.query.find((b) => b.label === '138237 (-)');
    assert.ok(band && band.turned, 'contig 138237 is turned');
    // A cell of its diagonal: the TSV counts its hits as reverse; the picture draws them forward, mirrored.
    const line = lines.find((l) => l.startsWith('B_anthracis_Mslice\t146682\t146943\t138237\t10179\t10440\t0\t'));
    assert.ok(line, 'reverse hits of 138237:10180-10440 on the slice at 146683-146943');
    const [, s0, , , q0] = line.split('\t').map(Number);
    const col = s0 / fig.scale, row = band.start + band.pixels - 1 - q0 / fig.scale;
    assert.deepEqual(await readoutAt(page, await cellPoint(page, col, row)), { idle: false, ...readoutOfLine(line) });

    // Zoom to a part of the contig: still turned, still exact.
    const a = await cellPoint(page, col - 30, row - 30), b = await cellPoint(page, col + 30, row + 30);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(b.x, b.y, { steps: 5 });
    await page.mouse.up();
    const zoom = await drawn(page, first.fragment);
    assert.match(zoom.fragment, /query=138237%3A|query=138237:/);
    const served = await (await page.request.get(viewer.origin + (await page.getAttribute('#export-png', 'href')))).body();
    const zoomed = await exact(page, anthracis, [], served);
    const z = await page.evaluate(() => window.tovrinViewer.figure());
    assert.ok(z.query.every((q) => q.turned), 'the contig stays turned: ' + z.query.map((q) => q.label));
    // The readout of a hit in the zoomed view.
    const there = zoomed[Math.floor(zoomed.length / 2)];
    const [, t0, , , u0] = there.split('\t').map(Number);
    const qb = z.query[0];
    const zc = (t0 - Number(/B_anthracis_Mslice:(\d+)/.exec(zoom.source[0])[1]) + 1) / z.scale;
    const zr = qb.start + qb.pixels - 1 - (u0 - qb.segments[0].from) / z.scale;
    assert.deepEqual(await readoutAt(page, await cellPoint(page, zc, zr)), { idle: false, ...readoutOfLine(there) });
    await page.screenshot({ path: path.join(SHOTS, 'turned-contig.png') });
  } finally {
    assert.equal(await viewer.stop(), 0);
  }
});

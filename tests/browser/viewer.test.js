// The viewer in a real browser against the real `bin/dotplot --view`: each
// case moves to a view and checks it against the command's own TSV of the same
// regions and scale, and its picture against the server's PNG of the view.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  launchBrowser, newPage, startViewer, commandOutputs, drawn, shownView, cellPoint, readoutAt, readoutOfLine,
  smallPair, tempDir, run, DOTPLOT, SHOTS,
} from './harness.js';
import { compareWithPng, assertSamePicture } from './pixels.js';

const files = smallPair(tempDir('tovrin-viewer-'));

let context, viewer;
before(async () => {
  [context, viewer] = await Promise.all([launchBrowser(), startViewer(files)]);
  fs.mkdirSync(SHOTS, { recursive: true });
});
after(async () => {
  await context?.close();
  if (viewer) assert.equal(await viewer.stop(), 0, 'dotplot --view ends with status 0 on SIGTERM');
});

/** A fresh page on the viewer (at a fragment), once it has drawn. */
async function open(fragment = '') {
  const page = await newPage(context);
  await page.goto(viewer.url + (fragment ? '#' + fragment : ''));
  await drawn(page);
  return page;
}

/**
 * The view shown is exact: its cells are the command's TSV for the same
 * regions and scale, and its picture is the server's PNG of the view, or the
 * command's when asked (pixel for pixel but for anti-aliasing inside texts).
 */
async function checkView(page, { commandPicture = false } = {}) {
  const view = await shownView(page);
  const { lines, png } = await commandOutputs(files, view.fragment);
  const cells = await page.evaluate(() => window.tovrinViewer.cellsAsTsv());
  assert.ok(cells, 'no grouped band in these views');
  assert.deepEqual(cells.sort(), lines, 'the page holds the counts of --tsv for ' + view.fragment);
  const picture = commandPicture ? png : await (await page.request.get(viewer.origin + (await page.getAttribute('#export-png', 'href')))).body();
  assertSamePicture(await compareWithPng(page, picture), view.fragment);
  assert.deepEqual(page.errors, []);
  return { view, lines };
}

/** Axis stretch of a view's regions on one record: [first, last] bases (1-based) of its NAME:S-E regions. */
function span(regions, name) {
  const r = regions.map((t) => /^(.*):(\d+)-(\d+)$/.exec(t)).filter((m) => m && m[1] === name);
  return r.length ? [Number(r[0][2]), Number(r[r.length - 1][3])] : null;
}

/** Drags from one drawn cell to another with the left button (Shift held, or the middle button: a pan). */
async function drag(page, from, to, how = '') {
  const a = await cellPoint(page, ...from), b = await cellPoint(page, ...to);
  const button = how === 'middle' ? 'middle' : 'left';
  if (how === 'shift') await page.keyboard.down('Shift');
  await page.mouse.move(a.x, a.y);
  await page.mouse.down({ button });
  await page.mouse.move(b.x, b.y, { steps: 6 });
  await page.mouse.up({ button });
  if (how === 'shift') await page.keyboard.up('Shift');
}

/** Does something, and waits until the page has drawn the view it leads to. */
async function moveBy(page, action) {
  const before = (await shownView(page)).fragment;
  await action();
  return drawn(page, before);
}

const overviewScale = Math.ceil(Math.max(24000 + 7777, 26000 + 7277) / 1200);
const overview = 'scale=' + overviewScale;
const regionView = 'source=chrA:4001-10000&query=ctg1:4001-10000&scale=7';

// Each case: where the page starts, how it moves (leaving the page at the view
// it leads to), and what must hold of that view besides matching the command.
const cases = [
  {
    name: 'the first view is the whole pair as the command draws it',
    async check(view, page) {
      assert.equal(view.fragment, overview);
      assert.deepEqual([view.source, view.query], [['chrA', 'chrB'], ['ctg1', 'ctg2']]);
      await page.screenshot({ path: path.join(SHOTS, 'first-view.png') });
    },
    commandPicture: true,
  },
  {
    name: 'a dragged rectangle zooms to it, widened to fill the window, at one scale',
    move: (page) => moveBy(page, () => drag(page, [100, 120], [400, 260])),
    async check(view, page) {
      const [fw, fh] = await page.evaluate(() => window.tovrinViewer.fit());
      const s = span(view.source, 'chrA'), q = span(view.query, 'ctg1');
      // The rectangle's bases lie within the view.
      assert.ok(s[0] <= 100 * overviewScale + 1 && s[1] >= 401 * overviewScale, 'source ' + s);
      assert.ok(q[0] <= 120 * overviewScale + 1 && q[1] >= 261 * overviewScale, 'query ' + q);
      const sw = s[1] - s[0] + 1, qw = q[1] - q[0] + 1;
      assert.equal(view.scale, Math.ceil(Math.max(sw / fw, qw / fh)));
      // Widened on its shorter side: the view has the shape of the window's matrix.
      assert.ok(Math.abs(sw / fw - qw / fh) <= 0.01 * Math.max(sw / fw, qw / fh) + 1, `${sw}/${fw} against ${qw}/${fh}`);
    },
  },
  {
    name: 'the wheel zooms about the pointer',
    async move(page) {
      const p = await cellPoint(page, 300, 600);
      await page.mouse.move(p.x, p.y);
      return moveBy(page, () => page.mouse.wheel(0, -100));
    },
    check(view) {
      const s = span(view.source, 'chrA'), q = span(view.query, 'ctg1');
      // The bases under the pointer keep their place in the view: the stretches grew about them.
      const fraction = (x, [a, b]) => (x - a) / (b - a + 1);
      assert.ok(Math.abs(fraction(300.5 * overviewScale, s) - 300.5 / 1136) < 0.01, 'source ' + s);
      assert.ok(Math.abs(fraction(600.5 * overviewScale, q) - 600.5 / 1189) < 0.01, 'query ' + q);
      assert.ok(view.scale <= Math.ceil(overviewScale / 2) + 1, 'zoomed in twice: ' + view.scale);
    },
  },
  {
    name: '+ zooms in about the middle, - zooms back out',
    move: (page) => moveBy(page, () => page.keyboard.press('+')),
    async check(view, page) {
      assert.ok(view.scale <= Math.ceil(overviewScale / 2) + 1, view.fragment);
      const out = await moveBy(page, () => page.keyboard.press('-'));
      assert.ok(out.scale > view.scale, out.fragment);
    },
  },
  {
    name: 'arrows pan by a quarter of the view at the same scale',
    at: regionView,
    move: (page) => moveBy(page, () => page.keyboard.press('ArrowRight')),
    check(view) {
      assert.equal(view.fragment, 'source=chrA:5501-11500&query=ctg1:4001-10000&scale=7');
    },
  },
  {
    name: 'Shift-drag pans: the plot follows the pointer',
    at: regionView,
    move: (page) => moveBy(page, () => drag(page, [400, 400], [300, 450], 'shift')),
    check(view) {
      // 100 cells to the left shows 700 bases further on; 50 cells down, 350 bases back.
      assert.equal(view.fragment, 'source=chrA:4701-10700&query=ctg1:3651-9650&scale=7');
    },
  },
  {
    name: 'the middle button pans as Shift-drag does',
    at: regionView,
    move: (page) => moveBy(page, () => drag(page, [300, 450], [400, 400], 'middle')),
    check(view) {
      assert.equal(view.fragment, 'source=chrA:3301-9300&query=ctg1:4351-10350&scale=7');
    },
  },
  {
    name: 'Backspace goes back to the view before',
    async move(page) {
      await moveBy(page, () => page.keyboard.press('+'));
      return moveBy(page, () => page.keyboard.press('Backspace'));
    },
    check(view) {
      assert.equal(view.fragment, overview);
    },
  },
  {
    name: 'a bookmarked view reloads as it was; Home shows the whole pair',
    at: 'source=chrB:2001-6000&query=ctg2:1501-5500&scale=4',
    async move(page) {
      await page.reload();
      return drawn(page);
    },
    async check(view, page) {
      assert.equal(view.fragment, 'source=chrB:2001-6000&query=ctg2:1501-5500&scale=4');
      assert.ok(!page.url().includes('token='), 'no token in the address: ' + page.url());
      const home = await moveBy(page, () => page.keyboard.press('Home'));
      assert.equal(home.fragment, overview);
      await page.goBack();
      assert.equal((await drawn(page, overview)).fragment, view.fragment);
    },
  },
  {
    name: 'zooming in stops at one base per pixel',
    move: (page) => moveBy(page, () => drag(page, [200, 200], [205, 204])),
    async check(view, page) {
      assert.equal(view.scale, 1);
      await page.screenshot({ path: path.join(SHOTS, 'one-base-per-pixel.png') });
    },
  },
  {
    name: 'the readout at an interior cell and at the border cells of two records',
    async check(view, page) {
      const { lines } = await commandOutputs(files, view.fragment);
      // Interior: a cell of the first diagonal, well inside chrA and ctg1.
      const inner = lines.find((l) => l.startsWith('chrA\t2800\t2828\tctg1\t2800\t'));
      assert.deepEqual(await readoutAt(page, await cellPoint(page, 100, 100)), { idle: false, ...readoutOfLine(inner) });
      // An empty cell reads 0 and 0.
      assert.deepEqual(await readoutAt(page, await cellPoint(page, 100, 10)), { idle: false, source: 'chrA:2801-2828', query: 'ctg1:281-308', forward: 0, reverse: 0 });
      // Cells at the ends of records hold fewer bases: ctg1's last row its last 16, chrB's last
      // column its last 21 and ctg2's last row its last 25 (the corner of the plot).
      for (const [start, col, row] of [['chrA\t23968\t23996\tctg1\t25984\t26000\t', 856, 928], ['chrB\t7756\t7777\tctg2\t7252\t7277\t', 1135, 1188]]) {
        const line = lines.find((l) => l.startsWith(start));
        assert.ok(line, 'a hit in the border cell ' + start);
        assert.deepEqual(await readoutAt(page, await cellPoint(page, col, row)), { idle: false, ...readoutOfLine(line) });
      }
      // Off the matrix, the readout waits.
      const box = await page.locator('#figure').boundingBox();
      assert.equal((await readoutAt(page, { x: box.x + 3, y: box.y + 3 })).idle, true);
    },
  },
  {
    name: 'the readout in a region view, and a click copies the two ranges',
    at: regionView,
    async check(view, page) {
      const { lines } = await commandOutputs(files, view.fragment);
      // Regions start at base 4001: cell 0 holds bases 4001-4007.
      const line = lines.find((l) => l.startsWith('chrA\t4700\t4707\tctg1\t4700\t'));
      const p = await cellPoint(page, 100, 100);
      assert.deepEqual(await readoutAt(page, p), { idle: false, ...readoutOfLine(line) });
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: viewer.origin });
      await page.mouse.down();
      await page.mouse.up();
      await page.waitForFunction(() => document.getElementById('readout').dataset.copied);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'chrA:4701-4707 ctg1:4701-4707');
      assert.equal((await shownView(page)).fragment, regionView, 'a click does not zoom');
    },
  },
  {
    name: 'counts and enrichment colourings and the contrast recolour without recomputing',
    async check(view, page) {
      const asked = [];
      page.on('request', (r) => asked.push(r.url()));
      await page.selectOption('#colouring', 'enrichment');
      const png = async (colour) => (await page.request.get(viewer.origin + '/api/png?source=chrA&source=chrB&query=ctg1&query=ctg2&scale=' + overviewScale + '&colour=' + colour)).body();
      assertSamePicture(await compareWithPng(page, await png('enrichment')), 'enrichment');
      await page.locator('#contrast').fill('3');
      const strong = await compareWithPng(page, await png('enrichment'));
      assert.ok(strong.outside > 0, 'a higher contrast changes the colours');
      await page.locator('#contrast').fill('0');
      await page.selectOption('#colouring', 'counts');
      assert.deepEqual(asked, [], 'nothing asked of the server');
    },
  },
  {
    name: 'a burst of zooms ends on the last one',
    async move(page) {
      const changes = await page.evaluateHandle(() => {
        const seen = [];
        new MutationObserver(() => seen.push(document.documentElement.dataset.view)).observe(document.documentElement, { attributeFilter: ['data-view'] });
        return seen;
      });
      // Each step waits past the debounce, so that its request goes out before the next.
      // In, in, out (back to where the last but one was on its way), in, in.
      for (const [col, row, dy] of [[300, 300, -100], [500, 700, -100], [200, 900, 100], [800, 400, -100], [600, 600, -100]]) {
        const p = await cellPoint(page, col, row);
        await page.mouse.move(p.x, p.y);
        await page.mouse.wheel(0, dy);
        await page.waitForTimeout(130);
      }
      const last = await page.evaluate(() => window.tovrinViewer.wanted());
      await page.waitForFunction((v) => document.documentElement.dataset.state === 'ready' && document.documentElement.dataset.view === v, last, { timeout: 30000 });
      await page.waitForTimeout(500); // nothing older may land after it
      const seen = await changes.jsonValue();
      assert.equal(seen[seen.length - 1], last, 'the last view drawn is the last asked for: ' + seen.join(' | '));
      return shownView(page);
    },
    check() {},
  },
  {
    name: 'a zoom undone while its view is on its way leaves the view as it was',
    async move(page) {
      // The view's answer is held back, so that it is still on its way when the zoom is undone.
      await page.route('**/api/view?**', async (route) => {
        await new Promise((r) => setTimeout(r, 600));
        await route.continue().catch(() => {});
      });
      const p = await cellPoint(page, 400, 400);
      await page.mouse.move(p.x, p.y);
      await page.mouse.wheel(0, -100);
      await page.waitForFunction(() => document.documentElement.dataset.state === 'computing');
      await page.mouse.wheel(0, 100);
      await page.waitForTimeout(1500);
      await page.unroute('**/api/view?**');
      assert.deepEqual(await page.evaluate(() => [document.documentElement.dataset.state, document.documentElement.dataset.view, location.hash]), ['ready', overview, '#' + overview]);
      return shownView(page);
    },
    check() {},
  },
  {
    name: 'the exports: the PNG and TSV of the view, and the command line that draws them',
    at: regionView,
    async check(view, page) {
      const download = async (selector) => {
        const [d] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
        return fs.readFileSync(await d.path());
      };
      const png = await download('#export-png'), tsv = await download('#export-tsv');
      await page.click('#export-command');
      const line = await page.inputValue('#command-text');
      assert.equal(line, 'bin/dotplot --source-region chrA:4001-10000 --query-region ctg1:4001-10000 --scale 7 src.fa qry.fa view.png');
      // The line as given, in a folder that holds the files under the names it uses, with the TSV asked for too.
      const d = tempDir('tovrin-export-');
      fs.mkdirSync(path.join(d, 'bin'));
      fs.symlinkSync(DOTPLOT, path.join(d, 'bin/dotplot'));
      fs.symlinkSync(files[0], path.join(d, 'src.fa'));
      fs.symlinkSync(files[1], path.join(d, 'qry.fa'));
      const r = await run('bash', ['-c', line.replace(/^bin\/dotplot /, 'bin/dotplot --tsv view.tsv ')], { cwd: d });
      assert.equal(r.code, 0, r.out + r.err);
      assert.ok(tsv.equals(fs.readFileSync(path.join(d, 'view.tsv'))), 'the TSV export is what --tsv writes');
      assert.ok(png.equals(fs.readFileSync(path.join(d, 'view.png'))), 'the PNG export is what the command draws');
      // Esc closes the dialog, and only that.
      await page.focus('#command-close');
      await page.keyboard.press('Escape');
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => document.getElementById('command-dialog').open), false);
      assert.equal((await shownView(page)).fragment, regionView);
      assert.equal(await page.evaluate(() => window.tovrinViewer.wanted()), regionView);
    },
  },
];

for (const c of cases) {
  test(c.name, async () => {
    const page = await open(c.at);
    if (c.move) await c.move(page);
    await c.check(await shownView(page), page);
    await checkView(page, { commandPicture: c.commandPicture });
    await page.close();
  });
}

test('--at opens its view first, fitted to the window when it gives no scale', async () => {
  const at = 'source=chrB:2001-6000&query=ctg2:1501-5500';
  const other = await startViewer(['--at', at, ...files]);
  try {
    const page = await newPage(context);
    await page.goto(other.url);
    const view = await drawn(page);
    assert.match(view.fragment, /^source=chrB:2001-6000&query=ctg2:1501-5500&scale=\d+$/);
    const [fw, fh] = await page.evaluate(() => window.tovrinViewer.fit());
    assert.equal(view.scale, Math.ceil(Math.max(4000 / fw, 4000 / fh)));
    const { lines } = await commandOutputs(files, view.fragment);
    assert.deepEqual((await page.evaluate(() => window.tovrinViewer.cellsAsTsv())).sort(), lines);
    await page.close();
  } finally {
    assert.equal(await other.stop(), 0);
  }
});

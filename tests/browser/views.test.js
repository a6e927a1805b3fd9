// The page's view arithmetic (java/page/views.js) where the browser tests do
// not reach easily: names that need encoding, regions of turned records,
// grouped bands; no browser needed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import * as V from '../../java/page/views.js';

const records = [
  { name: 'chr1', length: 1000 },
  { name: 'a&b=c#d%e', length: 500 },
  { name: 'x:1-5', length: 300 }, // a name that looks like a region
  { name: 'tiny1', length: 40 },
  { name: 'tiny2', length: 60 },
];
const ov = {
  source: V.overviewAxis(records, ['chr1', 'a&b=c#d%e']),
  query: V.overviewAxis(records, ['x:1-5', 'chr1', 'tiny1', 'tiny2'], ['chr1']),
  scale: 10,
};

test('regions as the command reads them', () => {
  const lengths = new Map(records.map((r) => [r.name, r.length]));
  const cases = [
    ['chr1', { name: 'chr1', from: 0, length: 1000 }],
    ['chr1:1-1,000', { name: 'chr1', from: 0, length: 1000 }],
    ['chr1:11-20', { name: 'chr1', from: 10, length: 10 }],
    ['x:1-5', { name: 'x:1-5', from: 0, length: 300 }], // the whole record of that name
    ['x:1-5:2-3', { name: 'x:1-5', from: 1, length: 2 }],
    ['chr1:0-5', null],
    ['chr1:5-4', null],
    ['chr1:1-1001', null],
    ['chr2', null],
  ];
  for (const [text, want] of cases) assert.deepEqual(V.parseRegion(text, lengths), want, text);
});

test('axis stretches and regions, turned records running backwards', () => {
  const q = ov.query; // x:1-5 (300), chr1 turned (1000), tiny1 (40), tiny2 (60)
  const cases = [
    [[0, 300], ['x:1-5']],
    [[0, 1300], ['x:1-5', 'chr1']],
    [[250, 400], ['x:1-5:251-300', 'chr1:901-1000']], // the turned record's last bases come first
    [[1200, 1310], ['chr1:1-100', 'tiny1:1-10']],
    [[1290, 1400], ['chr1:1-10', 'tiny1', 'tiny2']],
    [[1330, 1400], ['tiny1:31-40', 'tiny2']],
  ];
  for (const [[u0, u1], regions] of cases) {
    assert.deepEqual(V.axisToRegions(q, u0, u1), regions, `${u0}-${u1}`);
    assert.deepEqual(V.regionsToAxis(q, regions), [u0, u1], regions.join(' '));
  }
});

test('cells of a figure and axis stretches, in plain, turned and grouped bands', () => {
  const scale = 100;
  // A view's query axis as a figure has it: chr1:301-1000 turned (7 cells), then tiny1 and tiny2 grouped (1 cell).
  const bands = [
    { label: 'chr1:301-1000 (-)', start: 0, pixels: 7, turned: true, grouped: false, segments: [{ name: 'chr1', from: 300, length: 700 }] },
    { label: '2 small records', start: 7, pixels: 1, turned: false, grouped: true, segments: [{ name: 'tiny1', from: 0, length: 40 }, { name: 'tiny2', from: 0, length: 60 }] },
  ];
  // Drawn cell 0 of the turned band holds the record's last bases.
  assert.deepEqual(V.cellBases(bands[0], 0, scale), { grouped: false, label: 'chr1:301-1000 (-)', name: 'chr1', from: 900, to: 1000, turned: true });
  assert.equal(V.cellText(V.cellBases(bands[0], 6, scale)), 'chr1:301-400');
  assert.equal(V.cellText(V.cellBases(bands[1], 7, scale)), '2 small records');
  // On the overview's axis chr1 runs backwards from 300: its bases 900-1000 are positions 300-400.
  assert.deepEqual(V.cellsToAxis(ov.query, bands, scale, 0, 0), [300, 400]);
  assert.deepEqual(V.cellsToAxis(ov.query, bands, scale, 5, 7), [800, 1400]);
  assert.deepEqual(V.axisToCells(ov.query, bands, scale, 350, 360), [0, 0]);
  assert.deepEqual(V.axisToCells(ov.query, bands, scale, 950, 1310), [6, 7]); // chr1's first bases, then the group
  assert.deepEqual(V.axisToCells(ov.query, bands, scale, 300, 1000), [0, 6]);
});

test('fragments carry names that need encoding, and leave out whole axes', () => {
  const view = { source: ['a&b=c#d%e:1-100'], query: ov.query.regions.slice(), scale: 3 };
  const f = V.formatFragment(view, ov);
  assert.equal(f, 'source=a%26b%3Dc%23d%25e:1-100&scale=3');
  assert.ok(V.sameView(V.parseFragment('#' + f, ov), view));
  assert.deepEqual(V.parseFragment('query=chr1:1-10', ov), { source: ['chr1', 'a&b=c#d%e'], query: ['chr1:1-10'], scale: 0 });
  for (const bad of ['', 'scale=0', 'scale=x', 'zoom=2', 'source=%E0%A4%A']) assert.equal(V.parseFragment(bad, ov), null, bad);
});

test('a rectangle fills the area on its shorter side, within the axes, at least a base a pixel', () => {
  // 2000 x 1000 pixels; source 1500 bases, query 1400.
  assert.deepEqual(V.fitStretches(ov, [100, 300], [0, 100], 2000, 1000, 0), [[100, 300], [0, 100]]);
  assert.deepEqual(V.fitStretches(ov, [100, 200], [0, 100], 2000, 1000, 0), [[50, 250], [0, 100]]); // widened about the middle
  assert.deepEqual(V.fitStretches(ov, [0, 100], [0, 100], 2000, 1000, 0, [0, 0]), [[0, 200], [0, 100]]); // about an anchor
  assert.deepEqual(V.fitStretches(ov, [1400, 1500], [0, 100], 2000, 1000, 0), [[1300, 1500], [0, 100]]); // kept on the axis
  assert.deepEqual(V.fitView(ov, [0, 10], [0, 10], 200, 100), { source: ['chr1:1-200'], query: ['x:1-5:1-100'], scale: 1 });
  assert.deepEqual(V.fitView(ov, [0, 1500], [0, 1400], 100, 100), { source: ['chr1', 'a&b=c#d%e'], query: ['x:1-5', 'chr1', 'tiny1', 'tiny2'], scale: 10 }); // the overview
});

test('the page modules but viewer.js import nothing, so that --html can inline them', () => {
  const dir = new URL('../../java/page/', import.meta.url);
  for (const f of fs.readdirSync(dir).filter((n) => n.endsWith('.js'))) {
    const text = fs.readFileSync(new URL(f, dir), 'utf8');
    assert.ok(!/<\/script/i.test(text), f + ' holds </script');
    if (f !== 'viewer.js') assert.ok(!/^\s*import\b/m.test(text), f + ' imports');
  }
});

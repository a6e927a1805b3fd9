// The page's colours (java/page/colour.js) against the table every port of
// tovrin.render.Colours must reproduce; no browser needed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { counts, enrichment, enriched, hex } from '../../java/page/colour.js';

const table = fs
  .readFileSync(new URL('../data/colour-table.tsv', import.meta.url), 'utf8')
  .split('\n')
  .filter((l) => l && !l.startsWith('#'))
  .map((l) => l.split('\t'));

test('counts colouring reproduces the table', () => {
  const rows = table.filter((r) => r[0] === 'counts');
  assert.ok(rows.length >= 10);
  for (const [, f, r, max, rgb] of rows) assert.equal(hex(counts(Number(f), Number(r), Number(max))), rgb, `counts ${f} ${r} ${max}`);
});

test('enrichment and its colouring reproduce the table', () => {
  const rows = table.filter((r) => r[0] === 'enrichment');
  assert.ok(rows.length >= 9);
  for (const [, f, r, rowF, colF, totF, rowR, colR, totR, top, eF, eR, rgb] of rows) {
    const ef = enrichment(Number(f), Number(rowF), Number(colF), Number(totF));
    const er = enrichment(Number(r), Number(rowR), Number(colR), Number(totR));
    assert.equal(ef.toFixed(6), eF, `enrichment forward of ${f}`);
    assert.equal(er.toFixed(6), eR, `enrichment reverse of ${r}`);
    assert.equal(hex(enriched(Number(f), Number(r), ef, er, Number(top))), rgb, `enriched ${f} ${r}`);
  }
});

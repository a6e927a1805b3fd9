// Screenshots of the viewer to look at (not a test): the first view of the
// Klebsiella pair, a zoom to one base per pixel, a turned contig with
// --layout, and the README's picture (--readme writes docs/viewer-example.png).
//   node tests/browser/screenshots.mjs [--readme]     (after a build; writes build/screens/)
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, startViewer, drawn, cellPoint, ROOT, GENOMES } from './harness.js';

const out = path.join(ROOT, 'build/screens');
fs.mkdirSync(out, { recursive: true });
const kleb = [path.join(GENOMES, 'NTUH-K2044.fa'), path.join(GENOMES, 'Klebs_Kp1084.fa')];
const anthracis = [path.join(GENOMES, 'B_anthracis_Mslice.fa'), path.join(GENOMES, 'B_anthracis_contigs.fa')];

async function shoot(files, args, views, size = { width: 1500, height: 1450 }) {
  const context = await launchBrowser(size);
  const viewer = await startViewer([...args, ...files]);
  try {
    const page = await context.newPage();
    for (const [name, fragment, point] of views) {
      await page.goto(viewer.url + (fragment ? '#' + fragment : ''));
      await drawn(page);
      if (point) {
        // A cell, or [source base, query base] of a one-region view.
        const v = await page.evaluate(() => window.tovrinViewer.view());
        const start = (r) => Number((/:(\d+)-/.exec(r) || [0, 1])[1]) - 1;
        const cell = point[0] > 100000 ? [(point[0] - start(v.source[0])) / v.scale, (point[1] - start(v.query[0])) / v.scale].map(Math.floor) : point;
        const p = await cellPoint(page, ...cell);
        await page.mouse.move(p.x, p.y);
      }
      await page.screenshot({ path: name });
      console.log(name);
    }
  } finally {
    await context.close();
    await viewer.stop();
  }
}

await shoot(kleb, [], [
  [path.join(out, 'first-view.png'), '', [600, 560]],
  [path.join(out, 'one-base-per-pixel.png'), 'source=AP006725.1:1000001-1001200&query=CP003785.1:4352801-4353700&scale=1', [600, 450]],
]);
await shoot(anthracis, ['--layout'], [[path.join(out, 'turned-contig.png'), 'source=B_anthracis_Mslice:100001-150000&query=138237', [500, 600]]]);
if (process.argv.includes('--readme'))
  await shoot(kleb, [], [[path.join(ROOT, 'docs/viewer-example.png'), 'source=AP006725.1:3200001-3700000&query=CP003785.1:1750001-2050000', [3388800, 1910600]]], { width: 1040, height: 760 });

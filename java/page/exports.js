// What the page hands out for a view: the server's addresses of its PNG and
// TSV, and the command line that draws the same view.

/** The query string of a view for /api/view, /api/cells and /api/png. */
export function viewQuery(view) {
  const p = [];
  for (const r of view.source) p.push('source=' + encodeURIComponent(r));
  for (const r of view.query) p.push('query=' + encodeURIComponent(r));
  if (view.scale) p.push('scale=' + view.scale);
  return p.join('&');
}

/** The address of the view's PNG as the command draws it, in the colouring shown when it is not the run's. */
export function pngAddress(view, colouring, runColouring) {
  return '/api/png?' + viewQuery(view) + (colouring !== runColouring ? '&colour=' + colouring : '');
}

/** The address of the view's TSV, as `--tsv` writes it for the same regions and scale. */
export function tsvAddress(view) {
  const p = [];
  for (const r of view.source) p.push('source-region=' + encodeURIComponent(r));
  for (const r of view.query) p.push('query-region=' + encodeURIComponent(r));
  p.push('scale=' + view.scale);
  return '/tsv?' + p.join('&');
}

// A word as a POSIX shell reads it: plain when it holds nothing the shell treats specially.
function shellWord(w) {
  return /^[A-Za-z0-9_./:,=+@%-]+$/.test(w) ? w : "'" + w.replace(/'/g, "'\\''") + "'";
}

/** Options of the run the export sets itself, with the value each takes. */
const OWN = new Set(['--colour', '--source-region', '--query-region', '--scale', '--size']);

/** The options of the run that shape a picture, as the command takes them, less those the export sets. */
function runOptions(run) {
  if (Array.isArray(run.options)) {
    const o = [];
    for (let i = 0; i < run.options.length; ++i) {
      if (OWN.has(run.options[i])) ++i;
      else o.push(run.options[i]);
    }
    return o;
  }
  const o = [];
  if (run.k !== 32) o.push('--k', String(run.k));
  if (run.thinned) o.push('--thinned');
  else if (run.step !== 10) o.push('--step', String(run.step));
  if (run.layout) o.push('--layout');
  return o;
}

/**
 * The command line that draws the view: the run's options, the view's regions
 * (an axis showing the overview's whole records needs none) and scale, the
 * colouring shown, the two files, and out.png.
 */
export function commandLine(run, view, colouring, out = 'view.png') {
  const words = ['bin/dotplot'];
  words.push(...runOptions(run));
  if (colouring === 'enrichment') words.push('--colour', 'enrichment');
  const plain = (regions, overview, file) => {
    const names = new Set(file.records.map((r) => r.name));
    return regions.length === overview.length && regions.every((r, i) => r === overview[i] && names.has(r));
  };
  if (!plain(view.source, run.overview.source, run.source)) for (const r of view.source) words.push('--source-region', r);
  if (!plain(view.query, run.overview.query, run.query)) for (const r of view.query) words.push('--query-region', r);
  words.push('--scale', String(view.scale), run.source.file, run.query.file, out);
  return words.map(shellWord).join(' ');
}

// The drawn counts of a view as the server sends them (/api/cells) and the
// --html page carries them (base64 of the same bytes), little-endian:
// "TVC1", u32 columns, u32 rows, u32 n (non-empty cells), u32 flags (bit 0:
// counts are f64), n u32 cell indexes (row * columns + column, increasing),
// n forward counts, n reverse counts (u32 each, or f64 each with bit 0).

const MAGIC = 0x31435654; // "TVC1" read as a little-endian u32
const HEADER = 20;

/** The cells of a TVC1 buffer: { columns, rows, index, forward, reverse }; throws on a malformed one. */
export function decodeCells(buffer) {
  const bytes = buffer instanceof ArrayBuffer ? buffer : buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.byteLength);
  const d = new DataView(bytes);
  if (bytes.byteLength < HEADER || d.getUint32(0, true) !== MAGIC) throw new Error('cells: not a TVC1 answer');
  const columns = d.getUint32(4, true), rows = d.getUint32(8, true), n = d.getUint32(12, true);
  const wide = (d.getUint32(16, true) & 1) !== 0;
  const countBytes = wide ? 8 : 4;
  if (bytes.byteLength !== HEADER + n * (4 + 2 * countBytes)) throw new Error('cells: the answer has ' + bytes.byteLength + ' bytes for ' + n + ' cells');
  const index = new Uint32Array(n), forward = new Float64Array(n), reverse = new Float64Array(n);
  let at = HEADER;
  for (let i = 0; i < n; ++i, at += 4) index[i] = d.getUint32(at, true);
  for (const counts of [forward, reverse]) {
    if (wide) for (let i = 0; i < n; ++i, at += 8) counts[i] = d.getFloat64(at, true);
    else for (let i = 0; i < n; ++i, at += 4) counts[i] = d.getUint32(at, true);
  }
  for (let i = 0; i < n; ++i)
    if (index[i] >= columns * rows || (i > 0 && index[i] <= index[i - 1])) throw new Error('cells: cell indexes out of order');
  return { columns, rows, index, forward, reverse };
}

/** The bytes of base64 text (the --html page's cells). */
export function base64Bytes(text) {
  const s = atob(text.replace(/\s+/g, ''));
  const out = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
  return out.buffer;
}

/** The counts of the cell at index c, by binary search: [forward, reverse], zeros when it is empty. */
export function countsAt(cells, c) {
  const idx = cells.index;
  let lo = 0, hi = idx.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (idx[mid] === c) return [cells.forward[mid], cells.reverse[mid]];
    if (idx[mid] < c) lo = mid + 1;
    else hi = mid - 1;
  }
  return [0, 0];
}

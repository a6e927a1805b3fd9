// Mouse, wheel and keys on the plot, turned into the viewer's moves: drag a
// rectangle to zoom to it, the wheel zooms about the pointer, Shift-drag or the
// middle button pans, a click copies the cell's ranges; arrows pan, + and -
// zoom, Backspace goes back, Home or Esc shows the whole pair.
//
// ui is the viewer: pointAt(event) -> { x, y, inside, col, row } (figure
// pixels; col and row the cell under the point, clamped to the matrix),
// hover(point | null), click(point), select(x0, y0, x1, y1 | null) shows the
// rectangle being dragged, zoomTo(p, q) with two points, zoomAt(point,
// factor), pan(dx, dy) in figure pixels, shift(dx, dy) for a pan underway,
// panBy(fx, fy) in fractions of the view, zoomBy(factor), back(), home().

/** Pixels a press may move and still be a click. */
const CLICK = 4;
/** Zoom factor of one step of the wheel or of + and -. */
export const STEP = 2;

export function attachGestures(canvas, ui) {
  let drag = null; // { kind: 'zoom' | 'pan', start, x, y, id }

  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 && e.button !== 1) return;
    const p = ui.pointAt(e);
    if (!p) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    const pan = e.button === 1 || e.shiftKey;
    drag = { kind: pan ? 'pan' : 'zoom', start: p, sx: e.clientX, sy: e.clientY, id: e.pointerId };
  });

  canvas.addEventListener('pointermove', (e) => {
    const p = ui.pointAt(e);
    if (!drag) {
      ui.hover(p && p.inside ? p : null);
      return;
    }
    const dx = e.clientX - drag.sx, dy = e.clientY - drag.sy;
    if (drag.kind === 'pan') ui.shift(dx, dy);
    else if (Math.abs(dx) > CLICK || Math.abs(dy) > CLICK) ui.select(drag.start.x, drag.start.y, p.x, p.y);
  });

  const finish = (e, cancelled) => {
    if (!drag || e.pointerId !== drag.id) return;
    const d = drag;
    drag = null;
    const dx = e.clientX - d.sx, dy = e.clientY - d.sy;
    const moved = Math.abs(dx) > CLICK || Math.abs(dy) > CLICK;
    if (d.kind === 'pan') {
      ui.shift(0, 0);
      if (!cancelled && moved) ui.pan(dx, dy);
      return;
    }
    ui.select(null);
    if (cancelled) return;
    const p = ui.pointAt(e);
    if (!p) return;
    if (!moved) {
      if (p.inside) ui.click(p);
    } else {
      ui.zoomTo(d.start, p);
    }
  };
  canvas.addEventListener('pointerup', (e) => finish(e, false));
  canvas.addEventListener('pointercancel', (e) => finish(e, true));
  canvas.addEventListener('pointerleave', () => {
    if (!drag) ui.hover(null);
  });
  // The middle button would otherwise scroll or paste, as the browser does with it.
  canvas.addEventListener('mousedown', (e) => {
    if (e.button === 1) e.preventDefault();
  });
  canvas.addEventListener('auxclick', (e) => e.preventDefault());

  canvas.addEventListener(
    'wheel',
    (e) => {
      const p = ui.pointAt(e);
      if (!p || !p.inside || e.deltaY === 0) return;
      e.preventDefault();
      ui.zoomAt(p, e.deltaY < 0 ? STEP : 1 / STEP);
    },
    { passive: false },
  );

  window.addEventListener('keydown', (e) => {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const t = e.target;
    if (t && (t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'TEXTAREA' || (t.closest && t.closest('dialog')))) return;
    const step = 0.25; // of the view, per arrow
    const keys = {
      ArrowLeft: () => ui.panBy(-step, 0),
      ArrowRight: () => ui.panBy(step, 0),
      ArrowUp: () => ui.panBy(0, -step),
      ArrowDown: () => ui.panBy(0, step),
      '+': () => ui.zoomBy(STEP),
      '=': () => ui.zoomBy(STEP),
      '-': () => ui.zoomBy(1 / STEP),
      _: () => ui.zoomBy(1 / STEP),
      Backspace: () => ui.back(),
      Home: () => ui.home(),
      Escape: () => ui.home(),
    };
    const f = keys[e.key];
    if (!f) return;
    e.preventDefault();
    f();
  });
}

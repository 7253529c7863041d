// The map props' shared style: flat shapes with a dark outline, a lit left side and a
// shaded right side, all standing on the picture's bottom edge.
import { defs, doc, f, mix, tones } from '../svg.mjs';

export const LINE = 2.4;

/** A prop drawing: height 100 units, width 100 * aspect, drawn by paint(kit). */
export function prop(aspect, paint) {
  const d = defs();
  const cache = new Map();
  const cel = (color) => {
    if (!cache.has(color)) {
      const t = tones(color);
      cache.set(color, d.raw((id) => `<linearGradient id="${id}" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="${t.mid}"/><stop offset="0.58" stop-color="${color}"/><stop offset="0.58" stop-color="${t.shade}"/><stop offset="1" stop-color="${mix(t.shade, t.deep, 0.3)}"/></linearGradient>`));
    }
    return cache.get(color);
  };
  const kit = {
    d,
    /** An outlined, cel-shaded shape. */
    solid: (color, path, extra = '') => `<path d="${path}" fill="${cel(color)}" stroke="${tones(color).line}" stroke-width="${LINE}" stroke-linejoin="round"${extra}/>`,
    /** An outlined flat shape, for details such as windows and doors. */
    flat: (color, path, line = tones(color).line) => `<path d="${path}" fill="${color}" stroke="${line}" stroke-width="${f(LINE * 0.8)}" stroke-linejoin="round"/>`,
    /** An unoutlined highlight or shadow. */
    tint: (color, path, a = 1) => `<path d="${path}" fill="${color}"${a === 1 ? '' : ` opacity="${f(a)}"`}/>`,
  };
  const w = Math.round(100 * aspect * 100) / 100;
  return { aspect, svg: doc(w, 100, d, paint(kit, w)) };
}

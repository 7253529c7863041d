// Crystals: six raw crystal forms, built from flat faces lit by their slope.
import { defs, doc, glint, mix, poly, shadow, tones } from '../svg.mjs';
import { lit } from './cut.mjs';

const unit = (x, y, k = 1) => { const l = Math.hypot(x, y) || 1; return [(x / l) * k, (y / l) * k]; };

/** Faces around a peak: each outline edge joined to the peak, sloped outward. */
function pyramid(outline, peak, slope = 0.9) {
  return outline.map((a, i) => {
    const b = outline[(i + 1) % outline.length];
    const mx = (a[0] + b[0]) / 2 - peak[0], my = (a[1] + b[1]) / 2 - peak[1];
    return { p: [a, b, peak], n: unit(mx, my, slope) };
  });
}

/** A hexagonal column seen from the front, pointed at both ends; w is the half width. */
function prism(cx, top, bottom, w, tip, lean = 0) {
  const at = (x, y) => [x + (y - (top + bottom) / 2) * lean, y];
  const xs = [cx - w, cx - w * 0.38, cx + w * 0.38, cx + w];
  const yT = (x) => top + tip + (Math.abs(x - cx) / w) * 3;
  const yB = (x) => bottom - tip - (Math.abs(x - cx) / w) * 3;
  const faces = [];
  const shade = [[-1, -0.05], [0, 0], [1, 0.05]];
  for (let i = 0; i < 3; i++) {
    const a = xs[i], b = xs[i + 1];
    faces.push({ p: [at(a, yT(a)), at(b, yT(b)), at(b, yB(b)), at(a, yB(a))], n: unit(...shade[i], i === 1 ? 0.05 : 0.85) });
    faces.push({ p: [at(a, yT(a)), at(cx, top), at(b, yT(b))], n: unit(shade[i][0], -1.4, 0.95) });
    faces.push({ p: [at(a, yB(a)), at(b, yB(b)), at(cx, bottom)], n: unit(shade[i][0], 1.4, 0.95) });
  }
  return faces;
}

const forms = [
  // a single long point
  () => prism(50, 3, 97, 32, 22),
  // an octahedron
  () => pyramid([[50, 3], [93, 50], [50, 97], [7, 50]], [43, 45], 0.85),
  // a cluster of three
  () => [...prism(27, 26, 96, 14, 13, -0.22), ...prism(73, 26, 96, 14, 13, 0.22), ...prism(50, 3, 97, 17, 16)],
  // a cube corner
  () => {
    const c = [50, 52];
    const top = [[50, 8], [90, 29], c, [10, 29]];
    const left = [[10, 29], c, [50, 95], [10, 72]];
    const right = [c, [90, 29], [90, 72], [50, 95]];
    return [{ p: top, n: [-0.15, -0.9] }, { p: left, n: [-0.6, 0.2] }, { p: right, n: [0.7, 0.3] }];
  },
  // a four-pointed star
  () => {
    const arms = [];
    const c = [50, 50];
    for (let k = 0; k < 4; k++) {
      const a = -Math.PI / 2 + (k * Math.PI) / 2;
      const tip = [50 + Math.cos(a) * 48, 50 + Math.sin(a) * 48];
      const l = [50 + Math.cos(a - Math.PI / 4) * 25, 50 + Math.sin(a - Math.PI / 4) * 25];
      const r = [50 + Math.cos(a + Math.PI / 4) * 25, 50 + Math.sin(a + Math.PI / 4) * 25];
      arms.push({ p: [c, l, tip], n: unit(Math.cos(a - 0.5), Math.sin(a - 0.5), 0.9) });
      arms.push({ p: [c, tip, r], n: unit(Math.cos(a + 0.5), Math.sin(a + 0.5), 0.9) });
    }
    return arms;
  },
  // a teardrop
  () => {
    const o = [];
    for (let i = 0; i < 12; i++) {
      const a = -Math.PI / 2 + (i * 2 * Math.PI) / 12;
      const r = 34 + 24 * Math.max(0, -Math.sin(a)) ** 4;
      o.push([50 + Math.cos(a) * r * (1.22 - 0.4 * Math.max(0, -Math.sin(a))), 62 + Math.sin(a) * r]);
    }
    return pyramid(o, [46, 58], 0.9);
  },
];

export function crystal(i, color) {
  const t = tones(color);
  const d = defs();
  const faces = forms[i]();
  const paths = faces.map((q) => poly(q.p));
  const all = paths.join('');
  let body = shadow(d, all, 3.5, 2.4, 0.4);
  // The thick stroke behind the faces becomes the outline of the whole form.
  body += `<path d="${all}" fill="${t.line}" stroke="${t.line}" stroke-width="6.5" stroke-linejoin="round"/>`;
  faces.forEach((q, k) => {
    const c = lit(t, q.n, 1.35);
    const [x0, y0] = q.p[0];
    const g = d.linear(x0 - 10, y0 - 25, x0 + 10, y0 + 35, [[0, mix(c, '#ffffff', 0.12)], [1, c]]);
    body += `<path d="${paths[k]}" fill="${g}"/>`;
  });
  body += `<path d="${all}" fill="none" stroke="#fff" stroke-opacity="0.38" stroke-width="0.9" stroke-linejoin="round"/>`;
  // An inner glow: crystals carry light inside them.
  const glow = d.radial(46, 44, 30, [[0, '#ffffff', 0.2], [1, '#ffffff', 0]]);
  body += `<path d="${all}" fill="${glow}"/>`;
  body += glint(33, 26, 9, 0.95) + glint(64, 70, 5, 0.7);
  return doc(100, 100, d, body);
}

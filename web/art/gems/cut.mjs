// A faceted cut stone: an outline, a table and the ring of facets between them, each lit
// by its slope toward a light at the upper left. Shared by the jewels and the crystals.
import { defs, doc, f, mix, poly, shadow, sheen, glint, tones } from '../svg.mjs';

const LIGHT = (() => { const x = -0.55, y = -0.83, l = Math.hypot(x, y); return [x / l, y / l]; })();

/** Facet colour for an outward normal: toward the light is lighter, away is deeper. */
export function lit(t, n, gain = 1) {
  const v = (n[0] * LIGHT[0] + n[1] * LIGHT[1]) * gain;
  return v > 0 ? mix(t.base, t.hi, Math.min(0.8, v * 0.6)) : mix(t.base, t.deep, Math.min(0.95, -v * 1.0));
}

const centroid = (p) => [p.reduce((s, q) => s + q[0], 0) / p.length, p.reduce((s, q) => s + q[1], 0) / p.length];

/** Scales a polygon about a point. */
export const scaleAbout = (p, [cx, cy], k, dy = 0) => p.map(([x, y]) => [cx + (x - cx) * k, cy + (y - cy) * k + dy]);

/**
 * outer: the stone's outline, clockwise; inner: its table, one point per outline point.
 * Returns the full picture on a 100 by 100 canvas.
 */
export function cutStone(color, outer, inner, { sparkle = [28, 24] } = {}) {
  const t = tones(color);
  const d = defs();
  const c = centroid(outer);
  const out = poly(outer);
  let body = shadow(d, out, 3.5, 2.4, 0.4);
  body += `<path d="${out}" fill="${t.base}"/>`;
  const n = outer.length;
  for (let i = 0; i < n; i++) {
    const a = outer[i], b = outer[(i + 1) % n], bi = inner[(i + 1) % n], ai = inner[i];
    const ex = b[0] - a[0], ey = b[1] - a[1], l = Math.hypot(ex, ey) || 1;
    const nrm = [ey / l, -ex / l];
    // Each facet is split in two, the halves catching the light a little differently.
    body += `<path d="${poly([a, b, ai])}" fill="${lit(t, nrm, 1.05)}"/>`;
    body += `<path d="${poly([b, bi, ai])}" fill="${lit(t, nrm, 0.7)}"/>`;
  }
  const [x0, y0] = c;
  const table = poly(inner);
  const g = d.linear(x0 - 20, y0 - 22, x0 + 16, y0 + 20, [[0, t.light], [0.4, t.base], [1, t.shade]]);
  body += `<path d="${table}" fill="${g}"/>`;
  // A second, smaller table reflection gives the stone depth.
  const inner2 = scaleAbout(inner, c, 0.62, 2);
  body += `<path d="${poly(inner2)}" fill="${t.mid}" opacity="0.45"/>`;
  const edges = outer.map((p, i) => `M${f(p[0])} ${f(p[1])}L${f(inner[i][0])} ${f(inner[i][1])}`).join('');
  body += `<path d="${edges}${table}" fill="none" stroke="#fff" stroke-opacity="0.3" stroke-width="0.8" stroke-linejoin="round"/>`;
  body += `<path d="${out}" fill="none" stroke="${t.line}" stroke-width="3.4" stroke-linejoin="round"/>`;
  body += `<path d="${out}" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="1.1" stroke-linejoin="round" transform="translate(${f(c[0])} ${f(c[1])}) scale(0.955) translate(${f(-c[0])} ${f(-c[1])})"/>`;
  body += sheen(d, x0 - 10, y0 - 13, 15, 7, -32, 0.75);
  body += glint(sparkle[0], sparkle[1], 9, 0.95);
  return doc(100, 100, d, body);
}

// Parts of the friendly faces: eyes, cheeks, noses and mouths, and the frame every creature
// picture shares (its shadow and canvas).
import { defs, doc, ellipse, f, groupShadow, tones } from '../svg.mjs';
import { glossy } from './gloss.mjs';

const INK = '#2a1a2e';

/** Draws a creature: part(d, t) returns its layers; the whole gets one soft shadow. */
export function creature(draw) {
  return (i, color) => {
    const d = defs();
    const t = tones(color);
    const body = draw(d, t, { part: (path, box, opts) => glossy(d, t, path, box, opts) });
    return doc(100, 100, d, `<g filter="${groupShadow(d)}">${body}</g>`);
  };
}

/** A lighter or another-coloured part: glossy, in its own tones. */
export const partIn = (d, color, path, box, opts) => glossy(d, tones(color), path, box, { gloss: false, ...opts });

/** Two big glossy eyes; dx is the half distance between them. */
export function eyes(cx, cy, dx, r, { look = 0 } = {}) {
  let s = '';
  for (const x of [cx - dx, cx + dx]) {
    s += `<path d="${ellipse(x, cy, r, r * 1.18)}" fill="${INK}"/>`;
    s += `<circle cx="${f(x - r * 0.32 + look)}" cy="${f(cy - r * 0.42)}" r="${f(r * 0.4)}" fill="#fff"/>`;
    s += `<circle cx="${f(x + r * 0.38 + look)}" cy="${f(cy + r * 0.42)}" r="${f(r * 0.16)}" fill="#fff" opacity="0.9"/>`;
  }
  return s;
}

export const cheeks = (cx, cy, dx, r, color = '#ff6f91') =>
  [cx - dx, cx + dx].map((x) => `<path d="${ellipse(x, cy, r, r * 0.62)}" fill="${color}" opacity="0.45"/>`).join('');

/** A small smile; w is its half width. */
export const smile = (cx, cy, w, color = INK, width = 2.6) =>
  `<path d="M${f(cx - w)} ${f(cy)}Q${f(cx - w / 2)} ${f(cy + w * 0.9)} ${f(cx)} ${f(cy)}Q${f(cx + w / 2)} ${f(cy + w * 0.9)} ${f(cx + w)} ${f(cy)}" fill="none" stroke="${color}" stroke-width="${f(width)}" stroke-linecap="round" stroke-linejoin="round"/>`;

export const grin = (cx, cy, w, color = INK, width = 2.6) =>
  `<path d="M${f(cx - w)} ${f(cy)}Q${f(cx)} ${f(cy + w * 1.1)} ${f(cx + w)} ${f(cy)}" fill="none" stroke="${color}" stroke-width="${f(width)}" stroke-linecap="round"/>`;

/** A rounded nose with a shine. */
export const nose = (cx, cy, w, h, color = INK) =>
  `<path d="M${f(cx - w)} ${f(cy - h * 0.4)}Q${f(cx)} ${f(cy - h * 0.75)} ${f(cx + w)} ${f(cy - h * 0.4)}Q${f(cx + w * 0.9)} ${f(cy + h * 0.5)} ${f(cx)} ${f(cy + h * 0.55)}Q${f(cx - w * 0.9)} ${f(cy + h * 0.5)} ${f(cx - w)} ${f(cy - h * 0.4)}Z" fill="${color}"/>` +
  `<ellipse cx="${f(cx - w * 0.3)}" cy="${f(cy - h * 0.25)}" rx="${f(w * 0.32)}" ry="${f(h * 0.16)}" fill="#fff" opacity="0.6"/>`;

export const INK_COLOR = INK;

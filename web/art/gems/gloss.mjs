// The glossy, toy-like body shared by shapes, runes and faces: outline, lit body, inner rim
// and a gloss across the top.
import { f, sheen } from '../svg.mjs';

/**
 * path: the silhouette; box: its bounds [x, y, w, h] to place the light; returns the layers
 * that paint it. Detail drawn after this sits on the body.
 */
export function glossy(d, t, path, box, { line = 3.6, gloss = true, fill } = {}) {
  const [x, y, w, h] = box;
  const body = fill || d.radial(x + w * 0.38, y + h * 0.3, Math.max(w, h) * 0.78, [[0, t.light], [0.42, t.base], [1, t.shade]], x + w * 0.32, y + h * 0.22);
  const clip = d.clip(`<path d="${path}"/>`);
  let s = `<path d="${path}" fill="${t.line}" stroke="${t.line}" stroke-width="${f(line * 2)}" stroke-linejoin="round"/>`;
  s += `<path d="${path}" fill="${body}"/>`;
  // The rim: a light band along the lower edge, where light comes back through the body.
  s += `<g clip-path="${clip}"><path d="${path}" fill="none" stroke="${t.light}" stroke-opacity="0.55" stroke-width="${f(line * 1.6)}" transform="translate(0 -1.6)"/>`;
  s += `<path d="${path}" fill="none" stroke="${t.deep}" stroke-opacity="0.35" stroke-width="${f(line * 2.2)}" transform="translate(0 2.2)"/></g>`;
  if (gloss) s += `<g clip-path="${clip}">${sheen(d, x + w * 0.36, y + h * 0.2, w * 0.3, h * 0.13, -18, 0.8)}</g>`;
  return s;
}

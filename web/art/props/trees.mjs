// Trees and bushes of the map, in their seasons: green, orange, snowy and frozen.
import { circle, ellipse, f, poly, roundPoly, smooth } from '../svg.mjs';
import { prop } from './style.mjs';

const BARK = '#8a5a34';
export const LEAVES = { green: '#4cbf4a', orange: '#f0902a', snow: '#3f9a6a', frozen: '#9fd8f0', pine: '#2f9a55', night: '#2f7a5a' };
const SNOW = '#f6fbff';

/** A lumpy canopy: circles melted into one outline. */
function canopy(cx, cy, rx, ry, lumps = 7) {
  const pts = [];
  for (let i = 0; i < lumps * 2; i++) {
    const a = -Math.PI / 2 + (i * Math.PI) / lumps;
    const k = i % 2 ? 0.86 : 1;
    pts.push([cx + Math.cos(a) * rx * k, cy + Math.sin(a) * ry * k]);
  }
  return smooth(pts, 1.1);
}

const trunk = (x, top, w, bottom = 98) => `M${f(x - w)} ${f(bottom)}Q${f(x - w * 0.6)} ${f((top + bottom) / 2)} ${f(x - w * 0.5)} ${f(top)}L${f(x + w * 0.5)} ${f(top)}Q${f(x + w * 0.6)} ${f((top + bottom) / 2)} ${f(x + w)} ${f(bottom)}Z`;

/** Snow lying on the upper part of a canopy or roof, cut along a wavy line. */
const snowCap = (cx, top, w, depth) => `M${f(cx - w)} ${f(top + depth)}Q${f(cx - w * 0.9)} ${f(top)} ${f(cx)} ${f(top - 1)}Q${f(cx + w * 0.9)} ${f(top)} ${f(cx + w)} ${f(top + depth)}Q${f(cx + w * 0.5)} ${f(top + depth * 0.6)} ${f(cx + w * 0.25)} ${f(top + depth * 1.2)}Q${f(cx)} ${f(top + depth * 0.7)} ${f(cx - w * 0.3)} ${f(top + depth * 1.1)}Q${f(cx - w * 0.6)} ${f(top + depth * 0.6)} ${f(cx - w)} ${f(top + depth)}Z`;

export function roundTree(leaf, { snow = false, fruit = null } = {}) {
  return prop(0.86, (k, w) => {
    const cx = w / 2;
    let s = k.solid(BARK, trunk(cx, 58, 7));
    s += k.solid(leaf, canopy(cx, 40, cx - 3, 37));
    s += k.tint('#ffffff', ellipse(cx - 14, 24, 10, 6), 0.25);
    if (snow) s += k.flat(SNOW, snowCap(cx, 6, 30, 12), '#9bb8d8');
    if (fruit) s += [[cx - 16, 44], [cx + 10, 30], [cx + 18, 52], [cx - 4, 58]].map(([x, y]) => k.flat(fruit, circle(x, y, 3.4))).join('');
    return s;
  });
}

export function smallTree(leaf) {
  return prop(0.62, (k, w) => {
    const cx = w / 2;
    let s = k.solid(BARK, trunk(cx, 62, 5));
    s += k.solid(leaf, canopy(cx, 40, cx - 3, 30, 5));
    s += k.tint('#ffffff', ellipse(cx - 9, 26, 7, 4.5), 0.25);
    return s;
  });
}

export function pine(leaf, { snow = false, ice = false } = {}) {
  return prop(0.66, (k, w) => {
    const cx = w / 2;
    let s = k.solid(BARK, trunk(cx, 80, 5));
    const tiers = [[66, 86, 31], [40, 66, 25], [14, 44, 19]];
    tiers.forEach(([top, bottom, half]) => {
      const body = roundPoly([[cx, top - 12], [cx + half, bottom], [cx - half, bottom]], 4);
      s += k.solid(leaf, body);
      if (snow) s += k.flat(SNOW, `M${f(cx - half * 0.42)} ${f(top + 2)}L${f(cx)} ${f(top - 11)}L${f(cx + half * 0.42)} ${f(top + 2)}Q${f(cx + half * 0.2)} ${f(top + 6)} ${f(cx)} ${f(top + 1)}Q${f(cx - half * 0.2)} ${f(top + 6)} ${f(cx - half * 0.42)} ${f(top + 2)}Z`, '#9bb8d8');
      if (ice) s += k.tint('#ffffff', poly([[cx - 2, top - 6], [cx - half * 0.7, bottom - 3], [cx - half * 0.45, bottom - 3]]), 0.45);
    });
    return s;
  });
}

export function longTree(leaf, { snow = false } = {}) {
  return prop(0.5, (k, w) => {
    const cx = w / 2;
    let s = k.solid(BARK, trunk(cx, 76, 4.5));
    s += k.solid(leaf, smooth([[cx, 2], [cx + 16, 22], [cx + 20, 52], [cx + 12, 80], [cx, 84], [cx - 12, 80], [cx - 20, 52], [cx - 16, 22]]));
    s += k.tint('#ffffff', ellipse(cx - 7, 30, 4, 12), 0.22);
    if (snow) s += k.flat(SNOW, snowCap(cx, 8, 13, 14), '#9bb8d8');
    return s;
  });
}

export function frozenTree() {
  return prop(0.86, (k, w) => {
    const cx = w / 2;
    const ice = LEAVES.frozen;
    let s = k.solid('#7d8fb0', `M${f(cx - 6)} 98L${f(cx - 4)} 60L${f(cx - 20)} 36L${f(cx - 16)} 33L${f(cx - 2)} 52L${f(cx - 3)} 26L${f(cx + 2)} 26L${f(cx + 3)} 50L${f(cx + 18)} 30L${f(cx + 22)} 33L${f(cx + 5)} 60L${f(cx + 6)} 98Z`);
    s += k.solid(ice, canopy(cx, 36, cx - 5, 32, 6), ' opacity="0.92"');
    s += [[cx - 18, 60], [cx - 6, 66], [cx + 10, 64], [cx + 22, 58]].map(([x, y]) => k.flat('#e6f7ff', poly([[x - 3, y], [x + 3, y], [x, y + 9]]), '#7aa8cc')).join('');
    s += k.tint('#ffffff', ellipse(cx - 12, 20, 9, 5), 0.5);
    return s;
  });
}

export function bush(leaf, { flowers = null, aspect = 1.5 } = {}) {
  return prop(aspect, (k, w) => {
    // A row of round lobes over an arch, flat where it meets the ground.
    const n = 5;
    const top = Array.from({ length: n + 1 }, (_, i) => {
      const a = Math.PI - (i * Math.PI) / n;
      return [w / 2 + Math.cos(a) * (w / 2 - 10), 96 - Math.sin(a) * 50];
    });
    const lobe = Math.hypot(top[1][0] - top[0][0], top[1][1] - top[0][1]) * 0.6;
    const outline = `M${f(top[0][0])} 97` + top.slice(1).map(([x, y]) => `A${f(lobe)} ${f(lobe)} 0 0 1 ${f(x)} ${f(Math.min(y, 97))}`).join('') + 'Z';
    let s = k.solid(leaf, outline);
    s += k.tint('#ffffff', ellipse(w * 0.34, 52, 9, 4.5), 0.25);
    if (flowers) s += [[0.2, 70], [0.44, 56], [0.66, 66], [0.8, 78], [0.32, 84]].map(([x, y]) => k.flat(flowers, circle(w * x, y, 3.6)) + k.tint('#fff6c0', circle(w * x, y, 1.4))).join('');
    return s;
  });
}

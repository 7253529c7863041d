// Jewels: six cut gems, each with its own outline so they differ without colour.
import { ring } from '../svg.mjs';
import { cutStone, scaleAbout } from './cut.mjs';

const C = [50, 49];

function heart(n) {
  const p = [];
  for (let i = 0; i < n; i++) {
    const a = Math.PI / 2 + (i * 2 * Math.PI) / n; // start at the bottom tip, run clockwise on screen
    const x = 16 * Math.sin(a) ** 3;
    const y = 13 * Math.cos(a) - 5 * Math.cos(2 * a) - 2 * Math.cos(3 * a) - Math.cos(4 * a);
    p.push([50 + x * 2.75, 50 - y * 2.75 - 3]);
  }
  return p;
}

const cutCorners = (p, k) => p.flatMap((q, i) => {
  const prev = p[(i - 1 + p.length) % p.length], next = p[(i + 1) % p.length];
  const along = (to) => [q[0] + (to[0] - q[0]) * k, q[1] + (to[1] - q[1]) * k];
  return [along(prev), along(next)];
});

const outlines = [
  () => cutCorners([[7, 7], [93, 7], [93, 91], [7, 91]], 0.2),
  () => ring(50, 49, 45, 16, -Math.PI / 2 + Math.PI / 16),
  () => cutCorners([[50, 2], [98, 90], [2, 90]], 0.1),
  () => cutCorners([[50, 4], [92, 49], [50, 94], [8, 49]], 0.08),
  () => heart(20),
  () => ring(50, 49, 46, 6, -Math.PI / 2),
];

const tables = [0.56, 0.55, 0.5, 0.5, 0.52, 0.55];
const tableLift = [-2, -2, 6, -2, -1, -2];

export function jewel(i, color) {
  const outer = outlines[i]();
  const c = i === 2 ? [50, 62] : i === 4 ? [50, 44] : C;
  return cutStone(color, outer, scaleAbout(outer, c, tables[i], tableLift[i] * 0.3), { sparkle: i === 2 ? [40, 30] : [27, 24] });
}

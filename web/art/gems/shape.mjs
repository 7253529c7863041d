// Shapes: five bold, glossy shapes for young players: heart, square, triangle, star, circle.
import { circle, defs, doc, ring, roundPoly, shadow, glint, tones } from '../svg.mjs';
import { glossy } from './gloss.mjs';

const heart = 'M50 90C45 86 8 64 8 36C8 20 19 10 31 10C40 10 46 15 50 22C54 15 60 10 69 10C81 10 92 20 92 36C92 64 55 86 50 90Z';

const outlines = [
  () => heart,
  () => roundPoly([[11, 11], [89, 11], [89, 89], [11, 89]], 15),
  () => roundPoly([[50, 4], [97, 90], [3, 90]], 13),
  () => roundPoly(ring(50, 53, 49, 5, -Math.PI / 2, 24), 6),
  () => circle(50, 50, 41),
];

export function shape(i, color) {
  const t = tones(color);
  const d = defs();
  const path = outlines[i]();
  let body = shadow(d, path, 3.5, 2.4, 0.4);
  body += glossy(d, t, path, [8, 8, 84, 84], { line: 3.8 });
  body += glint(30, 28, 7, 0.9);
  return doc(100, 100, d, body);
}

// Runes: coloured stones, each of its own outline and carved with its own glowing glyph.
import { defs, doc, ring, roundPoly, shadow, smooth, tones, mix } from '../svg.mjs';
import { glossy } from './gloss.mjs';

const stones = [
  () => smooth([[50, 9], [80, 16], [92, 46], [84, 80], [52, 92], [20, 84], [8, 52], [18, 18]]),
  () => smooth([[50, 4], [76, 14], [82, 50], [76, 86], [50, 96], [24, 86], [18, 50], [24, 14]]),
  () => roundPoly(ring(50, 50, 45, 6, 0), 10),
  () => roundPoly([[12, 10], [88, 10], [88, 50], [50, 94], [12, 50]], 12),
  () => roundPoly([[14, 14], [86, 10], [90, 86], [10, 90]], 16),
  () => roundPoly([[50, 5], [95, 50], [50, 95], [5, 50]], 16),
];

// Glyph strokes, one path each: fehu, algiz, ingwaz, sowilo, othala, tiwaz.
const glyphs = [
  'M45 26V76M45 44L63 30M45 58L65 44',
  'M50 26V76M50 50L34 32M50 50L66 32',
  'M50 28L70 50L50 72L30 50Z',
  'M60 26L40 44L60 58L40 76',
  'M50 24L66 42L50 60L34 42ZM34 76L50 60L66 76',
  'M50 26V76M50 26L34 42M50 26L66 42',
];

// Flecks in the stone, so it reads as stone and not as plastic.
const flecks = [[30, 66, 2.2], [64, 74, 1.6], [72, 30, 1.8], [26, 36, 1.4], [58, 84, 1.2], [80, 58, 1.5]];

export function rune(i, color) {
  const t = tones(color);
  const d = defs();
  const path = stones[i]();
  let body = shadow(d, path, 3.5, 2.4, 0.45);
  const fill = d.radial(40, 32, 70, [[0, t.mid], [0.5, t.base], [1, t.shade]], 34, 24);
  body += glossy(d, t, path, [6, 6, 88, 88], { line: 3.6, gloss: false, fill });
  const clip = d.clip(`<path d="${path}"/>`);
  body += `<g clip-path="${clip}" fill="${t.deep}" opacity="0.45">` + flecks.map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}"/>`).join('') + '</g>';
  const g = glyphs[i];
  const glow = d.blur(3.2);
  // Carved groove, its lit lower lip, then the light inside it.
  body += `<path d="${g}" fill="none" stroke="${t.line}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round" opacity="0.85"/>`;
  body += `<path d="${g}" fill="none" stroke="${t.light}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round" opacity="0.5" transform="translate(0 1.6)" clip-path="${clip}"/>`;
  body += `<path d="${g}" fill="none" stroke="${t.line}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>`;
  body += `<path d="${g}" fill="none" stroke="${mix(color, '#ffffff', 0.6)}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" filter="${glow}"/>`;
  body += `<path d="${g}" fill="none" stroke="#fffbe8" stroke-width="3.6" stroke-linecap="round" stroke-linejoin="round"/>`;
  body += `<ellipse cx="34" cy="24" rx="14" ry="5" transform="rotate(-20 34 24)" fill="#fff" opacity="0.28"/>`;
  return doc(100, 100, d, body);
}

// Reef: six sea creatures, each with its own outline: tang, turtle, clownfish, octopus, crab
// and pufferfish.
import { circle, ellipse, f, mix, ring, roundPoly, smooth } from '../svg.mjs';
import { cheeks, creature, eyes, grin, INK_COLOR as INK, partIn, smile } from './face.mjs';

const box = (cx, cy, rx, ry) => [cx - rx, cy - ry, rx * 2, ry * 2];

function fishEye(x, y, r) {
  return `<path d="${circle(x, y, r)}" fill="#fff" stroke="${INK}" stroke-width="2.2"/>` +
    `<path d="${circle(x - r * 0.12, y + r * 0.05, r * 0.6)}" fill="${INK}"/>` +
    `<circle cx="${f(x - r * 0.3)}" cy="${f(y - r * 0.22)}" r="${f(r * 0.24)}" fill="#fff"/>`;
}

/** A tentacle or leg: an outlined round stroke. */
const limb = (path, color, line, width) =>
  `<path d="${path}" fill="none" stroke="${line}" stroke-width="${f(width + 6)}" stroke-linecap="round" stroke-linejoin="round"/>` +
  `<path d="${path}" fill="none" stroke="${color}" stroke-width="${f(width)}" stroke-linecap="round" stroke-linejoin="round"/>`;

const tang = creature((d, t, { part }) => {
  let s = '';
  s += partIn(d, '#ffd23a', 'M74 50L96 28Q100 50 96 72Z', [74, 28, 26, 44], { line: 2.8 });
  s += part('M30 22Q50 4 70 22L60 30Z', [30, 8, 40, 22], { gloss: false });
  s += part('M34 78Q50 96 66 78L56 72Z', [34, 72, 32, 22], { gloss: false });
  const body = smooth([[6, 52], [22, 26], [50, 18], [76, 30], [84, 50], [76, 70], [50, 82], [22, 76]]);
  s += part(body, [6, 18, 78, 64]);
  const clip = d.clip(`<path d="${body}"/>`);
  s += `<path d="M34 30Q58 26 72 44Q58 40 48 52Q60 62 74 58Q58 72 38 66Q50 52 34 30Z" fill="#1a2a66" opacity="0.75" clip-path="${clip}"/>`;
  s += fishEye(24, 44, 7.5) + grin(12, 58, 4, INK, 2.4);
  return s;
});

const seaTurtle = creature((d, t, { part }) => {
  let s = '';
  const skin = mix(t.base, '#e9ffb0', 0.35);
  for (const [x, y, r] of [[20, 34, -40], [80, 34, 40], [24, 80, 30], [76, 80, -30]]) {
    s += `<g transform="rotate(${r} ${x} ${y})">${partIn(d, skin, ellipse(x, y, 9, 16), box(x, y, 9, 16), { line: 2.8 })}</g>`;
  }
  s += partIn(d, skin, circle(50, 14, 11), box(50, 14, 11, 11), { line: 2.8 });
  s += eyes(50, 12, 5, 2.6);
  const shell = ellipse(50, 55, 31, 35);
  s += part(shell, box(50, 55, 31, 35));
  const plates = ring(50, 55, 12, 6, -Math.PI / 2);
  s += `<path d="${roundPoly(plates, 3)}" fill="${t.light}" opacity="0.5" stroke="${t.deep}" stroke-width="2.2"/>`;
  s += `<path d="${plates.map((p) => `M${f(p[0])} ${f(p[1])}L${f(50 + (p[0] - 50) * 2.6)} ${f(55 + (p[1] - 55) * 2.6)}`).join('')}" stroke="${t.deep}" stroke-width="2.2" opacity="0.8" clip-path="${d.clip(`<path d="${shell}"/>`)}"/>`;
  return s;
});

const clownfish = creature((d, t, { part }) => {
  let s = '';
  s += part('M76 50L96 30Q100 50 96 70Z', [76, 30, 24, 40], { gloss: false });
  s += part('M36 26Q52 8 66 28Z', [36, 10, 30, 18], { gloss: false });
  const body = smooth([[6, 52], [20, 30], [48, 22], [76, 34], [84, 52], [74, 70], [48, 80], [20, 74]]);
  s += part(body, [6, 22, 78, 58]);
  const clip = d.clip(`<path d="${body}"/>`);
  const band = (x, w) => `<path d="M${x} 10Q${x + 10} 52 ${x} 94" fill="none" stroke="${INK}" stroke-width="${w + 5}"/><path d="M${x} 10Q${x + 10} 52 ${x} 94" fill="none" stroke="#fff" stroke-width="${w}"/>`;
  s += `<g clip-path="${clip}">${band(30, 8)}${band(56, 7)}</g>`;
  s += part('M40 78Q46 92 56 86L54 74Z', [40, 74, 16, 16], { gloss: false });
  s += fishEye(20, 46, 7) + grin(11, 60, 3.5, INK, 2.2);
  return s;
});

const octopus = creature((d, t, { part }) => {
  let s = '';
  const legs = ['M24 58Q10 76 18 88Q24 94 28 86', 'M38 64Q32 84 38 92', 'M62 64Q68 84 62 92', 'M76 58Q90 76 82 88Q76 94 72 86'];
  s += legs.map((p) => limb(p, t.base, t.line, 12)).join('');
  s += part(smooth([[50, 8], [78, 18], [86, 44], [78, 66], [50, 72], [22, 66], [14, 44], [22, 18]]), [14, 8, 72, 64]);
  s += [[30, 30, 3], [68, 26, 2.4], [72, 42, 2]].map(([x, y, r]) => `<path d="${circle(x, y, r)}" fill="${t.deep}" opacity="0.5"/>`).join('');
  s += eyes(50, 46, 12, 5) + cheeks(50, 56, 22, 5) + smile(50, 60, 5);
  return s;
});

const crab = creature((d, t, { part }) => {
  let s = '';
  for (const k of [-1, 1]) {
    s += limb(`M${50 + k * 30} 66L${50 + k * 44} 76L${50 + k * 46} 88`, t.base, t.line, 6);
    s += limb(`M${50 + k * 22} 72L${50 + k * 32} 84L${50 + k * 32} 94`, t.base, t.line, 6);
    s += limb(`M${50 + k * 24} 52L${50 + k * 33} 36`, t.base, t.line, 7);
    s += part(`M${50 + k * 33} 38C${50 + k * 18} 34 ${50 + k * 22} 8 ${50 + k * 36} 6L${50 + k * 34} 18L${50 + k * 46} 14C${50 + k * 50} 28 ${50 + k * 44} 40 ${50 + k * 33} 38Z`, [50 + Math.min(k * 18, k * 50), 6, 32, 34], { gloss: false });
    s += limb(`M${50 + k * 9} 46L${50 + k * 11} 32`, t.base, t.line, 4);
  }
  s += `<g>${[36, 64].map((x) => `<path d="${circle(x + (x < 50 ? 3 : -3), 30, 6.5)}" fill="#fff" stroke="${INK}" stroke-width="2.2"/><path d="${circle(x + (x < 50 ? 3 : -3), 31, 3.6)}" fill="${INK}"/><circle cx="${x + (x < 50 ? 2 : -4)}" cy="29" r="1.4" fill="#fff"/>`).join('')}</g>`;
  s += part(smooth([[50, 42], [78, 46], [90, 60], [78, 78], [50, 82], [22, 78], [10, 60], [22, 46]]), [10, 42, 80, 40]);
  s += cheeks(50, 66, 22, 5) + smile(50, 64, 6);
  return s;
});

const puffer = creature((d, t, { part }) => {
  let s = '';
  const spikes = ring(50, 52, 45, 14, -Math.PI / 2).map(([x, y], i) => {
    const a = -Math.PI / 2 + (i * 2 * Math.PI) / 14;
    const side = (da) => [50 + Math.cos(a + da) * 34, 52 + Math.sin(a + da) * 34];
    return `M${f(side(-0.13)[0])} ${f(side(-0.13)[1])}L${f(x)} ${f(y)}L${f(side(0.13)[0])} ${f(side(0.13)[1])}Z`;
  }).join('');
  s += `<path d="${spikes}" fill="${t.light}" stroke="${t.line}" stroke-width="2.6" stroke-linejoin="round"/>`;
  s += part(circle(50, 52, 37), box(50, 52, 37, 37));
  s += `<path d="${ellipse(50, 70, 26, 15)}" fill="#fff3dc" opacity="0.75"/>`;
  s += [[32, 38], [66, 34], [74, 52], [26, 56], [48, 28]].map(([x, y]) => `<path d="${circle(x, y, 2.6)}" fill="${t.deep}" opacity="0.6"/>`).join('');
  s += eyes(50, 48, 13, 5.5) + cheeks(50, 60, 24, 5);
  s += `<path d="${ellipse(50, 70, 4.5, 4)}" fill="${INK}"/>`;
  return s;
});

const list = [tang, seaTurtle, clownfish, octopus, crab, puffer];

export const reef = (i, color) => list[i](i, color);

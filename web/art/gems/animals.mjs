// Friendly animal faces for the zoo, farm and jungle looks. Each is drawn on a 100 by 100
// canvas, its head in the piece's colour so the colour reads first.
import { circle, ellipse, f, mix, ring, roundPoly, smooth } from '../svg.mjs';
import { cheeks, creature, eyes, grin, INK_COLOR as INK, nose, partIn, smile } from './face.mjs';

const CREAM = '#fff3dc';
const box = (cx, cy, rx, ry) => [cx - rx, cy - ry, rx * 2, ry * 2];
/** A cloud-like outline: n round lobes on a circle of radius r. */
function scallop(cx, cy, r, n, start = -Math.PI / 2) {
  const p = ring(cx, cy, r, n, start);
  const chord = Math.hypot(p[1][0] - p[0][0], p[1][1] - p[0][1]);
  const lobe = chord * 0.62;
  return `M${f(p[0][0])} ${f(p[0][1])}` + p.map((_, i) => { const q = p[(i + 1) % n]; return `A${f(lobe)} ${f(lobe)} 0 0 1 ${f(q[0])} ${f(q[1])}`; }).join('') + 'Z';
}

/** White eyeballs with pupils: for frogs and birds, whose eyes sit on top. */
function eyeballs(points, r, pupil = 0.58) {
  return points.map(([x, y]) =>
    `<path d="${circle(x, y, r)}" fill="#fff" stroke="${INK}" stroke-width="2.4"/>` +
    `<path d="${ellipse(x + r * 0.1, y + r * 0.12, r * pupil, r * pupil * 1.1)}" fill="${INK}"/>` +
    `<circle cx="${f(x - r * 0.12)}" cy="${f(y - r * 0.2)}" r="${f(r * 0.22)}" fill="#fff"/>`).join('');
}

export const lion = creature((d, t, { part }) => {
  const mane = mix(t.base, '#e8841c', 0.4);
  let s = partIn(d, mane, scallop(50, 52, 40, 12), box(50, 52, 47, 47), { line: 3.2 });
  for (const x of [28, 72]) s += part(circle(x, 27, 9.5), box(x, 27, 9.5, 9.5), { gloss: false }) + `<path d="${circle(x, 28, 4.8)}" fill="${t.shade}"/>`;
  s += part(circle(50, 55, 30), box(50, 55, 30, 30));
  s += `<path d="${ellipse(42.5, 67, 10, 8)}${ellipse(57.5, 67, 10, 8)}" fill="${CREAM}"/>`;
  s += eyes(50, 48, 12, 5) + cheeks(50, 60, 21, 5.5);
  s += nose(50, 61, 6, 7, '#8a4426') + `<path d="M50 65V69" stroke="${INK}" stroke-width="2.2" stroke-linecap="round"/>` + smile(50, 70, 6);
  return s;
});

export const turtle = creature((d, t, { part }) => {
  let s = '';
  for (const x of [20, 80]) s += partIn(d, mix(t.base, '#ffffff', 0.3), ellipse(x, 84, 11, 8), box(x, 84, 11, 8));
  s += part(roundPoly([[8, 62], [8, 38], [26, 10], [74, 10], [92, 38], [92, 62]], 22), [8, 10, 84, 52]);
  s += `<path d="M30 22L40 34L60 34L70 22M40 34L36 54M60 34L64 54M14 48L36 54L64 54L86 48" fill="none" stroke="${t.deep}" stroke-width="2.4" stroke-linejoin="round" stroke-linecap="round" opacity="0.6"/>`;
  const head = mix(t.base, '#f6ffb0', 0.35);
  s += partIn(d, head, ellipse(50, 66, 25, 22), box(50, 66, 25, 22), { gloss: true });
  s += eyes(50, 63, 11, 4.6) + cheeks(50, 73, 16, 4.5) + smile(50, 75, 5);
  return s;
});

export const hippo = creature((d, t, { part }) => {
  let s = '';
  for (const x of [27, 73]) s += part(ellipse(x, 18, 8, 9), box(x, 18, 8, 9), { gloss: false }) + `<path d="${ellipse(x, 19, 3.6, 4.4)}" fill="${t.deep}"/>`;
  s += part(smooth([[50, 12], [78, 20], [84, 44], [94, 66], [82, 90], [50, 95], [18, 90], [6, 66], [16, 44], [22, 20]]), [6, 12, 88, 83]);
  s += `<path d="${ellipse(50, 70, 34, 20)}" fill="${t.light}" opacity="0.55"/>`;
  s += `<path d="${ellipse(37, 63, 4.5, 3.4)}${ellipse(63, 63, 4.5, 3.4)}" fill="${t.line}"/>`;
  s += eyes(50, 37, 13, 5.2) + cheeks(50, 50, 24, 5);
  s += grin(50, 78, 14) + `<rect x="41" y="79.5" width="6" height="5" rx="1.5" fill="#fff"/><rect x="53" y="79.5" width="6" height="5" rx="1.5" fill="#fff"/>`;
  return s;
});

export const elephant = creature((d, t, { part }) => {
  let s = '';
  for (const [x, k] of [[21, -1], [79, 1]]) {
    s += part(ellipse(x, 46, 16, 24), box(x, 46, 16, 24), { gloss: false });
    s += `<path d="${ellipse(x + k * 2, 47, 10, 17)}" fill="#ff9fc6" opacity="0.55"/>`;
  }
  s += part(circle(50, 44, 28), box(50, 44, 28, 28));
  s += part('M42 58C41 74 38 84 46 91C54 97 66 91 64 83C63 78 57 79 57 84C54 82 58 72 58 58Z', [38, 58, 28, 38], { gloss: false });
  s += eyes(50, 41, 12, 5) + cheeks(50, 54, 20, 5);
  return s;
});

export const fox = creature((d, t, { part }) => {
  let s = '';
  for (const k of [-1, 1]) {
    const ear = [[50 + k * 8, 30], [50 + k * 36, 4], [50 + k * 40, 40]];
    s += part(roundPoly(ear, 5), [50 + Math.min(k * 8, k * 40), 4, 32, 36], { gloss: false });
    s += `<path d="${roundPoly([[50 + k * 20, 30], [50 + k * 34, 12], [50 + k * 35, 34]], 3)}" fill="${INK}" opacity="0.7"/>`;
  }
  const head = roundPoly([[12, 32], [88, 32], [97, 58], [50, 93], [3, 58]], 12);
  s += part(head, [3, 32, 94, 61]);
  const clip = d.clip(`<path d="${head}"/>`);
  s += `<path d="M0 58Q28 54 50 66Q72 54 100 58L50 100Z" fill="${CREAM}" clip-path="${clip}"/>`;
  s += eyes(50, 50, 15, 5) + nose(50, 80, 6, 6);
  return s;
});

export const chick = creature((d, t, { part }) => {
  let s = '';
  for (const [x, r] of [[44, -25], [52, 0], [60, 25]]) s += `<g transform="rotate(${r} ${x} 22)">${part(ellipse(x, 14, 5, 10), box(x, 14, 5, 10), { gloss: false })}</g>`;
  for (const k of [-1, 1]) s += `<g transform="rotate(${k * -20} ${50 + k * 37} 64)">${part(ellipse(50 + k * 37, 64, 8, 13), box(50 + k * 37, 64, 8, 13), { gloss: false })}</g>`;
  s += part(circle(50, 56, 38), box(50, 56, 38, 38));
  s += partIn(d, '#ff9a2e', 'M40 60Q50 52 60 60Q50 66 40 60Z', [40, 52, 20, 14], { line: 1.6 });
  s += partIn(d, '#f07a1a', 'M43 62Q50 72 57 62Q50 65 43 62Z', [43, 62, 14, 10], { line: 1.6 });
  s += eyes(50, 48, 14, 5.5) + cheeks(50, 62, 24, 5.5);
  return s;
});

export const pig = creature((d, t, { part }) => {
  let s = '';
  for (const k of [-1, 1]) s += part(roundPoly([[50 + k * 18, 22], [50 + k * 40, 6], [50 + k * 40, 34]], 6), [k < 0 ? 10 : 68, 6, 22, 28], { gloss: false });
  s += part(ellipse(50, 54, 42, 38), box(50, 54, 42, 38));
  s += partIn(d, t.light, ellipse(50, 64, 16, 12), box(50, 64, 16, 12), { line: 2 });
  s += `<path d="${ellipse(44, 64, 3, 4.6)}${ellipse(56, 64, 3, 4.6)}" fill="${t.deep}"/>`;
  s += eyes(50, 44, 15, 5) + cheeks(50, 60, 28, 5.5, '#ff4f86') + smile(50, 80, 5);
  return s;
});

export function frogWith(spots) {
  return creature((d, t, { part }) => {
    let s = '';
    for (const x of [27, 73]) s += part(circle(x, 30, 17), box(x, 30, 17, 17), { gloss: false });
    s += part(ellipse(50, 62, 45, 30), box(50, 62, 45, 30));
    if (spots) s += [[20, 60, 4], [80, 62, 4.5], [33, 80, 3], [68, 81, 3.2], [50, 46, 3.4]].map(([x, y, r]) => `<path d="${circle(x, y, r)}" fill="${INK}" opacity="0.75"/>`).join('');
    s += eyeballs([[27, 30], [73, 30]], 10.5);
    s += cheeks(50, 66, 30, 5.5) + grin(50, 66, 20, INK, 3);
    return s;
  });
}

export const cow = creature((d, t, { part }) => {
  let s = '';
  for (const k of [-1, 1]) {
    s += partIn(d, '#f4e6c8', `M${50 + k * 20} 26Q${50 + k * 34} 20 ${50 + k * 38} 7Q${50 + k * 46} 24 ${50 + k * 28} 34Z`, [50 + Math.min(k * 20, k * 46), 4, 26, 30], { line: 2.4 });
    s += part(ellipse(50 + k * 35, 42, 11, 7), box(50 + k * 35, 42, 11, 7), { gloss: false });
  }
  s += part(smooth([[50, 14], [78, 20], [82, 50], [78, 76], [50, 84], [22, 76], [18, 50], [22, 20]]), [18, 14, 64, 70]);
  s += `<path d="${smooth([[30, 22], [44, 18], [46, 30], [36, 36], [26, 32]])}" fill="#fff" opacity="0.85"/>`;
  s += partIn(d, '#f2b9a0', ellipse(50, 74, 27, 17), box(50, 74, 27, 17), { line: 2.6 });
  s += `<path d="${ellipse(41, 73, 3.4, 4.6)}${ellipse(59, 73, 3.4, 4.6)}" fill="${mix('#f2b9a0', INK, 0.6)}"/>`;
  s += eyes(50, 44, 14, 5);
  return s;
});

export const sheep = creature((d, t, { part }) => {
  let s = '';
  for (const k of [-1, 1]) s += partIn(d, '#e8c2ae', ellipse(50 + k * 36, 54, 12, 6.5), box(50 + k * 36, 54, 12, 6.5), { line: 2.4 });
  s += part(scallop(50, 50, 39, 11), box(50, 50, 47, 47));
  s += partIn(d, '#e9b9a2', ellipse(50, 60, 21, 25), box(50, 60, 21, 25), { line: 2.6 });
  s += part(scallop(50, 35, 13, 6), box(50, 35, 16, 16), { gloss: false, line: 2.2 });
  s += eyes(50, 58, 9, 4.4) + cheeks(50, 69, 13, 4) + smile(50, 75, 4);
  return s;
});

export const leopard = creature((d, t, { part }) => {
  let s = '';
  for (const x of [24, 76]) s += part(circle(x, 24, 11), box(x, 24, 11, 11), { gloss: false }) + `<path d="${circle(x, 25, 5.4)}" fill="${INK}" opacity="0.55"/>`;
  const head = ellipse(50, 55, 40, 35);
  s += part(head, box(50, 55, 40, 35));
  const clip = d.clip(`<path d="${head}"/>`);
  const rosette = (x, y, r) => `<path d="${circle(x, y, r)}" fill="none" stroke="#6b3a12" stroke-width="${f(r * 0.55)}" stroke-dasharray="${f(r * 1.5)} ${f(r * 0.7)}"/>`;
  s += `<g clip-path="${clip}" opacity="0.75">${[[22, 52, 4], [78, 52, 4], [34, 30, 3.2], [66, 30, 3.2], [50, 26, 2.6], [16, 68, 3], [84, 68, 3]].map((p) => rosette(...p)).join('')}</g>`;
  s += `<path d="${ellipse(43, 70, 10.5, 9)}${ellipse(57, 70, 10.5, 9)}" fill="${CREAM}"/>`;
  s += eyes(50, 50, 14, 5) + nose(50, 63, 6.5, 6, '#a0523a') + smile(50, 73, 6);
  return s;
});

export const parrot = creature((d, t, { part }) => {
  let s = '';
  for (const [x, r] of [[34, -35], [42, -15], [50, 5]]) s += `<g transform="rotate(${r} ${x} 26)">${part(ellipse(x, 16, 5.5, 12), box(x, 16, 5.5, 12), { gloss: false })}</g>`;
  s += part(smooth([[46, 10], [72, 20], [80, 46], [74, 76], [50, 94], [26, 88], [12, 62], [16, 30]]), [12, 10, 68, 84]);
  s += `<path d="${ellipse(46, 40, 17, 14)}" fill="#fff" opacity="0.9"/>`;
  s += partIn(d, '#ffd23a', 'M62 34C82 30 98 44 94 66C92 74 86 76 84 70C86 60 80 54 70 56Z', [62, 30, 36, 46], { line: 2.6 });
  s += partIn(d, '#3a3030', 'M64 54C72 54 78 58 80 66C74 70 66 66 62 60Z', [62, 54, 18, 16], { line: 2 });
  s += eyeballs([[48, 40]], 8, 0.62);
  s += `<path d="M22 68Q32 74 42 70" fill="none" stroke="${t.deep}" stroke-width="2.4" stroke-linecap="round" opacity="0.6"/>`;
  return s;
});

export const monkey = creature((d, t, { part }) => {
  let s = '';
  for (const x of [14, 86]) s += part(circle(x, 50, 13), box(x, 50, 13, 13), { gloss: false }) + `<path d="${circle(x, 50, 7)}" fill="#f2c9a0"/>`;
  s += part(circle(50, 50, 38), box(50, 50, 38, 38));
  s += `<path d="${circle(40, 45, 14)}${circle(60, 45, 14)}${ellipse(50, 66, 24, 18)}" fill="#f2c9a0"/>`;
  s += eyes(50, 46, 10, 5) + `<path d="${ellipse(46, 60, 1.8, 2.4)}${ellipse(54, 60, 1.8, 2.4)}" fill="${INK}"/>` + grin(50, 68, 10) + cheeks(50, 64, 19, 4.5);
  return s;
});

export const gorilla = creature((d, t, { part }) => {
  let s = '';
  for (const x of [12, 88]) s += part(circle(x, 52, 9), box(x, 52, 9, 9), { gloss: false });
  s += part(smooth([[50, 5], [80, 16], [90, 50], [84, 82], [50, 95], [16, 82], [10, 50], [20, 16]]), [10, 5, 80, 90]);
  const face = '#a9aeb8';
  s += `<path d="${smooth([[50, 36], [70, 32], [80, 46], [76, 70], [68, 88], [50, 92], [32, 88], [24, 70], [20, 46], [30, 32]])}" fill="${face}"/>`;
  s += `<path d="M24 44Q37 34 50 42Q63 34 76 44" fill="none" stroke="${t.line}" stroke-width="6" stroke-linecap="round" opacity="0.85"/>`;
  s += eyes(50, 50, 12, 4.6);
  s += `<path d="${ellipse(44, 66, 4, 3.2)}${ellipse(56, 66, 4, 3.2)}" fill="${INK}"/>` + `<path d="M38 79Q50 84 62 79" fill="none" stroke="${INK}" stroke-width="2.6" stroke-linecap="round"/>`;
  return s;
});

// Interface pictures: the three button faces, the round button and the two particle sprites.
import { defs, doc, f, mix, ring, poly } from './svg.mjs';

const BUTTONS = {
  blue: ['#6cc0ff', '#2f86f0', '#1b5cc4'],
  green: ['#7ef08f', '#2fbf5a', '#1d8a3e'],
  yellow: ['#fff07a', '#ffc62a', '#f0900a'],
};

/**
 * A button face, stretched by the page over buttons of any size: every feature runs the full
 * width, so stretching it sideways changes nothing.
 */
export function button(hue) {
  const [top, mid, bottom] = BUTTONS[hue];
  const d = defs();
  const W = 256, H = 112;
  const body = d.linear(0, 0, 0, H, [[0, top], [0.5, mid], [0.86, bottom], [0.86, mix(bottom, '#000000', 0.25)], [1, mix(bottom, '#000000', 0.3)]]);
  const gloss = d.linear(0, 0, 0, H * 0.5, [[0, '#ffffff', 0.55], [1, '#ffffff', 0.08]]);
  let s = `<rect width="${W}" height="${H}" fill="${body}"/>`;
  s += `<path d="M10 6H${W - 10}Q${W - 4} 6 ${W - 4} 14V${f(H * 0.46)}Q${W / 2} ${f(H * 0.56)} 4 ${f(H * 0.46)}V14Q4 6 10 6Z" fill="${gloss}"/>`;
  s += `<rect x="0" y="0" width="${W}" height="3" fill="#ffffff" opacity="0.55"/>`;
  return doc(W, H, d, s);
}

/** The round button's face: a glossy blue disc over the page's blue. */
export function round() {
  const d = defs();
  const body = d.radial(64, 50, 70, [[0, '#7cc6ff'], [0.55, '#3a8be6'], [1, '#1f4fa8']], 52, 34);
  const gloss = d.linear(0, 10, 0, 64, [[0, '#ffffff', 0.6], [1, '#ffffff', 0.05]]);
  let s = `<rect width="128" height="128" fill="${body}"/>`;
  s += `<ellipse cx="64" cy="38" rx="44" ry="28" fill="${gloss}"/>`;
  s += `<circle cx="64" cy="64" r="61" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4"/>`;
  return doc(128, 128, d, s);
}

/** Particle 0: a four-pointed sparkle with a soft halo; also the board's idle glint. */
export function spark() {
  const d = defs();
  const halo = d.radial(48, 48, 46, [[0, '#ffffff', 0.85], [0.25, '#fff6d0', 0.35], [1, '#fff6d0', 0]]);
  const k = 7;
  const star = [[48, 2], [48 + k, 48 - k], [94, 48], [48 + k, 48 + k], [48, 94], [48 - k, 48 + k], [2, 48], [48 - k, 48 - k]];
  const small = star.map(([x, y]) => [48 + (x - 48) * 0.5, 48 + (y - 48) * 0.5]);
  let s = `<circle cx="48" cy="48" r="46" fill="${halo}"/>`;
  s += `<path d="${poly(star)}" fill="#fffbe8"/>`;
  s += `<path d="${poly(small)}" fill="#ffffff" transform="rotate(45 48 48)" opacity="0.8"/>`;
  s += `<circle cx="48" cy="48" r="7" fill="#ffffff"/>`;
  return doc(96, 96, d, s);
}

/** Particle 1: a plump, soft-edged star. */
export function star() {
  const d = defs();
  const body = d.radial(44, 40, 44, [[0, '#ffffff'], [0.6, '#fff3c4'], [1, '#ffd86a']]);
  const glow = d.blur(3);
  const pts = ring(48, 50, 42, 5, -Math.PI / 2, 20);
  let s = `<path d="${poly(pts)}" fill="#fff3c4" opacity="0.6" filter="${glow}" stroke="#fff3c4" stroke-width="8" stroke-linejoin="round"/>`;
  s += `<path d="${poly(pts)}" fill="${body}" stroke="#ffffff" stroke-width="5" stroke-linejoin="round"/>`;
  return doc(96, 96, d, s);
}

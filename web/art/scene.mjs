// Backdrops: one calm square scene per look, drawn over the look's own background gradient.
// Transparent, soft and low in contrast, fading out at the top and bottom edges so it melts
// into the page at any window shape.
import { defs, doc, f, mix, poly, ring, smooth } from './svg.mjs';

const S = 400;

/** Deterministic scatter: the same scene every build. */
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** A wavy band of hills from height y downward. */
function hills(y, amp, waves, phase, color, a) {
  const pts = [];
  for (let i = 0; i <= 40; i++) {
    const x = (i / 40) * S;
    pts.push(`${f(x)} ${f(y + Math.sin((x / S) * Math.PI * 2 * waves + phase) * amp + Math.sin((x / S) * 13 + phase * 2) * amp * 0.25)}`);
  }
  return `<path d="M0 ${S}L${pts.join('L')}L${S} ${S}Z" fill="${color}" opacity="${f(a)}"/>`;
}

const dots = (rnd, n, { y0 = 0, y1 = S, r0 = 1, r1 = 3, color = '#fff', a0 = 0.1, a1 = 0.3, stroke = false }) =>
  Array.from({ length: n }, () => {
    const x = rnd() * S, y = y0 + rnd() * (y1 - y0), r = r0 + rnd() * (r1 - r0), a = a0 + rnd() * (a1 - a0);
    return stroke
      ? `<circle cx="${f(x)}" cy="${f(y)}" r="${f(r)}" fill="none" stroke="${color}" stroke-width="1.2" opacity="${f(a)}"/>`
      : `<circle cx="${f(x)}" cy="${f(y)}" r="${f(r)}" fill="${color}" opacity="${f(a)}"/>`;
  }).join('');

const sparkle = (x, y, r, a) => { const k = r * 0.2; return `<path d="${poly([[x, y - r], [x + k, y - k], [x + r, y], [x + k, y + k], [x, y + r], [x - k, y + k], [x - r, y], [x - k, y - k]])}" fill="#fff" opacity="${f(a)}"/>`; };

const cloud = (x, y, w, a) => `<path d="M${f(x)} ${f(y)}a${f(w * 0.18)} ${f(w * 0.18)} 0 0 1 ${f(w * 0.22)} ${f(-w * 0.12)}a${f(w * 0.22)} ${f(w * 0.22)} 0 0 1 ${f(w * 0.4)} ${f(-w * 0.04)}a${f(w * 0.17)} ${f(w * 0.17)} 0 0 1 ${f(w * 0.38)} ${f(w * 0.16)}Z" fill="#fff" opacity="${f(a)}"/>`;

/** Soft rays fanning down from a point above the scene. */
const rays = (cx, n, spread, color, a) => Array.from({ length: n }, (_, i) => {
  const x = cx + (i - (n - 1) / 2) * spread;
  return `<path d="M${f(cx + (x - cx) * 0.2 - 6)} -10L${f(cx + (x - cx) * 0.2 + 6)} -10L${f(x + 26)} ${S}L${f(x - 10)} ${S}Z" fill="${color}" opacity="${f(a * (0.6 + 0.4 * ((i * 37) % 5) / 4))}"/>`;
}).join('');

const painters = {
  jewel(d, look) {
    const rnd = random(11);
    const glow = d.radial(200, 200, 190, [[0, '#ff6fd0', 0.22], [0.6, '#7a3aff', 0.08], [1, '#7a3aff', 0]]);
    let s = `<rect width="${S}" height="${S}" fill="${glow}"/>`;
    s += rays(200, 7, 60, '#ffd0f4', 0.04);
    s += dots(rnd, 26, { r0: 6, r1: 26, color: '#ff8fe0', a0: 0.04, a1: 0.12 });
    s += dots(rnd, 18, { r0: 4, r1: 18, color: '#7fb8ff', a0: 0.04, a1: 0.12 });
    for (let i = 0; i < 16; i++) s += sparkle(rnd() * S, 60 + rnd() * 280, 3 + rnd() * 6, 0.12 + rnd() * 0.22);
    s += hills(320, 14, 1.5, 0.4, mix(look.bg[1], '#000', 0.2), 0.5);
    return s;
  },
  zoo(d, look) {
    const rnd = random(44);
    const sun = d.radial(300, 120, 120, [[0, '#fff7c0', 0.5], [1, '#fff7c0', 0]]);
    let s = `<rect width="${S}" height="${S}" fill="${sun}"/>`;
    s += cloud(30, 150, 120, 0.35) + cloud(250, 110, 110, 0.3) + cloud(150, 200, 90, 0.25) + cloud(300, 230, 80, 0.2);
    s += hills(270, 16, 1.2, 1, '#9ff0a8', 0.35) + hills(300, 12, 2, 2.2, '#5fd07a', 0.35);
    for (let i = 0; i < 7; i++) {
      const x = 20 + i * 60 + rnd() * 20, y = 290 + rnd() * 14;
      s += `<rect x="${f(x - 2)}" y="${f(y - 6)}" width="4" height="14" fill="#2f7a4a" opacity="0.3"/><circle cx="${f(x)}" cy="${f(y - 14)}" r="${f(9 + rnd() * 5)}" fill="#2f8f50" opacity="0.3"/>`;
    }
    return s;
  },
  shape(d) {
    const rnd = random(22);
    let s = '';
    const shapes = [
      (x, y, r) => `<circle cx="${f(x)}" cy="${f(y)}" r="${f(r)}"/>`,
      (x, y, r) => `<path d="${poly(ring(x, y, r, 3))}"/>`,
      (x, y, r) => `<rect x="${f(x - r * 0.8)}" y="${f(y - r * 0.8)}" width="${f(r * 1.6)}" height="${f(r * 1.6)}" rx="${f(r * 0.3)}"/>`,
      (x, y, r) => `<path d="${poly(ring(x, y, r, 5, -Math.PI / 2, r * 0.45))}"/>`,
    ];
    for (let i = 0; i < 34; i++) {
      const x = rnd() * S, y = 20 + rnd() * 340, r = 6 + rnd() * 20, rot = rnd() * 360;
      const filled = rnd() < 0.5;
      s += `<g transform="rotate(${f(rot)} ${f(x)} ${f(y)})" ${filled ? `fill="#fff" opacity="${f(0.06 + rnd() * 0.08)}"` : `fill="none" stroke="#fff" stroke-width="3" stroke-linejoin="round" opacity="${f(0.1 + rnd() * 0.1)}"`}>${shapes[i % 4](x, y, r)}</g>`;
    }
    s += dots(rnd, 30, { r0: 1.5, r1: 3, color: '#ffe680', a0: 0.15, a1: 0.35 });
    return s;
  },
  farm(d) {
    const rnd = random(55);
    const sun = d.radial(90, 110, 140, [[0, '#fff4b0', 0.55], [1, '#fff4b0', 0]]);
    let s = `<rect width="${S}" height="${S}" fill="${sun}"/>`;
    s += cloud(200, 120, 120, 0.3) + cloud(40, 190, 80, 0.22);
    s += hills(240, 18, 1, 0.5, '#c8f5a0', 0.3);
    // A barn and a windmill on the far hill.
    s += `<g fill="#2f6f24" opacity="0.3"><path d="M300 250V214L320 198L340 214V250Z"/><path d="M84 262V214H92V262Z"/><g transform="rotate(20 88 212)"><path d="M86 212L88 170L90 212ZM88 210L130 212L88 214ZM86 212L88 254L90 212ZM88 210L46 212L88 214Z" stroke="#2f6f24" stroke-width="4" stroke-linejoin="round"/></g></g>`;
    s += hills(280, 12, 1.6, 2, '#7ccf55', 0.35) + hills(310, 10, 2.3, 4, '#3e8f2f', 0.3);
    for (let i = 0; i < 9; i++) s += `<path d="M${f(i * 46 + rnd() * 10)} ${f(300 + rnd() * 30)}l6 -10l6 10" fill="none" stroke="#e9ffb0" stroke-width="2" opacity="0.25"/>`;
    return s;
  },
  reef(d) {
    const rnd = random(66);
    let s = rays(180, 6, 70, '#bff4ff', 0.07);
    s += dots(rnd, 40, { y0: 60, y1: 360, r0: 2, r1: 8, color: '#dffaff', a0: 0.15, a1: 0.35, stroke: true });
    const weed = (x, h, c, a) => `<path d="M${x} ${S}Q${x - 16} ${S - h * 0.3} ${x + 4} ${S - h * 0.55}Q${x + 20} ${S - h * 0.8} ${x} ${S - h}" fill="none" stroke="${c}" stroke-width="9" stroke-linecap="round" opacity="${a}"/>`;
    s += [[24, 150], [48, 110], [70, 170], [330, 160], [356, 120], [382, 180]].map(([x, h]) => weed(x, h, '#06b08a', 0.25)).join('');
    const coral = (x, y, r, c) => `<path d="${smooth(ring(x, y, r, 7, 0, r * 0.6))}" fill="${c}" opacity="0.22"/>`;
    s += coral(110, 350, 34, '#ff8fc8') + coral(290, 345, 30, '#ff9a2e') + coral(200, 372, 40, '#5ef0ff');
    s += hills(350, 8, 1.5, 1, '#f0d9a0', 0.18);
    return s;
  },
  jungle(d) {
    const rnd = random(77);
    let s = rays(210, 5, 70, '#e9ff9a', 0.07);
    const leaf = (x, y, len, rot, c, a) => `<g transform="rotate(${rot} ${x} ${y})" opacity="${a}"><path d="M${x} ${y}Q${x + len * 0.5} ${y - len * 0.35} ${x + len} ${y}Q${x + len * 0.5} ${y + len * 0.35} ${x} ${y}Z" fill="${c}"/><path d="M${x} ${y}H${x + len}" stroke="${mix(c, '#000', 0.3)}" stroke-width="2"/></g>`;
    for (let i = 0; i < 9; i++) {
      s += leaf(-10, 130 + i * 28, 90 + rnd() * 40, -30 + rnd() * 50, '#0c4a22', 0.55);
      s += leaf(S + 10, 120 + i * 30, -(90 + rnd() * 40), 30 - rnd() * 50, '#0c4a22', 0.55);
    }
    for (let i = 0; i < 6; i++) {
      const x = 40 + i * 64 + rnd() * 20;
      s += `<path d="M${f(x)} 0Q${f(x + 14)} ${f(60 + rnd() * 40)} ${f(x - 6)} ${f(110 + rnd() * 60)}" fill="none" stroke="#0e5a2a" stroke-width="3" opacity="0.45"/>`;
    }
    s += dots(rnd, 24, { y0: 120, y1: 340, r0: 1.5, r1: 3.5, color: '#eaff8a', a0: 0.3, a1: 0.6 });
    return s;
  },
  crush(d) {
    const rnd = random(33);
    const glow = d.radial(200, 220, 180, [[0, '#5ef0ff', 0.14], [1, '#5ef0ff', 0]]);
    let s = `<rect width="${S}" height="${S}" fill="${glow}"/>`;
    const shard = (x, base, h, w, lean, c, a) => `<path d="${poly([[x - w, base], [x - w * 0.8 + lean * 0.8, base - h * 0.8], [x + lean, base - h], [x + w * 0.8 + lean * 0.8, base - h * 0.8], [x + w, base]])}" fill="${c}" opacity="${a}"/><path d="M${f(x + lean)} ${f(base - h)}L${f(x + lean * 0.2)} ${f(base)}" stroke="#bffaff" stroke-width="1.2" opacity="${f(a * 0.5)}"/>`;
    for (let i = 0; i < 12; i++) {
      const left = i < 6, k = i % 6;
      const x = left ? 10 + k * 16 + rnd() * 8 : S - 10 - k * 16 - rnd() * 8;
      s += shard(x, 400, 60 + rnd() * 120 - k * 10, 10 + rnd() * 8, (left ? 1 : -1) * (8 + rnd() * 20), '#2fb8c8', 0.22);
    }
    for (let i = 0; i < 7; i++) s += shard(120 + i * 26 + rnd() * 10, 400, 20 + rnd() * 40, 8 + rnd() * 5, rnd() * 10 - 5, '#5ef0ff', 0.14);
    s += dots(rnd, 28, { y0: 80, y1: 340, r0: 1, r1: 3, color: '#aaf8ff', a0: 0.2, a1: 0.5 });
    return s;
  },
  rune(d) {
    const rnd = random(71);
    let s = dots(rnd, 50, { y0: 0, y1: 260, r0: 0.6, r1: 1.6, color: '#fff', a0: 0.2, a1: 0.6 });
    // A faint circle of glyphs hovering behind the board.
    const c = [200, 215];
    s += `<g fill="none" stroke="#c9b0ff" opacity="0.16"><circle cx="${c[0]}" cy="${c[1]}" r="150" stroke-width="3"/><circle cx="${c[0]}" cy="${c[1]}" r="128" stroke-width="1.5"/><circle cx="${c[0]}" cy="${c[1]}" r="70" stroke-width="2"/><path d="${poly(ring(c[0], c[1], 128, 6))}" stroke-width="1.5"/></g>`;
    const marks = ['M-4 -6V6M-4 -2L4 -6M-4 2L4 -2', 'M0 -6V6M0 0L-5 -6M0 0L5 -6', 'M0 -6L5 0L0 6L-5 0Z', 'M3 -6L-3 -1L3 2L-3 6', 'M0 -6V6M0 -6L-5 -1M0 -6L5 -1'];
    for (let i = 0; i < 20; i++) {
      const a = (i / 20) * Math.PI * 2;
      s += `<path d="${marks[i % 5]}" transform="translate(${f(c[0] + Math.cos(a) * 139)} ${f(c[1] + Math.sin(a) * 139)}) rotate(${f((a * 180) / Math.PI + 90)})" fill="none" stroke="#d9c6ff" stroke-width="1.6" stroke-linecap="round" opacity="0.3"/>`;
    }
    const stone = (x, w, h) => `<path d="M${f(x - w)} ${S}L${f(x - w * 0.8)} ${f(S - h)}Q${f(x)} ${f(S - h - 8)} ${f(x + w * 0.8)} ${f(S - h)}L${f(x + w)} ${S}Z" fill="#120a2a" opacity="0.45"/>`;
    s += hills(330, 10, 1.2, 0.8, '#1a1038', 0.5);
    s += stone(40, 16, 110) + stone(90, 12, 80) + stone(310, 12, 86) + stone(360, 16, 116);
    return s;
  },
};

export function scene(look) {
  const d = defs();
  const fade = d.raw((id) => `<linearGradient id="${id}g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0"/><stop offset="0.1" stop-color="#fff"/><stop offset="0.74" stop-color="#fff"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient><mask id="${id}"><rect width="${S}" height="${S}" fill="url(#${id}g)"/></mask>`);
  return doc(S, S, d, `<g mask="${fade}">${painters[look.id](d, look)}</g>`);
}

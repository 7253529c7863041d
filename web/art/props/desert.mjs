// The desert's cacti, palm and pyramids.
import { circle, ellipse, f, poly, smooth } from '../svg.mjs';
import { prop } from './style.mjs';

const CACTUS = '#4fb35a';
const SAND = '#f0c46a';
const STONE = '#d9a456';

/** Vertical rib lines that make a cactus read as a cactus. */
const ribs = (xs, top, bottom) => xs.map((x) => `<path d="M${f(x)} ${f(top)}V${f(bottom)}" stroke="#2f7a3a" stroke-width="1.2" opacity="0.55" stroke-linecap="round"/>`).join('');

export const desert = {
  cactus1: prop(0.8, (k, w) => {
    const cx = w / 2;
    let s = k.solid(CACTUS, `M${f(cx - 20)} 58Q${f(cx - 30)} 58 ${f(cx - 30)} 46V32Q${f(cx - 30)} 26 ${f(cx - 25)} 26Q${f(cx - 20)} 26 ${f(cx - 20)} 32V48H${f(cx - 8)}V58Z`);
    s += k.solid(CACTUS, `M${f(cx + 8)} 64H${f(cx + 20)}V40Q${f(cx + 20)} 34 ${f(cx + 25)} 34Q${f(cx + 30)} 34 ${f(cx + 30)} 40V56Q${f(cx + 30)} 70 ${f(cx + 16)} 70H${f(cx + 8)}Z`);
    s += k.solid(CACTUS, `M${f(cx - 10)} 98V16Q${f(cx - 10)} 4 ${f(cx)} 4Q${f(cx + 10)} 4 ${f(cx + 10)} 16V98Z`);
    s += ribs([cx - 4, cx + 4], 12, 94);
    s += k.flat('#ff6f9a', circle(cx, 6, 3.5));
    return s;
  }),
  cactus2: prop(1, (k, w) => {
    const cx = w / 2;
    let s = k.solid('#c9764a', `M${f(cx - 26)} 84H${f(cx + 26)}L${f(cx + 22)} 98H${f(cx - 22)}Z`);
    s += k.solid(CACTUS, smooth([[cx, 34], [cx + 22, 44], [cx + 26, 66], [cx + 18, 84], [cx - 18, 84], [cx - 26, 66], [cx - 22, 44]]));
    s += `<path d="M${f(cx)} 36V82M${f(cx - 12)} 40Q${f(cx - 18)} 62 ${f(cx - 12)} 82M${f(cx + 12)} 40Q${f(cx + 18)} 62 ${f(cx + 12)} 82" stroke="#2f7a3a" stroke-width="1.3" fill="none" opacity="0.55"/>`;
    s += [0, 72, 144, 216, 288].map((a) => `<ellipse cx="${f(cx)}" cy="28" rx="3" ry="6" transform="rotate(${a} ${f(cx)} 33)" fill="#ffd23a" stroke="#b8780a" stroke-width="1"/>`).join('');
    s += k.flat('#ff9a2e', circle(cx, 33, 3));
    return s;
  }),
  cactus3: prop(1, (k, w) => {
    const cx = w / 2;
    const pad = (x, y, rx, ry, r) => `<g transform="rotate(${r} ${f(x)} ${f(y)})">${k.solid(CACTUS, ellipse(x, y, rx, ry))}</g>`;
    let s = pad(cx - 14, 52, 13, 18, -25) + pad(cx + 14, 46, 13, 18, 20) + pad(cx, 78, 16, 20, 0);
    s += [[cx - 16, 44], [cx + 16, 38], [cx - 4, 72], [cx + 6, 84], [cx - 20, 60]].map(([x, y]) => `<path d="M${f(x - 1.5)} ${f(y)}h3M${f(x)} ${f(y - 1.5)}v3" stroke="#fff7c0" stroke-width="1"/>`).join('');
    s += k.flat('#ff5f7a', ellipse(cx - 20, 34, 4, 5)) + k.flat('#ff5f7a', ellipse(cx + 22, 28, 4, 5));
    return s;
  }),
  treePalm: prop(0.9, (k, w) => {
    const cx = w / 2, top = [cx + 6, 30];
    let s = k.solid('#b07a45', `M${f(cx - 7)} 98Q${f(cx - 3)} 62 ${f(cx + 2)} 30L${f(cx + 11)} 31Q${f(cx + 6)} 62 ${f(cx + 6)} 98Z`);
    s += [46, 58, 70, 82, 92].map((y) => `<path d="M${f(cx - 5)} ${y}Q${f(cx)} ${y - 2} ${f(cx + 6)} ${y}" fill="none" stroke="#7a4a25" stroke-width="1.2" opacity="0.6"/>`).join('');
    // Broad fronds: a leaf from the crown that arcs up and droops to its tip.
    const frond = ([tx, ty], lift, width) => {
      const mx = (top[0] + tx) / 2, my = Math.min(top[1], ty) - lift;
      return `M${f(top[0])} ${f(top[1])}Q${f(mx)} ${f(my - width)} ${f(tx)} ${f(ty)}Q${f(mx)} ${f(my + width)} ${f(top[0])} ${f(top[1] + 3)}Z`;
    };
    const fronds = [[[3, 54], 16, 11], [[w - 3, 56], 16, 11], [[6, 22], 12, 11], [[w - 6, 20], 12, 11], [[cx - 10, 3], 6, 9], [[cx + 24, 4], 6, 9]];
    for (const [tip, lift, width] of fronds) s += k.solid('#3fae4e', frond(tip, lift, width));
    s += k.flat('#7a4a25', circle(cx + 1, 34, 4)) + k.flat('#7a4a25', circle(cx + 9, 35, 4)) + k.flat('#8a5a30', circle(cx + 5, 39, 4));
    return s;
  }),
  pyramid: prop(1.5, (k, w) => {
    let s = k.solid(SAND, poly([[6, 98], [w / 2, 10], [w - 6, 98]]));
    s += k.tint('#b0762e', poly([[w / 2, 10], [w - 6, 98], [w / 2 + 10, 98]]), 0.45);
    s += [30, 50, 70].map((y) => `<path d="M${f(w / 2 - (y - 10) * 0.82)} ${y}H${f(w / 2 + (y - 10) * 0.82)}" stroke="#a06a28" stroke-width="1" opacity="0.45"/>`).join('');
    s += k.flat('#5a3a22', `M${f(w / 2 - 5)} 98V88Q${f(w / 2)} 82 ${f(w / 2 + 5)} 88V98Z`);
    return s;
  }),
  pyramidMayan: prop(1.3, (k, w) => {
    let s = '';
    const steps = [[98, 0.46], [80, 0.38], [62, 0.3], [44, 0.22]];
    steps.forEach(([b, half]) => { s += k.solid(STONE, `M${f(w / 2 - w * half)} ${b}V${b - 18}H${f(w / 2 + w * half)}V${b}Z`); });
    s += k.solid('#c98a44', `M${f(w / 2 - 10)} 26V12H${f(w / 2 + 10)}V26Z`);
    s += k.solid('#b0552e', `M${f(w / 2 - 13)} 13L${f(w / 2)} 4L${f(w / 2 + 13)} 13Z`);
    s += k.flat('#5a3a22', `M${f(w / 2 - 4)} 26V18H${f(w / 2 + 4)}V26Z`);
    s += k.tint('#8a5a2a', `M${f(w / 2 - 7)} 98V26H${f(w / 2 + 7)}V98Z`, 0.3);
    s += [92, 84, 74, 66, 56, 48, 38, 30].map((y) => `<path d="M${f(w / 2 - 7)} ${y}H${f(w / 2 + 7)}" stroke="#7a4a25" stroke-width="1.2" opacity="0.6"/>`).join('');
    return s;
  }),
};

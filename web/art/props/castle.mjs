// The royal castle's towers, walls and keeps, and the night's moon and iron fence.
import { circle, ellipse, f } from '../svg.mjs';
import { prop } from './style.mjs';

const STONE = '#d8d4ec';
const ROOF = '#e0507a';
const FLAG = '#ffd23a';

/** Crenellations along a top edge from x0 to x1. */
function battlements(x0, x1, y, n) {
  const step = (x1 - x0) / (n * 2 - 1);
  let d = `M${f(x0)} ${f(y + 8)}`;
  for (let i = 0; i < n * 2 - 1; i++) {
    const xa = x0 + i * step, xb = xa + step;
    d += i % 2 ? `L${f(xa)} ${f(y + 5)}L${f(xb)} ${f(y + 5)}` : `L${f(xa)} ${f(y)}L${f(xb)} ${f(y)}`;
  }
  return d + `L${f(x1)} ${f(y + 8)}Z`;
}

const flag = (k, x, top) => `<path d="M${f(x)} ${f(top + 12)}V${f(top)}" stroke="#6a5a7a" stroke-width="1.6"/>` + k.flat(FLAG, `M${f(x)} ${f(top)}L${f(x + 11)} ${f(top + 3)}L${f(x)} ${f(top + 7)}Z`);
const slit = (k, x, y) => k.flat('#3a3358', `M${f(x - 2)} ${f(y + 8)}V${f(y + 2)}A2 2 0 0 1 ${f(x + 2)} ${f(y + 2)}V${f(y + 8)}Z`);
const gate = (k, x, w, top) => k.flat('#5a3a4a', `M${f(x - w / 2)} 98V${f(top + w / 2)}A${f(w / 2)} ${f(w / 2)} 0 0 1 ${f(x + w / 2)} ${f(top + w / 2)}V98Z`) +
  `<path d="M${f(x - w / 4)} ${f(top + 4)}V98M${f(x)} ${f(top)}V98M${f(x + w / 4)} ${f(top + 4)}V98" stroke="#2e1e2a" stroke-width="1.2" opacity="0.7"/>`;

/** A round tower with a cone roof. */
function coneTower(k, cx, half, top, roofH, bottom = 98) {
  let s = k.solid(STONE, `M${f(cx - half)} ${bottom}V${f(top)}H${f(cx + half)}V${bottom}Z`);
  s += k.solid(ROOF, `M${f(cx - half - 4)} ${f(top + 2)}L${f(cx)} ${f(top - roofH)}L${f(cx + half + 4)} ${f(top + 2)}Z`);
  s += flag(k, cx, top - roofH - 11);
  return s;
}

export const castle = {
  tower: prop(0.5, (k, w) => {
    let s = coneTower(k, w / 2, 13, 36, 22);
    s += slit(k, w / 2, 48) + slit(k, w / 2, 66);
    s += gate(k, w / 2, 10, 84);
    return s;
  }),
  towerSmall: prop(0.56, (k, w) => {
    let s = coneTower(k, w / 2, 14, 56, 20);
    s += slit(k, w / 2, 66) + gate(k, w / 2, 10, 84);
    return s;
  }),
  towerAlt: prop(0.5, (k, w) => {
    let s = k.solid(STONE, `M${f(w / 2 - 13)} 98V26H${f(w / 2 + 13)}V98Z`);
    s += k.solid(STONE, battlements(w / 2 - 17, w / 2 + 17, 14, 4));
    s += k.solid(STONE, `M${f(w / 2 - 17)} 22H${f(w / 2 + 17)}V28H${f(w / 2 - 17)}Z`);
    s += flag(k, w / 2, 2) + slit(k, w / 2, 40) + slit(k, w / 2, 60) + gate(k, w / 2, 10, 84);
    return s;
  }),
  castleWall: prop(2, (k, w) => {
    let s = k.solid(STONE, `M4 98V40H${f(w - 4)}V98Z`);
    s += k.solid(STONE, battlements(4, w - 4, 30, 9));
    s += [56, 72, 88].map((y, i) => `<path d="${[...Array(7)].map((_, j) => `M${f(10 + j * 28 + (i % 2) * 14)} ${y}h12`).join('')}" stroke="#9a94c0" stroke-width="1.4" stroke-linecap="round"/>`).join('');
    return s;
  }),
  castleSmall: prop(1.2, (k, w) => {
    let s = k.solid(STONE, `M20 98V46H${f(w - 20)}V98Z`) + k.solid(STONE, battlements(20, w - 20, 38, 5));
    s += coneTower(k, 16, 11, 34, 18) + coneTower(k, w - 16, 11, 34, 18);
    s += gate(k, w / 2, 18, 66) + slit(k, 16, 50) + slit(k, w - 16, 50);
    return s;
  }),
  castleSmallAlt: prop(1.2, (k, w) => {
    let s = k.solid(STONE, `M12 98V54H${f(w - 12)}V98Z`) + k.solid(STONE, battlements(12, w - 12, 46, 6));
    s += coneTower(k, w / 2, 15, 30, 24, 60);
    s += k.solid(STONE, `M${f(w / 2 - 15)} 62V44H${f(w / 2 + 15)}V62Z`);
    s += slit(k, w / 2, 40) + gate(k, w / 2, 18, 70) + slit(k, 24, 66) + slit(k, w - 24, 66);
    return s;
  }),
  moonFull: prop(1, (k, w) => {
    const halo = k.d.radial(w / 2, 50, 48, [[0.6, '#fff6c8', 0.4], [1, '#fff6c8', 0]]);
    let s = `<circle cx="${f(w / 2)}" cy="50" r="48" fill="${halo}"/>`;
    s += k.solid('#fff1b0', circle(w / 2, 50, 32));
    s += [[w / 2 - 10, 42, 6], [w / 2 + 12, 58, 7], [w / 2 + 6, 34, 3.5], [w / 2 - 12, 64, 4]].map(([x, y, r]) => k.tint('#e0c878', circle(x, y, r), 0.7)).join('');
    s += k.tint('#ffffff', ellipse(w / 2 - 14, 34, 7, 4), 0.6);
    return s;
  }),
  fenceIron: prop(2, (k, w) => {
    const iron = '#3a3f5e';
    let s = '';
    for (let x = 8; x <= w - 8; x += 12) {
      s += k.solid(iron, `M${f(x - 1.8)} 98V30H${f(x + 1.8)}V98Z`);
      s += k.solid(iron, `M${f(x - 4)} 32L${f(x)} 20L${f(x + 4)} 32Z`);
    }
    s += k.solid(iron, `M4 44H${f(w - 4)}V50H4Z`) + k.solid(iron, `M4 82H${f(w - 4)}V88H4Z`);
    s += k.solid(iron, `M2 98V36H12V98Z`) + k.solid(iron, `M${f(w - 12)} 98V36H${f(w - 2)}V98Z`);
    s += k.flat('#c9a23a', circle(7, 32, 5)) + k.flat('#c9a23a', circle(w - 7, 32, 5));
    return s;
  }),
};

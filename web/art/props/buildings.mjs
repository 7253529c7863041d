// Houses of the map: day cottages, an autumn cabin, a snowy hut and night houses with lit windows.
import { circle, f, roundPoly } from '../svg.mjs';
import { prop } from './style.mjs';

const GLASS = '#bfe8ff';
const LIT = '#ffd866';

/** Window with a cross bar; lit ones glow. */
function window_(k, x, y, w, h, lit) {
  let s = lit ? k.tint(LIT, `M${f(x - 3)} ${f(y - 3)}h${f(w + 6)}v${f(h + 6)}h${f(-w - 6)}Z`, 0.35) : '';
  s += k.flat(lit ? LIT : GLASS, roundPoly([[x, y], [x + w, y], [x + w, y + h], [x, y + h]], 1.5), '#4a3a52');
  s += `<path d="M${f(x + w / 2)} ${f(y)}V${f(y + h)}M${f(x)} ${f(y + h / 2)}H${f(x + w)}" stroke="#4a3a52" stroke-width="1.4"/>`;
  return s;
}

const door = (k, x, y, w, color = '#9a5b34') => k.flat(color, `M${f(x)} 98V${f(y + w / 2)}A${f(w / 2)} ${f(w / 2)} 0 0 1 ${f(x + w)} ${f(y + w / 2)}V98Z`) + k.tint('#ffe08a', circle(x + w * 0.75, (y + 98) / 2 + 4, 1.3));

/**
 * A house: walls, a pitched roof with eaves, a chimney, windows and a door.
 * o: wall and roof colours, width, wall height, lit windows, snow on the roof.
 */
export function house({ wall, roof, aspect = 1, wallTop = 52, lit = false, snow = false, chimney = true, windows = 2, tall = false }) {
  return prop(aspect, (k, w) => {
    const l = 10, r = w - 10, peak = tall ? 6 : 14;
    let s = '';
    if (chimney) s += k.solid('#b5654a', `M${f(r - 22)} ${f(wallTop - 22)}V${f(peak + 6)}h9V${f(wallTop - 14)}Z`);
    s += k.solid(wall, `M${l} 98V${wallTop}H${r}V98Z`);
    s += k.solid(roof, `M${f(l - 7)} ${f(wallTop + 4)}L${f(w / 2)} ${peak}L${f(r + 7)} ${f(wallTop + 4)}Z`);
    if (snow) s += k.flat('#f6fbff', `M${f(l - 7)} ${f(wallTop + 4)}L${f(w / 2)} ${peak}L${f(r + 7)} ${f(wallTop + 4)}Q${f(r)} ${f(wallTop - 3)} ${f(r - 8)} ${f(wallTop)}Q${f(w / 2 + 6)} ${f(wallTop - 6)} ${f(w / 2)} ${f(wallTop - 2)}Q${f(l + 8)} ${f(wallTop - 4)} ${f(l - 7)} ${f(wallTop + 4)}Z`, '#9bb8d8');
    if (tall) s += window_(k, w / 2 - 6, peak + 18, 12, 12, lit);
    const dw = 14;
    s += door(k, w / 2 - dw / 2, Math.max(wallTop + 12, 70), dw);
    const ww = 13, wh = 13, wy = wallTop + 10;
    if (windows >= 1) s += window_(k, l + 6, wy, ww, wh, lit);
    if (windows >= 2) s += window_(k, r - 6 - ww, wy, ww, wh, lit);
    return s;
  });
}

/** A snowy hut of rounded logs with a heavy snow roof. */
export function hut() {
  return prop(1.1, (k, w) => {
    let s = k.solid('#a86a3c', `M14 98V56H${f(w - 14)}V98Z`);
    s += [64, 74, 84].map((y) => `<path d="M14 ${y}H${f(w - 14)}" stroke="#6a3e22" stroke-width="1.3" opacity="0.6"/>`).join('');
    s += k.solid('#f6fbff', `M4 60Q6 50 ${f(w / 2)} 20Q${f(w - 6)} 50 ${f(w - 4)} 60Q${f(w / 2)} 66 4 60Z`);
    s += k.tint('#cfe2f5', `M${f(w / 2)} 24Q${f(w - 8)} 50 ${f(w - 6)} 59Q${f(w * 0.7)} 62 ${f(w * 0.58)} 62Z`, 0.8);
    s += door(k, w / 2 - 7, 72, 14);
    s += window_(k, 20, 66, 11, 11, true);
    return s;
  });
}

export const houses = {
  house1: house({ wall: '#fff1d6', roof: '#e8504a', aspect: 1.05 }),
  houseSmall1: house({ wall: '#ffe3a8', roof: '#3f8fe0', aspect: 0.9, wallTop: 60, chimney: false, windows: 1 }),
  houseAlt1: house({ wall: '#c98a4e', roof: '#8a3a2a', aspect: 1.1, wallTop: 54 }),
  houseSmallAlt1: hut(),
  house2: house({ wall: '#5a6aa8', roof: '#2e335e', aspect: 1.05, lit: true }),
  houseAlt2: house({ wall: '#7a5a9a', roof: '#35284f', aspect: 0.72, wallTop: 44, lit: true, tall: true, windows: 2 }),
  houseSmall2: house({ wall: '#4f7aa0', roof: '#283e5e', aspect: 0.9, wallTop: 60, chimney: false, windows: 1, lit: true }),
};


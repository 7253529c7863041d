// Writes contact-sheet.png into the art's work folder ($ART_WORK, by default build/art): every
// look's gems on its board and backdrop, the props on their world's sky, the buttons stretched
// as the page stretches them, the particles and icons.
// Run after the art build (make contact-sheet).
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { looks, worlds } from './looks.mjs';
import { props } from './props/index.mjs';
import { ICON_SIZES } from './icons.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, '..', '..');
const DIST = process.env.DIST || join(ROOT, 'build', 'dist');
const WORK = process.env.ART_WORK || join(ROOT, 'build', 'art');
const W = 1360;
const FONT = 'font-family="DejaVu Sans, sans-serif"';

// librsvg only reads pictures next to or below the sheet, so the served files are copied in.
mkdirSync(join(WORK, 'sheet'), { recursive: true });
for (const name of ['favicon.svg', 'nimbra-logo.svg', 'nimbra-mark.svg', 'icon-192.png', 'icon-512.png']) copyFileSync(join(DIST, name), join(WORK, 'sheet', name));

let defs = '';
let body = '';
let y = 0;
let gid = 0;
const gradient = ([a, b]) => { const id = `g${gid++}`; defs += `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${a}"/><stop offset="1" stop-color="${b}"/></linearGradient>`; return `url(#${id})`; };
const label = (x, yy, text, size = 20, color = '#fff') => `<text x="${x}" y="${yy}" ${FONT} font-size="${size}" font-weight="bold" fill="${color}">${text}</text>`;
const img = (href, x, yy, w, h, extra = '') => `<image href="${href}" x="${x}" y="${yy}" width="${w}" height="${h}"${extra}/>`;

/**
 * A W by H window as the board view draws it: background gradient, backdrop placed by
 * its rule, the white frame, the board and its cells, and a board full of the look's gems.
 */
function boardMock(look, x, yy, scale, W = 1100, H = 800) {
  const A = Math.min(W - 36, H - 218 - 24, 640), cs = A / 8, bx = (W - A) / 2, by = 134 + (H - 218 - A) / 2;
  const D = Math.max(W, 0.62 * H);
  let s = `<svg x="${x}" y="${yy}" width="${W * scale}" height="${H * scale}" viewBox="0 0 ${W} ${H}" overflow="hidden">`;
  s += `<rect width="${W}" height="${H}" fill="${gradient(look.bg)}"/>` + img(`png/art/${look.id}/scene.png`, (W - D) / 2, 0.3 * H - 0.6 * D, D, D);
  s += `<rect x="${bx - 9}" y="${by - 9}" width="${A + 18}" height="${A + 18}" rx="14" fill="#ffffffd9"/><rect x="${bx - 5}" y="${by - 5}" width="${A + 10}" height="${A + 10}" rx="11" fill="${look.board}"/>`;
  const n = look.colors.length;
  for (let r = 0; r < 8; r++) {
    for (let c = 0; c < 8; c++) {
      const X = bx + c * cs, Y = by + r * cs;
      s += `<rect x="${X + 2}" y="${Y + 2}" width="${cs - 4}" height="${cs - 4}" rx="8" fill="#fff" opacity="${(r + c) % 2 ? 0.13 : 0.05}"/>`;
      const k = (r * 5 + c * 3 + ((r * c) >> 1)) % n;
      const S = cs * 0.86;
      s += img(`png/art/${look.id}/t${k}.png`, X + (cs - S) / 2, Y + (cs - S) / 2, S, S);
    }
  }
  return s + '</svg>';
}

// Looks: the gems large and at a small cell's size, then the look's board as the game shows it.
for (const look of looks) {
  const H = 290;
  body += `<rect x="0" y="${y}" width="${W}" height="${H}" fill="${gradient(look.bg)}"/>`;
  const n = look.colors.length;
  body += `<rect x="20" y="${y + 40}" width="${n * 124 + 16}" height="196" rx="16" fill="${look.board}" stroke="#ffffffd9" stroke-width="6"/>`;
  look.colors.forEach((c, i) => {
    body += img(`png/art/${look.id}/t${i}.png`, 28 + i * 124, y + 48, 116, 116);
    body += img(`png/art/${look.id}/t${i}.png`, 48 + i * 124, y + 176, 48, 48);
    body += `<rect x="${100 + i * 124}" y="${y + 190}" width="20" height="20" rx="4" fill="${c}" stroke="#fff" stroke-width="2"/>`;
  });
  body += label(20, y + 28, look.id);
  body += boardMock(look, 820, y + 10, 0.335);
  body += boardMock(look, 1210, y + 10, 0.335, 400, 800);
  y += H;
}

// Props on their world's sky, bottom-aligned on a ground patch as the map draws them.
for (const world of worlds) {
  const H = 170;
  body += `<rect x="0" y="${y}" width="${W}" height="${H}" fill="${gradient(world.sky)}"/>`;
  let x = 30;
  for (const name of world.props) {
    const h = 120, w = h * props[name].aspect;
    body += `<ellipse cx="${x + w / 2}" cy="${y + H - 18}" rx="${Math.max(60, w * 0.7)}" ry="14" fill="${world.ground}" opacity="0.6"/>`;
    body += img(`png/art/map/${name}.png`, x, y + H - 24 - h, w, h);
    body += `<text x="${x + w / 2}" y="${y + H - 4}" ${FONT} font-size="11" text-anchor="middle" fill="#00000099">${name}</text>`;
    x += Math.max(w, 90) + 60;
  }
  body += label(W - 180, y + 28, world.id, 20, '#ffffffcc');
  y += H;
}

// Buttons stretched over the sizes the page gives them, the round button, particles and icons.
{
  const H = 560;
  body += `<rect x="0" y="${y}" width="${W}" height="${H}" fill="#131824"/>`;
  let x = 20;
  const sizes = [[120, 56], [200, 56], [260, 56], [340, 62]];
  ['yellow', 'green', 'blue'].forEach((hue, row) => {
    x = 20;
    for (const [w, h] of sizes) {
      const id = `c${gid++}`;
      defs += `<clipPath id="${id}"><rect x="${x}" y="${y + 20 + row * 76}" width="${w}" height="${h}" rx="16"/></clipPath>`;
      body += `<g clip-path="url(#${id})">${img(`png/art/btn-${hue}.png`, x, y + 20 + row * 76, w, h, ' preserveAspectRatio="none"')}</g>`;
      body += `<text x="${x + w / 2}" y="${y + 20 + row * 76 + h / 2 + 7}" ${FONT} font-size="19" font-weight="bold" text-anchor="middle" fill="${hue === 'yellow' ? '#5a3300' : '#fff'}">Play</text>`;
      x += w + 20;
    }
  });
  for (const [i, s] of [44, 62].entries()) {
    const cx = 1060 + i * 80, cy = y + 50;
    const id = `c${gid++}`;
    defs += `<clipPath id="${id}"><circle cx="${cx}" cy="${cy}" r="${s / 2}"/></clipPath>`;
    body += `<circle cx="${cx}" cy="${cy}" r="${s / 2}" fill="#3a7bd5"/><g clip-path="url(#${id})">${img('png/art/ui-round.png', cx - s / 2, cy - s / 2, s, s, ' preserveAspectRatio="none"')}</g>`;
  }
  body += `<rect x="1030" y="${y + 110}" width="200" height="90" rx="12" fill="#1d1450"/>` + img('png/art/fx0.png', 1050, y + 125, 60, 60) + img('png/art/fx1.png', 1140, y + 125, 60, 60);
  // Program icons at their real sizes, then the web icons, the tab icon and the brand.
  x = 20;
  const base = y + 530;
  for (const s of ICON_SIZES) { body += img(`icons/glintara-${s}.png`, x, base - s, s, s); x += s + 16; }
  body += img('sheet/icon-192.png', x + 10, base - 192, 192, 192) + img('sheet/favicon.svg', x + 220, base - 32, 32, 32);
  body += img('sheet/nimbra-logo.svg', 1030, y + 260, 300, 77) + img('sheet/nimbra-mark.svg', 1030, y + 380, 90, 90);
  y += H;
}

const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${y}"><defs>${defs}</defs>${body}</svg>\n`;
writeFileSync(join(WORK, 'contact-sheet.svg'), svg);
execFileSync('rsvg-convert', ['-o', join(WORK, 'contact-sheet.png'), join(WORK, 'contact-sheet.svg')]);
console.log(`contact sheet: ${join(WORK, 'contact-sheet.png')}`);

// The built pictures and fonts: every file the page and the host load is there, in its
// format, at a usable size, and all pictures together stay within their budget.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const DIST = process.env.DIST || join(ROOT, 'build', 'dist');
const WORK = process.env.ART_WORK || join(ROOT, 'build', 'art');
const BUDGET = 2_000_000;

const LOOKS = { jewel: 6, crush: 6, jungle: 6, reef: 6, rune: 6, farm: 5, shape: 5, zoo: 5 };
const PROPS = `bush1 bushAlt2 bushOrange1 cactus1 cactus2 cactus3 castleSmall castleSmallAlt castleWall
  fenceIron house1 house2 houseAlt1 houseAlt2 houseSmall1 houseSmall2 houseSmallAlt1 moonFull pyramid
  pyramidMayan tower towerAlt towerSmall tree treeFrozen treeLongOrange treeLongSnow treeOrange
  treePalm treePine treePineFrozen treePineOrange treePineSnow treeSmall_green1 treeSmall_orange2
  treeSnow`.split(/\s+/);
const HOST_ICONS = [16, 24, 32, 48, 64, 128, 256];

const gems = [
  ...[0, 1, 2, 3, 4, 5].map((i) => `art/t${i}.webp`),
  ...Object.entries(LOOKS).flatMap(([look, n]) => Array.from({ length: n }, (_, i) => `art/${look}/t${i}.webp`)),
];
const pictures = [
  'favicon.svg', 'icon-192.png', 'icon-512.png', 'nimbra-logo.svg', 'nimbra-mark.svg',
  ...['btn-blue', 'btn-green', 'btn-yellow', 'ui-round', 'fx0', 'fx1'].map((n) => `art/${n}.webp`),
  ...gems,
  ...Object.keys(LOOKS).map((look) => `art/${look}/scene.webp`),
  ...PROPS.map((p) => `art/map/${p}.webp`),
];

const read = (path) => readFileSync(join(DIST, path));

/** The format a file's leading bytes announce. */
function format(buf) {
  if (buf.subarray(0, 4).toString('latin1') === 'RIFF' && buf.subarray(8, 12).toString('latin1') === 'WEBP') return 'webp';
  if (buf.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) return 'png';
  const head = buf.subarray(0, 4).toString('latin1');
  if (head === 'wOF2') return 'woff2';
  if (head === 'wOFF') return 'woff';
  if (/^\s*(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*)*<svg[\s>][^>]*xmlns="http:\/\/www\.w3\.org\/2000\/svg"/.test(buf.toString('utf8'))) return 'svg';
  return 'unknown';
}

/** Width and height from a WebP file's first chunk (lossy, lossless or extended). */
function webpSize(buf) {
  const chunk = buf.subarray(12, 16).toString('latin1');
  if (chunk === 'VP8X') return [1 + buf.readUIntLE(24, 3), 1 + buf.readUIntLE(27, 3)];
  if (chunk === 'VP8L') { const b = buf.readUInt32LE(21); return [1 + (b & 0x3fff), 1 + ((b >> 14) & 0x3fff)]; }
  if (chunk === 'VP8 ') return [buf.readUInt16LE(26) & 0x3fff, buf.readUInt16LE(28) & 0x3fff];
  throw new Error('not a WebP picture');
}

const pngSize = (buf) => [buf.readUInt32BE(16), buf.readUInt32BE(20)];

test('every picture of the asset list is built, in the format its name says', () => {
  for (const path of pictures) {
    assert.ok(existsSync(join(DIST, path)), `${path} is missing`);
    assert.equal(format(read(path)), path.split('.').pop(), `${path} has the wrong format`);
  }
});

test('gem pictures are square and sharp enough for an 80 pixel cell at twice the density', () => {
  for (const path of gems) {
    const [w, h] = webpSize(read(path));
    assert.equal(w, h, `${path} is ${w} by ${h}`);
    assert.ok(w >= 160, `${path} is only ${w} pixels`);
  }
});

test('backdrops are square', () => {
  for (const look of Object.keys(LOOKS)) {
    const [w, h] = webpSize(read(`art/${look}/scene.webp`));
    assert.equal(w, h, `${look} backdrop is ${w} by ${h}`);
  }
});

test('the default gems are the jewel look\'s', () => {
  for (let i = 0; i < 6; i++) assert.ok(read(`art/t${i}.webp`).equals(read(`art/jewel/t${i}.webp`)), `t${i} differs`);
});

test('web icons and the program icons have their sizes', () => {
  assert.deepEqual(pngSize(read('icon-192.png')), [192, 192]);
  assert.deepEqual(pngSize(read('icon-512.png')), [512, 512]);
  for (const s of HOST_ICONS) {
    const buf = readFileSync(join(WORK, 'icons', `glintara-${s}.png`));
    assert.equal(format(buf), 'png');
    assert.deepEqual(pngSize(buf), [s, s], `program icon ${s}`);
  }
});

test('Fredoka 600 and 700 are there once each as WOFF2 and WOFF, named by their content hash', () => {
  const names = readdirSync(join(DIST, 'assets')).filter((n) => n.startsWith('fredoka-'));
  for (const weight of [600, 700]) {
    for (const ext of ['woff2', 'woff']) {
      const pattern = new RegExp(`^fredoka-latin-${weight}-normal-([0-9a-f]{8})\\.${ext}$`);
      const found = names.filter((n) => pattern.test(n));
      assert.equal(found.length, 1, `fredoka ${weight} ${ext}: ${found.join(', ') || 'none'}`);
      const data = read(`assets/${found[0]}`);
      assert.equal(format(data), ext);
      assert.equal(found[0].match(pattern)[1], createHash('sha256').update(data).digest('hex').slice(0, 8), `${found[0]} is stale`);
    }
  }
});

test('all pictures together stay within 2 MB', () => {
  const total = pictures.reduce((sum, path) => sum + statSync(join(DIST, path)).size, 0);
  assert.ok(total <= BUDGET, `pictures weigh ${total} bytes`);
});

// Builds every picture and font the page loads into dist/, from the drawings in this folder.
// Pictures are drawn as SVG, rendered by rsvg-convert and encoded by cwebp; a picture whose
// drawing and settings are unchanged since the last build is left alone.
import { createHash } from 'node:crypto';
import { execFile } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { catalogue } from './catalogue.mjs';
import { ICON_SIZES } from './icons.mjs';

const run = promisify(execFile);
const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, '..', '..');
const DIST = process.env.DIST || join(ROOT, 'build', 'dist');
const WORK = process.env.ART_WORK || join(ROOT, 'build', 'art');
// Bump when the encoder call below changes, so every picture is made again.
const RECIPE = 'r3';


function writeIfChanged(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  if (existsSync(path) && readFileSync(path, 'utf8') === text) return false;
  writeFileSync(path, text);
  return true;
}

/** Runs the jobs with as many at once as the machine has cores. */
async function pool(jobs, width = availableParallelism()) {
  let next = 0;
  const worker = async () => { while (next < jobs.length) await jobs[next++](); };
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, worker));
}

function pictureJobs() {
  return catalogue().map(({ path, svg, w, h, enc }) => async () => {
    const stem = path.replace(/\.webp$/, '');
    const svgPath = join(WORK, 'svg', stem + '.svg');
    const pngPath = join(WORK, 'png', stem + '.png');
    const out = join(DIST, path);
    const changed = writeIfChanged(svgPath, `${svg}<!-- ${w}x${h} ${enc.join(' ')} ${RECIPE} -->\n`);
    if (!changed && existsSync(pngPath) && existsSync(out)) return;
    mkdirSync(dirname(pngPath), { recursive: true });
    mkdirSync(dirname(out), { recursive: true });
    await run('rsvg-convert', ['-w', String(w), '-h', String(h), '-o', pngPath, svgPath]);
    await run('cwebp', ['-quiet', '-m', '6', ...enc, pngPath, '-o', out]);
  });
}

function iconJobs() {
  const render = (src, size, out) => async () => {
    // The source is kept next to the render so an edited icon is noticed.
    const stamp = join(WORK, 'stamps', `${size}-${out.split('/').pop()}.svg`);
    const changed = writeIfChanged(stamp, readFileSync(src, 'utf8'));
    if (!changed && existsSync(out)) return;
    mkdirSync(dirname(out), { recursive: true });
    await run('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', out, src]);
  };
  const icon = (size) => join(HERE, 'static', size <= 32 ? 'icon-small.svg' : 'icon.svg');
  // The program icons go outside dist/: the host embeds them itself, the page never loads them.
  return [
    render(icon(192), 192, join(DIST, 'icon-192.png')),
    render(icon(512), 512, join(DIST, 'icon-512.png')),
    ...ICON_SIZES.map((s) => render(icon(s), s, join(WORK, 'icons', `glintara-${s}.png`))),
  ];
}

/** The brand and tab pictures are served as they are written. */
function copyStatic() {
  for (const name of ['favicon.svg', 'nimbra-logo.svg', 'nimbra-mark.svg']) {
    writeIfChanged(join(DIST, name), readFileSync(join(HERE, 'static', name), 'utf8'));
  }
}

/** Fredoka 600 and 700, latin, named with a content hash so the page can cache them forever. */
function copyFonts() {
  const from = join(ROOT, 'node_modules', '@fontsource', 'fredoka', 'files');
  const to = join(DIST, 'assets');
  mkdirSync(to, { recursive: true });
  const keep = new Set();
  for (const weight of [600, 700]) {
    for (const ext of ['woff2', 'woff']) {
      const data = readFileSync(join(from, `fredoka-latin-${weight}-normal.${ext}`));
      const hash = createHash('sha256').update(data).digest('hex').slice(0, 8);
      const name = `fredoka-latin-${weight}-normal-${hash}.${ext}`;
      keep.add(name);
      if (!existsSync(join(to, name))) copyFileSync(join(from, `fredoka-latin-${weight}-normal.${ext}`), join(to, name));
    }
  }
  // A font update leaves the old hashed copies behind; only ours are cleared.
  for (const name of readdirSync(to)) {
    if (/^fredoka-latin-\d+-normal-[0-9a-f]+\.woff2?$/.test(name) && !keep.has(name)) rmSync(join(to, name));
  }
}

const started = Date.now();
copyStatic();
copyFonts();
await pool([...pictureJobs(), ...iconJobs()]);
console.log(`art: done in ${((Date.now() - started) / 1000).toFixed(1)} s`);

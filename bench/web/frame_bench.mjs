// Frame time of the board in headless Chromium while long cascades play (alone, and with
// the seasonal overlay's part of the same frame added), of the overlay alone with 46
// particles at 1920 by 1080, and the compressed transfer size of the page's script and wasm.
// Run: make bench-web   (or: node bench/web/frame_bench.mjs [build folder])
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { serve, launch, openBoard, root } from '../../tests/web/harness.mjs';

const FRAMES = 600;
const build = process.argv[2] || 'build';
process.env.GLINTARA_SERVICE ||= join(root, build, 'service', 'glintara-service');
process.env.DIST ||= join(root, build, 'dist');

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// Keeps the end-of-level bonus firing (striped beams, pops, particles, falls,
// cascades) and collects the script time of every animating frame.
async function measure(url, dpr) {
  const chrome = await launch({ width: 1100, height: 800, dpr });
  const { page } = await openBoard(chrome, url);
  await page.evaluate(() => window.m3perf.start());
  let frames = [];
  for (let round = 0; round < 200 && frames.length < FRAMES; round++) {
    await page.evaluate(() => { window.m3perf.bonus(3); });
    await page.waitForFunction(() => !window.m3.busy, null, { timeout: 30000 });
    const f = await page.evaluate(() => { const f = window.m3perf.stopAll(); window.m3perf.start(); return f; });
    // The overlay's part of each board frame: its callback of the same time stamp.
    const fx = new Map(f.fxAt.map((at, i) => [at, f.fxMs[i]]));
    frames = frames.concat(f.ms.map((ms, i) => ({ board: ms, both: ms + (fx.get(f.at[i]) || 0) })));
  }
  await chrome.close();
  const board = frames.map((f) => f.board).sort((a, b) => a - b);
  const both = frames.map((f) => f.both).sort((a, b) => a - b);
  return { frames: frames.length, median: percentile(board, 0.5), p95: percentile(board, 0.95),
           withFx: percentile(both, 0.5), withFxP95: percentile(both, 0.95) };
}

// The overlay alone on the map: snow (a winter day) at 1920 by 1080, where it keeps 46 particles.
async function overlay(url) {
  const chrome = await launch({ width: 1920, height: 1080, dpr: 1 });
  const page = await chrome.context.newPage();
  await page.goto(url + '?debug');
  await page.waitForFunction(() => window.__nm && window.m3 && !document.getElementById('splash'), null, { timeout: 20000 });
  await page.evaluate(() => window.__nm.setNow('2026-12-15'));
  let frames = [];
  for (let round = 0; round < 5; round++) {
    await page.evaluate(() => window.m3perf.start());
    await page.waitForTimeout(1000);
    frames = frames.concat((await page.evaluate(() => window.m3perf.stopAll())).fxMs);
  }
  await chrome.close();
  const sorted = [...frames].sort((a, b) => a - b);
  return { frames: frames.length, median: percentile(sorted, 0.5), p95: percentile(sorted, 0.95) };
}

function transfer() {
  const dir = join(process.env.DIST, 'assets');
  const files = readdirSync(dir).filter((f) => /^index-[0-9a-f]+\.(js|wasm)$/.test(f));
  const sizes = files.map((f) => {
    const data = readFileSync(join(dir, f));
    const br = brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    return { file: f, raw: data.length, br };
  });
  return { sizes, total: sizes.reduce((n, s) => n + s.br, 0) };
}

const server = await serve();
try {
  console.log(`board frame script time, 1100x800, ${FRAMES}+ animating frames`);
  for (const dpr of [1, 2]) {
    const r = await measure(server.url, dpr);
    console.log(`  dpr ${dpr}: median ${r.median.toFixed(3)} ms, p95 ${r.p95.toFixed(3)} ms over ${r.frames} frames`);
    console.log(`         with the overlay's part: median ${r.withFx.toFixed(3)} ms, p95 ${r.withFxP95.toFixed(3)} ms`);
  }
  const o = await overlay(server.url);
  console.log('seasonal overlay frame script time, snow, 46 particles, 1920x1080');
  console.log(`  median ${o.median.toFixed(3)} ms, p95 ${o.p95.toFixed(3)} ms over ${o.frames} frames`);
  const t = transfer();
  console.log('transfer size (brotli, quality 11)');
  for (const s of t.sizes) console.log(`  ${s.file}: ${s.raw} bytes, ${s.br} bytes brotli`);
  console.log(`  script + wasm: ${(t.total / 1024).toFixed(1)} KB brotli`);
} finally {
  await server.stop();
}

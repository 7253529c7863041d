// Frame time of the board in headless Chromium while long cascades play, and
// the compressed transfer size of the page's script and wasm.
// Run: make bench-web   (or: node tests/web/frame_bench.mjs [build folder])
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { serve, launch, openBoard, root } from './harness.mjs';

const FRAMES = 600;
const build = process.argv[2] || 'build';
process.env.GLINTARA_SERVE ||= join(root, build, 'tools', 'serve', 'glintara-serve');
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
    frames = await page.evaluate(() => { const f = window.m3perf.stop(); window.m3perf.start(); return f; }).then((f) => frames.concat(f));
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
  }
  const t = transfer();
  console.log('transfer size (brotli, quality 11)');
  for (const s of t.sizes) console.log(`  ${s.file}: ${s.raw} bytes, ${s.br} bytes brotli`);
  console.log(`  script + wasm: ${(t.total / 1024).toFixed(1)} KB brotli`);
} finally {
  server.stop();
}

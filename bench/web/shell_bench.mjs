// Script time of a map frame while the map flings, of one play-HUD rebuild, medians in
// headless Chromium at 1100 by 800, and of opening the shop's Looks tab until every
// canvas in it is painted, at device pixel ratio 2.
// Run: node bench/web/shell_bench.mjs [build folder]   (after make web)
import { join } from 'node:path';
import { serve, launch, root } from '../../tests/web/harness.mjs';

const build = process.argv[2] || 'build';
process.env.GLINTARA_SERVICE ||= join(root, build, 'service', 'glintara-service');
process.env.DIST ||= join(root, build, 'dist');

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

const server = await serve();
const chrome = await launch({ width: 1100, height: 800, dpr: 1 });
try {
  const page = await chrome.context.newPage();
  await page.goto(server.url + '?debug');
  await page.waitForFunction(() => window.m3 && !document.getElementById('splash'), null, { timeout: 20000 });
  // A player some way up the map, so every drawn level has its scenery.
  await page.evaluate(() => { const s = window.m3.save; localStorage.setItem('glintara.save.v1', JSON.stringify({ ...s, top: 60 })); });
  await page.reload();
  await page.waitForFunction(() => window.m3 && !document.getElementById('splash'), null, { timeout: 20000 });
  await page.waitForTimeout(500);

  let frames = [];
  for (let round = 0; round < 12; round++) {
    await page.evaluate((v) => { window.m3perf.start(); window.m3perf.fling(v); }, round % 2 ? 2500 : -2500);
    await page.waitForTimeout(1000);
    frames = frames.concat(await page.evaluate(() => window.m3perf.stop()));
  }
  console.log(`map frame while flinging: median ${median(frames).toFixed(3)} ms over ${frames.length} frames`);

  await page.evaluate(() => window.m3.start(1));
  await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
  const huds = [];
  for (let i = 0; i < 20; i++) huds.push(await page.evaluate(() => window.m3perf.hud(50)));
  console.log(`play-HUD rebuild: median ${median(huds).toFixed(3)} ms (20 medians of 50 rebuilds)`);
} finally {
  await chrome.close();
}

// The panel's markup goes in on the click; its canvases are painted by the change observer
// before the click's own task ends, so one awaited microtask later all are done.
const sharp = await launch({ width: 1100, height: 800, dpr: 2 });
try {
  const page = await sharp.context.newPage();
  await page.goto(server.url + '?debug');
  await page.waitForFunction(() => window.__nm && !document.getElementById('splash'), null, { timeout: 20000 });
  const runs = await page.evaluate(async () => {
    const out = [];
    for (let i = 0; i < 30; i++) {
      const start = performance.now();
      document.querySelector('#hud [data-nm=shop]').click();
      await Promise.resolve();
      const canvases = document.querySelectorAll('#nm canvas[data-nm-paint]');
      if (![...canvases].every((c) => c.dataset.done)) throw new Error('a canvas was left unpainted');
      out.push({ ms: performance.now() - start, canvases: canvases.length });
      document.querySelector('#nm [data-nm=close]').click();
      await new Promise((r) => setTimeout(r, 20));
    }
    return out;
  });
  console.log(`shop Looks tab opened and painted, dpr 2: median ${median(runs.map((r) => r.ms)).toFixed(3)} ms ` +
              `over ${runs.length} openings (${runs[0].canvases} canvases)`);
} finally {
  await sharp.close();
  await server.stop();
}

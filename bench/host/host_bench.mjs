// The desktop program beside headless Chromium on the same page: time from
// launch to the first painted frame, memory (PSS summed over every process of
// each) after 10 s on the game, and the size of the executable.
// Run: make bench-host   (or: node bench/host/host_bench.mjs [build folder])
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve, root } from '../../tests/web/harness.mjs';

const RUNS = 5;
const SETTLE_MS = 10000;
const build = process.argv[2] || 'build';
process.env.GLINTARA_SERVICE ||= join(root, build, 'service', 'glintara-service');
process.env.DIST ||= join(root, build, 'dist');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// PSS in kB of a process and all its descendants.
function treePssKb(pid) {
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) {
    try {
      const children = readFileSync(`/proc/${tree[i]}/task/${tree[i]}/children`, 'utf8').trim();
      if (children) tree.push(...children.split(/\s+/).map(Number));
    } catch { /* ended meanwhile */ }
  }
  let total = 0;
  for (const p of tree) {
    try {
      const m = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+)/m);
      if (m) total += Number(m[1]);
    } catch { /* ended meanwhile */ }
  }
  return total;
}

// One start of the program's test build under Xvfb with a fresh profile.
function host(waitMs) {
  const home = mkdtempSync(join(tmpdir(), 'glintara-bench-'));
  const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1600x1000x24', join(root, build, 'src', 'glintara-probe')], {
    env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'),
           GLINTARA_PROBE_WAIT_MS: String(waitMs), GLINTARA_PROBE_SCRIPT: 'return 0;' },
    encoding: 'utf8',
  });
  rmSync(home, { recursive: true, force: true });
  const lines = r.stdout.trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

// One start of Chromium with a fresh profile on the served page.
async function browser(url, waitMs) {
  const profile = mkdtempSync(join(tmpdir(), 'glintara-chromium-'));
  const launched = Date.now();
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1100, height: 800 },
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] || await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const paintEpoch = await page.evaluate(() =>
    performance.timeOrigin + performance.getEntriesByName('first-contentful-paint')[0].startTime);
  let pssKb = 0;
  if (waitMs) {
    await page.waitForTimeout(waitMs);
    const ps = spawnSync('pgrep', ['-f', '-o', `user-data-dir=${profile}`], { encoding: 'utf8' });
    pssKb = treePssKb(Number(ps.stdout.trim()));
  }
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  return { firstPaintMs: paintEpoch - launched, pssKb };
}

const server = await serve();
try {
  const hostPaint = [], chromePaint = [];
  for (let i = 0; i < RUNS; i++) {
    hostPaint.push(host(1000).firstPaintMs);
    chromePaint.push((await browser(server.url, 0)).firstPaintMs);
  }
  const hostMemory = host(SETTLE_MS).pssKb;
  const chromeMemory = (await browser(server.url, SETTLE_MS)).pssKb;

  const exe = join(root, build, 'src', 'glintara');
  const stripped = join(tmpdir(), `glintara-stripped-${process.pid}`);
  spawnSync('strip', ['-o', stripped, exe]);
  const blob = statSync(join(root, build, 'src', 'glintara_assets.bin')).size;

  console.log(`launch to first painted frame, median of ${RUNS}`);
  console.log(`  glintara (Xvfb): ${median(hostPaint).toFixed(0)} ms   [${hostPaint.map((x) => x.toFixed(0)).join(', ')}]`);
  console.log(`  chromium (headless): ${median(chromePaint).toFixed(0)} ms   [${chromePaint.map((x) => x.toFixed(0)).join(', ')}]`);
  console.log(`memory after ${SETTLE_MS / 1000} s on the game, PSS of all processes`);
  console.log(`  glintara: ${(hostMemory / 1024).toFixed(1)} MB`);
  console.log(`  chromium: ${(chromeMemory / 1024).toFixed(1)} MB`);
  console.log('executable');
  console.log(`  ${(statSync(exe).size / 1048576).toFixed(2)} MB, stripped ${(statSync(stripped).size / 1048576).toFixed(2)} MB, ` +
              `of which embedded assets ${(blob / 1048576).toFixed(2)} MB`);
  rmSync(stripped, { force: true });
} finally {
  await server.stop();
}

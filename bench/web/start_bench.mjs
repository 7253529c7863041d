// Start-up of the game, this build beside a baseline build in one run:
// - navigation to the first map frame in headless Chromium at 1100 by 800: one running
//   browser, each start in a fresh context (no cache, no storage); the end of the frame
//   (its drawing, style, layout and paint) that first shows the map's sky in the game canvas;
// - the browser's floor: this build's entry page, style and splash with a script that only
//   fills the canvas in its first frame, so what no change to the game's own start can go below;
// - the longest main-thread task of the start (a long-task observer; it sees tasks of
//   50 ms and more), from navigation until the splash and the start-up timers are done;
// - the desktop program's launch to its first painted frame under Xvfb (glintara-probe), and
//   how much of that passes before its page's navigation starts (the program's, GTK's and
//   WebKit's own start);
// - a CPU profile of the start up to the first map frame, self time summed by function;
// - every task of 50 ms or more of each start, when it began and how long it ran.
// The starts of the builds alternate, so a busy machine weighs on all alike.
// CPU_SLOWDOWN=4 slows the page's CPU fourfold (DevTools' throttling, as Lighthouse's phone
// profile does); the tasks are then watched until 3 s after the first map frame, as the slowed
// start reaches its timers later.
// Run: make bench-start [BASE=<baseline build folder>] [CPU_SLOWDOWN=<rate>]
//   or: node bench/web/start_bench.mjs [build folder] [baseline build folder]
// A build folder holds dist/ and src/glintara-probe; a baseline of an older commit is made
// with `git worktree add <dir> <commit>` and `make -C <dir> BUILD=<folder> build`.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { isAbsolute, join } from 'node:path';
import { chromium } from 'playwright-core';
import { chromiumOptions, serve, root } from '../../tests/web/harness.mjs';

const RUNS = 9;
const HOST_RUNS = 9;
const START_WINDOW_MS = 3000; // past the splash (1.7 s), the daily gift (1.9 s) and the update check (2.5 s)
const TOP_FUNCTIONS = 15;
const VIEWPORT = { width: 1100, height: 800 };
const SLOWDOWN = Number(process.env.CPU_SLOWDOWN || 1);
if (!(SLOWDOWN >= 1)) throw new Error(`CPU_SLOWDOWN must be a number of 1 or more, not ${process.env.CPU_SLOWDOWN}`);

const folder = (arg) => (isAbsolute(arg) ? arg : join(root, arg));
const builds = [{ name: 'this build', dir: folder(process.argv[2] || 'build') }];
if (process.argv[3]) builds.push({ name: 'baseline', dir: folder(process.argv[3]) });
process.env.GLINTARA_SERVICE ||= join(builds[0].dir, 'service', 'glintara-service');

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[Math.floor(xs.length / 2)];
const spread = (xs) => `${median(xs).toFixed(0)} ms  [${sorted(xs)[0].toFixed(0)}..${sorted(xs).at(-1).toFixed(0)}]`;

// Runs in the page before its own scripts: notes the first drawing into the game canvas
// (the map's sky is its first fill) and every long task.
const WATCH = () => {
  const s = (window.__startBench = { mapAt: null, tasks: [] });
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) s.tasks.push({ at: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch { /* no long-task timing: none reported */ }
  // A drawing made outside an animation frame is shown by the next one.
  let inFrame = false;
  const requestFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => requestFrame.call(window, (now) => {
    inFrame = true;
    try { callback(now); } finally { inFrame = false; }
  });
  // A task posted from a frame runs once the frame's style, layout and paint are done; at
  // the highest priority it does not wait behind the page's own timers.
  const afterPaint = () => {
    const done = () => { s.mapAt = performance.now(); };
    if (window.scheduler?.postTask) {
      scheduler.postTask(done, { priority: 'user-blocking' });
    } else {
      const channel = new MessageChannel();
      channel.port1.onmessage = done;
      channel.port2.postMessage(0);
    }
  };
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  let seen = false;
  CanvasRenderingContext2D.prototype.fillRect = function (...args) {
    if (!seen && this.canvas && this.canvas.id === 'game') {
      seen = true;
      if (inFrame) afterPaint();
      else requestFrame.call(window, afterPaint);
    }
    return fillRect.apply(this, args);
  };
};

// The entry page of `dist` with its module script swapped for one that only fills the
// game canvas in the first frame: the style, splash, preloads and fonts stay.
function makeFloor(dist) {
  const dir = mkdtempSync(join(tmpdir(), 'glintara-floor-'));
  cpSync(join(dist, 'assets'), join(dir, 'assets'), { recursive: true });
  for (const file of ['nimbra-logo.svg', 'favicon.svg', 'icon-192.png', 'manifest.webmanifest'])
    if (existsSync(join(dist, file))) cpSync(join(dist, file), join(dir, file));
  const entry = readFileSync(join(dist, 'index.html'), 'utf8');
  const floorEntry = entry.replace(/src="\.\/assets\/index-[0-9a-f]+\.js"/, 'src="./assets/floor.js"');
  if (floorEntry === entry) throw new Error(`no module script in ${dist}/index.html`);
  writeFileSync(join(dir, 'index.html'), floorEntry);
  writeFileSync(join(dir, 'assets', 'floor.js'),
    "const canvas = document.getElementById('game');\n" +
    'canvas.width = innerWidth;\ncanvas.height = innerHeight;\n' +
    "requestAnimationFrame(() => canvas.getContext('2d').fillRect(0, 0, canvas.width, canvas.height));\n");
  return dir;
}

async function startInBrowser(browser, url, profiled) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(WATCH);
  const page = await context.newPage();
  const cdp = profiled || SLOWDOWN > 1 ? await context.newCDPSession(page) : null;
  if (SLOWDOWN > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOWDOWN });
  if (profiled) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  await page.goto(url);
  await page.waitForFunction(() => window.__startBench.mapAt !== null, null, { timeout: 20000, polling: 10 });
  const profile = profiled ? (await cdp.send('Profiler.stop')).profile : null;
  const mapAt = await page.evaluate(() => window.__startBench.mapAt);
  const until = SLOWDOWN > 1 ? mapAt + START_WINDOW_MS : START_WINDOW_MS;
  await page.waitForFunction((ms) => performance.now() > ms, until, { timeout: 20000 });
  const tasks = await page.evaluate(() => window.__startBench.tasks);
  await context.close();
  return { mapAt, tasks, profile };
}

// Self time by function, in ms; wasm functions and page scripts by name, the rest by kind.
function selfTimes(profile) {
  const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
  const totals = new Map();
  profile.samples.forEach((id, i) => {
    const f = byNode.get(id).callFrame;
    if (f.functionName === '(idle)') return;
    const file = f.url ? f.url.split('/').pop() : '';
    const key = file ? `${f.functionName || '(anonymous)'}  ${file}:${f.lineNumber + 1}` : f.functionName;
    totals.set(key, (totals.get(key) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  });
  return [...totals.entries()].sort((a, b) => b[1] - a[1]);
}

// One start of the program's test build under Xvfb with a fresh profile: launch to the
// first painted frame, and launch to the start of its page's navigation.
function startHost(dir) {
  const home = mkdtempSync(join(tmpdir(), 'glintara-bench-'));
  const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1600x1000x24', join(dir, 'src', 'glintara-probe')], {
    env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'),
           GLINTARA_PROBE_WAIT_MS: '1000', GLINTARA_PROBE_SCRIPT: 'return performance.timeOrigin;' },
    encoding: 'utf8',
  });
  rmSync(home, { recursive: true, force: true });
  const lines = r.stdout.trim().split('\n');
  const report = JSON.parse(lines[lines.length - 1] || '{}');
  if (typeof report.firstPaintMs !== 'number' || typeof report.result !== 'number')
    throw new Error(`no first paint or navigation time from ${dir}: ${r.stderr.trim()}`);
  return { paint: report.firstPaintMs, navigation: report.result - report.launchEpochMs };
}

const floor = { name: 'browser floor', dir: makeFloor(join(builds[0].dir, 'dist')), isFloor: true };
const pages = [...builds, floor];
for (const b of pages) {
  b.server = await serve(b.isFloor ? b.dir : join(b.dir, 'dist'));
  b.map = [];
  b.tasks = [];
  b.host = [];
  b.navigation = [];
  b.withHost = !b.isFloor && existsSync(join(b.dir, 'src', 'glintara-probe'));
}
const browser = await chromium.launch(chromiumOptions);
try {
  for (const b of pages) await startInBrowser(browser, b.server.url, false); // warms the browser and the file cache
  for (let i = 0; i < RUNS; i++) {
    for (const b of pages) {
      const run = await startInBrowser(browser, b.server.url, false);
      b.map.push(run.mapAt);
      b.tasks.push({ mapAt: run.mapAt, list: run.tasks });
    }
  }
  for (const b of builds) b.profile = selfTimes((await startInBrowser(browser, b.server.url, true)).profile);
  for (let i = 0; i < HOST_RUNS; i++) {
    for (const b of builds) {
      if (!b.withHost) continue;
      const run = startHost(b.dir);
      b.host.push(run.paint);
      b.navigation.push(run.navigation);
    }
  }
} finally {
  await browser.close();
  await Promise.all(pages.map((b) => b.server.stop()));
  rmSync(floor.dir, { recursive: true, force: true });
}

const slowed = SLOWDOWN > 1 ? `, CPU slowed ${SLOWDOWN}x` : '';
const span = SLOWDOWN > 1 ? `up to ${START_WINDOW_MS / 1000} s after the first map frame` : `of the first ${START_WINDOW_MS / 1000} s`;
console.log(`headless Chromium, 1100x800${slowed}, ${RUNS} fresh contexts each: median [min..max]`);
for (const b of builds) {
  console.log(`  ${b.name}: navigation to first map frame ${spread(b.map)}`);
  console.log(`  ${b.name}: longest main-thread task ${span} ` +
              `${spread(b.tasks.map((run) => Math.max(0, ...run.list.map((t) => t.ms))))}   (0 = none of 50 ms or more)`);
}
console.log(`  ${floor.name} (entry page, style and splash; one canvas fill in the first frame): ${spread(floor.map)}`);
if (builds.some((b) => b.withHost)) console.log(`desktop program under Xvfb, ${HOST_RUNS} starts each: launch to first painted frame`);
for (const b of builds) {
  if (b.withHost) console.log(`  ${b.name}: ${spread(b.host)}, of which before its page's navigation ${spread(b.navigation)}`);
}
if (builds.length === 2) {
  const [now, base] = builds;
  console.log(`this build / baseline: first map frame ${(100 * median(now.map) / median(base.map)).toFixed(0)} %` +
              (now.withHost && base.withHost ? `, desktop first frame ${(100 * median(now.host) / median(base.host)).toFixed(0)} %` : ''));
  console.log(`browser floor / baseline: ${(100 * median(floor.map) / median(base.map)).toFixed(0)} %`);
}
for (const b of builds) {
  console.log(`CPU profile of one start up to the first map frame, ${b.name}: self time by function`);
  for (const [name, ms] of b.profile.slice(0, TOP_FUNCTIONS)) console.log(`  ${ms.toFixed(1).padStart(7)} ms  ${name}`);
}
// A task is marked * when it began before the first map frame was painted.
for (const b of builds) {
  console.log(`tasks of 50 ms or more, ${b.name}: duration at start from navigation, ms (* before the first map frame)`);
  b.tasks.forEach((run, i) => {
    const list = run.list.map((t) => `${t.ms.toFixed(0)} at ${t.at.toFixed(0)}${t.at < run.mapAt ? '*' : ''}`);
    console.log(`  start ${i + 1} (map at ${run.mapAt.toFixed(0)}): ${list.join(', ') || 'none'}`);
  });
}

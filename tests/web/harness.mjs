// Shared set-up of the browser tests and the page's benchmarks: the built page served from
// 127.0.0.1 by the game service, opened in Debian's Chromium through playwright-core.
import { before, after } from 'node:test';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The built page: $DIST (set by ctest and the benchmarks), else the default build folder's.
export const distFolder = () => process.env.DIST || join(root, 'build', 'dist');

export const serviceProgram = () =>
  process.env.GLINTARA_SERVICE || join(root, 'build', 'service', 'glintara-service');

// Starts glintara-service on 127.0.0.1 with its database (and the secret made beside it) in
// `dataDir`, serving `web` at / (on `port`, else a free one); resolves to
// { url, port, log, stop } once it listens. `extra` adds arguments; `program` is another build's service.
export function spawnService(dataDir, { web = distFolder(), port = 0, extra = [], program = serviceProgram() } = {}) {
  const args = ['--host', '127.0.0.1', '--port', String(port), '--db', join(dataDir, 'glintara.db'),
    '--web', web, ...extra];
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  // One line per request: kept for the failure message, not printed.
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`glintara-service ended with ${code}: ${log}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:(\d+)\/)/);
      if (!m) return;
      resolve({
        url: m[1],
        port: Number(m[2]),
        log: () => log,
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.removeAllListeners('exit');
          child.on('exit', () => done());
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

// The page in `folder` served by the game service on a free port, its data in a temporary
// folder (by `program` when given); resolves to { url, stop }, and `stop` ends the service and
// removes the folder.
export async function serve(folder = distFolder(), program = serviceProgram()) {
  const data = mkdtempSync(join(tmpdir(), 'glintara-web-'));
  const remove = () => rmSync(data, { recursive: true, force: true });
  try {
    const service = await spawnService(data, { web: folder, program });
    return { url: service.url, stop: async () => { await service.stop(); remove(); } };
  } catch (e) {
    remove();
    throw e;
  }
}

// Debian's Chromium, headless, without the background work of a desktop browser.
export const chromiumOptions = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ],
};

// A fresh Chromium profile; every page opened in it has the given size and pixel ratio.
export async function launch({ width = 1100, height = 800, dpr = 1 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'glintara-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...chromiumOptions,
    viewport: { width, height },
    deviceScaleFactor: dpr,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One server over dist/ and one browser for a whole test file, started before
// its first test and stopped after its last.
export function useBrowser() {
  const env = {};
  before(async () => {
    env.server = await serve();
    env.chrome = await launch();
  });
  after(async () => {
    await env.chrome?.close();
    await env.server?.stop();
  });
  return env;
}

// Console errors, page errors and policy violations of a page, all but pictures that
// are not there: until the art is built the board draws stand-in shapes, and the web
// app manifest comes with the offline build.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const path = new URL(m.location().url || page.url()).pathname;
    const missingArt = m.text().startsWith('Failed to load resource') &&
      /^\/art\/|\.(webp|png|svg|ico|webmanifest)$/.test(path);
    const missingManifest = /^Manifest fetch from .* failed, code 404/.test(m.text());
    if (!missingArt && !missingManifest) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  return problems;
}

// The map is ready when its HUD is drawn and the splash gone. The debug objects and the
// debug splash's short timer all come before the HUD, which waits for the first frame.
export const mapReady = (page) =>
  page.waitForFunction(
    () => window.m3 && !document.getElementById('splash') && document.querySelector('#hud .m3-bottom'),
    null,
    { timeout: 20000 },
  );

// Opens the game in debug mode, starts level 1 and waits until the drop-in has settled;
// `problems` as watchProblems collects them.
export async function openBoard(chrome, url) {
  const page = await chrome.context.newPage();
  const problems = watchProblems(page);
  await page.goto(url + '?debug');
  await page.waitForFunction(() => window.m3, null, { timeout: 20000 });
  await page.evaluate(() => window.m3.start(1));
  await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
  return { page, problems };
}

// Page coordinates of a cell's centre.
export function cellCentre(view, [r, c]) {
  return { x: view.bx + (c + 0.5) * view.cs, y: view.by + (r + 0.5) * view.cs };
}

export async function settle(page) {
  await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
}

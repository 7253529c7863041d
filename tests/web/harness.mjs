// Shared set-up of the browser tests: the built page served from 127.0.0.1 by
// glintara-serve, opened in Debian's Chromium through playwright-core.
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

// Starts the server on a free port; resolves to { url, stop }.
export function serve(folder = distFolder()) {
  const bin = process.env.GLINTARA_SERVE || join(root, 'build', 'tools', 'serve', 'glintara-serve');
  const child = spawn(bin, [folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`glintara-serve ended with ${code}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ url: m[0], stop: () => child.kill() });
    });
  });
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
    env.server?.stop();
  });
  return env;
}

// Console errors, page errors and policy violations of a page, all but pictures that
// are not there: until the art is built the board draws stand-in shapes, and the web
// app manifest comes with the offline build. The season file, which only the game service
// serves, is missing on glintara-serve.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (m) => {
    if (m.type() !== 'error') return;
    const path = new URL(m.location().url || page.url()).pathname;
    const missingArt = m.text().startsWith('Failed to load resource') &&
      /^\/art\/|\.(webp|png|svg|ico|webmanifest)$|^\/seasons\.json$/.test(path);
    const missingManifest = /^Manifest fetch from .* failed, code 404/.test(m.text());
    if (!missingArt && !missingManifest) problems.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  return problems;
}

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

// The web build's offline worker and manifest, served by the real glintara-service. The page
// registers the worker only on https away from local hosts, so the test registers it itself;
// Playwright's offline switch does not reach a worker's own requests, so the service is stopped.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, distFolder, watchProblems, mapReady } from './harness.mjs';
import { serviceData, startService } from './service_harness.mjs';

const data = serviceData();
after(() => data.remove());

test('the built worker and manifest are as the web build needs them', () => {
  const worker = readFileSync(join(distFolder(), 'sw.js'), 'utf8');
  assert.equal(worker.split('\n')[0],
    '// glintara offline support: keeps a copy of the game so it starts without a connection.');
  const manifest = JSON.parse(readFileSync(join(distFolder(), 'manifest.webmanifest'), 'utf8'));
  const page = readFileSync(join(distFolder(), 'index.html'), 'utf8');
  assert.equal(page.match(/<meta name="description" content="([^"]*)">/)[1], manifest.description);
  assert.deepEqual(manifest, {
    name: 'glintara: Vuzur Ozidu',
    short_name: 'glintara',
    description: manifest.description,
    start_url: './',
    scope: './',
    display: 'fullscreen',
    orientation: 'any',
    background_color: '#131824',
    theme_color: '#131824',
    icons: [
      { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any maskable' },
      { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any maskable' },
    ],
  });
  assert.match(manifest.description, /^glintara: Match 3 across thousands of levels in eight looks/);
  for (const icon of manifest.icons) assert.ok(readFileSync(join(distFolder(), icon.src)).length > 0, icon.src);
});

test('a page loaded once starts again from the cache with the service stopped', async () => {
  const service = await startService(data);
  const chrome = await launch();
  try {
    const page = await chrome.context.newPage();
    const problems = watchProblems(page);
    await page.goto(service.url + '?debug');
    // The page's own loading ends first, or a picture still on its way when the worker takes
    // over would be stored ahead of the reload.
    await mapReady(page);
    await page.waitForLoadState('networkidle');
    // An earlier release's cache, which the first activation must remove.
    await page.evaluate(async () => {
      await (await caches.open('glintara-v0')).put('/old', new Response('old'));
      await navigator.serviceWorker.register('./sw.js');
      await navigator.serviceWorker.ready;
    });
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 10000 });
    assert.deepEqual(await page.evaluate(() => caches.keys()), [], 'the old cache went; nothing is stored ahead');

    // Loaded once under the worker: the entry page and every file it uses go into the cache.
    await page.reload();
    await mapReady(page);
    await page.evaluate(() => window.m3.start(1)); // the board's pictures too
    await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['glintara-v1']);

    // Requests the worker leaves alone: a POST to the sync address reaches the service itself.
    const sync = page.waitForResponse((r) => r.url().endsWith('/api/sync'));
    await page.evaluate(() => fetch('./api/sync', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' }));
    const answered = await sync;
    assert.equal(answered.status(), 400);
    assert.equal(answered.fromServiceWorker(), false);

    // A picture that is not there is passed on but not stored; one that is, is stored.
    const stored = await page.evaluate(async () => {
      const missing = await fetch('./art/no-such-picture.png');
      const icon = await fetch('./icon-192.png');
      const seasons = await fetch('./seasons.json', { cache: 'no-store' });
      await new Promise((r) => setTimeout(r, 300)); // the worker stores in the background
      const cache = await caches.open('glintara-v1');
      return { missing: missing.status, kept: !!(await cache.match('./art/no-such-picture.png')),
               icon: !!(await cache.match('./icon-192.png')), sync: !!(await cache.match('./api/sync')),
               seasons: [seasons.status, !!(await cache.match('./seasons.json'))] };
    });
    // The season file is asked for uncached, so the worker leaves it to the network as well.
    assert.deepEqual(stored, { missing: 404, kept: false, icon: true, sync: false, seasons: [200, false] });

    await service.stop();
    await page.reload();
    await mapReady(page);
    await page.evaluate(() => window.m3.start(1));
    await page.waitForFunction(() => window.m3.mode === 'play' && !window.m3.busy, null, { timeout: 20000 });
    assert.match(await page.evaluate(() => window.__nmVersion), /^\d+\.\d+\.\d+/);
    // Offline, the page's own requests fail quietly (the season file); nothing else goes wrong.
    assert.deepEqual(problems.filter((p) => !/Failed to load resource|net::ERR_/.test(p)), []);
  } finally {
    await chrome.close();
    await service.stop();
  }
});

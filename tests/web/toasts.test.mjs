// The toast stack on the real page through a long run of toasts: in the page's 32-bit build
// ids from "nm-toast-10" on no longer fit in a string's inline buffer, where a pushed-out
// toast once stayed on screen for good.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, watchProblems, mapReady } from './harness.mjs';

const env = useBrowser();

const toasts = (page) => page.$$eval('#nm-toasts .nm-toast', (l) => l.map((el) => el.textContent.trim()));

test('fifteen toasts in a row leave two on screen, and those leave on their own; twice', async () => {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  await page.goto(env.server.url + '?debug');
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await mapReady(page);
  assert.equal(await page.evaluate(() => window.__nm.setNow('2026-12-15')), true);
  await page.evaluate(() => window.m3.toMap());
  await page.click('#hud [data-nm=shop]');
  await page.waitForSelector('#nm.nm-open .nm-panel');

  // Each refused purchase says so in a toast, and each third pushes the oldest out. All fifteen
  // in one go, so no toast's own timer runs in between; the second round's ids are all long.
  for (let round = 0; round < 2; round++) {
    await page.evaluate(() => { for (let i = 0; i < 15; i++) document.querySelector('#nm [data-nm=buy]').click(); });
    assert.deepEqual(await toasts(page), Array(2).fill('Not enough gems yet. Claim your daily gift and season rewards.'));
    await page.waitForFunction(() => !document.querySelector('#nm-toasts .nm-toast'), null, { timeout: 10000 });
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The whole game in a real browser: splash, map, level cards, play, results,
// lose card, settings, looks and boosters, driven by real clicks and keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, cellCentre, settle, root, watchProblems, mapReady } from './harness.mjs';

const env = useBrowser();

const shots = join(root, 'test-results');
mkdirSync(shots, { recursive: true });

// Opens the game on its map, in debug mode (short splash), with a clean or given storage.
async function openGame({ storage = {}, query = '?debug' } = {}) {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  await page.goto(env.server.url + query);
  await page.evaluate((s) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v);
  }, storage);
  await page.reload();
  await mapReady(page);
  return { page, problems };
}


async function startFromMap(page, n) {
  await page.click(n ? '#hud [data-a=play]' : '#hud [data-a=daily]');
  await page.waitForSelector(n ? '#ui [data-a=go]' : '#ui [data-a=godaily]');
  await page.click(n ? '#ui [data-a=go]' : '#ui [data-a=godaily]');
  await page.waitForFunction(() => window.m3.mode === 'play');
  await settle(page);
}

async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 4 });
  await page.mouse.up();
}

const text = (page, sel) => page.$eval(sel, (el) => el.textContent);

test('splash, map, level card, a real swap, win, results and the next level', async () => {
  const { page, problems } = await openGame();
  assert.equal(await page.evaluate(() => window.m3.mode), 'map');
  assert.match(await text(page, '#hud'), /Play level 1/);
  await page.screenshot({ path: join(shots, 'shell-map.png') });

  await page.click('#hud [data-a=play]');
  await page.waitForSelector('#ui.m3-modal .m3-card');
  assert.match(await text(page, '#ui h2'), /^Level 1$/);
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, 'shell-level-card.png') });
  await page.click('#ui [data-a=go]');
  await page.waitForFunction(() => window.m3.mode === 'play');
  await settle(page);
  assert.equal(await page.$eval('#ui', (el) => el.className), 'hidden');

  const s = await page.evaluate(() => window.m3.ses);
  await drag(page, cellCentre(s.view, s.hint[0]), cellCentre(s.view, s.hint[1]));
  await page.waitForFunction((m) => window.m3.ses.moves === m - 1, s.moves);
  await settle(page);
  const mid = await page.evaluate(() => window.m3.ses);
  assert.equal(await text(page, '.m3-moves b'), String(mid.moves));
  assert.equal(await text(page, '.m3-score'), mid.score.toLocaleString('en-US'));
  const fill = await page.$eval('#m3-fill', (el) => el.style.getPropertyValue('--p'));
  assert.match(fill, /^\d+(\.\d+)?%$/);
  await page.screenshot({ path: join(shots, 'shell-play.png') });

  await page.evaluate(() => window.m3.winNow());
  assert.equal(await page.evaluate(() => window.m3.ended), true);
  await page.waitForSelector('#ui .results.win', { timeout: 60000 });
  assert.match(await text(page, '#ui h2'), /^Level 1 complete!$/);
  assert.equal(await page.$$eval('#ui .m3-star.big.on', (l) => l.length), 3);
  await page.waitForTimeout(1200);
  await page.screenshot({ path: join(shots, 'shell-results.png') });
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('glintara.save.v1')));
  assert.equal(saved.top, 2);

  await page.click('#ui [data-a=next]');
  await page.waitForFunction(() => window.m3.mode === 'map');
  assert.match(await text(page, '#ui h2'), /^Level 2$/);
  assert.match(await text(page, '#hud'), /Play level 2/);

  // A player further up: the tenth level's card carries the Hard tag.
  await page.evaluate(() => { window.m3.save = { ...window.m3.save, top: 10 }; window.m3.write(); });
  assert.match(await text(page, '#hud'), /Play level 10/);
  await page.keyboard.press('Escape');
  await page.click('#hud [data-a=play]');
  assert.match(await text(page, '#ui h2'), /^Level 10 Hard$/);
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('glintara.save.v1'))).top, 10);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a loss shows the lose card; Try again starts the level afresh; Back to map returns', async () => {
  const { page, problems } = await openGame();
  await startFromMap(page, 1);
  const fresh = await page.evaluate(() => window.m3.ses.moves);
  await page.evaluate(() => window.m3.loseNow());
  await page.waitForSelector('#ui .results.lose');
  assert.match(await text(page, '#ui h2'), /^Out of moves$/);
  assert.match(await text(page, '#ui .m3-cardgoal b'), /^[\d,]+ points$/);
  await page.click('#ui [data-a=retry]');
  await page.waitForFunction(() => window.m3.mode === 'play' && !window.m3.ended);
  assert.equal(await page.evaluate(() => window.m3.ses.moves), fresh);
  await settle(page);
  await page.evaluate(() => window.m3.loseNow());
  await page.waitForSelector('#ui .results.lose');
  await page.click('#ui [data-a=close]');
  await page.waitForFunction(() => window.m3.mode === 'map' && window.m3.ses === null);
  assert.deepEqual(problems, []);
  await page.close();
});

test('Escape pauses and closes; the pause card resumes or leaves', async () => {
  const { page, problems } = await openGame();
  await startFromMap(page, 1);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ui .m3-pause');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.a), 'close', 'focus is on Keep playing');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#ui', (el) => el.className), 'hidden');
  assert.equal(await page.evaluate(() => window.m3.mode), 'play');
  await page.click('#hud [data-a=pause]');
  await page.click('#ui [data-a=map]');
  assert.equal(await page.evaluate(() => window.m3.mode), 'map');
  assert.deepEqual(problems, []);
  await page.close();
});

test('settings persist across a reload', async () => {
  const { page, problems } = await openGame();
  await page.click('#hud [data-a=settings]');
  // The card names the version of the build the page came from.
  const card = await page.textContent('#ui');
  if (process.env.GLINTARA_VERSION) assert.ok(card.includes(` v${process.env.GLINTARA_VERSION} `), card);
  await page.click('#ui [data-k=sound]');
  await page.waitForSelector('#ui .m3-toggle[data-k=sound]:not(.on)');
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, 'shell-settings.png') });
  await page.reload();
  await mapReady(page);
  assert.equal(await page.evaluate(() => window.m3.save.settings.sound), false);
  await page.click('#hud [data-a=settings]');
  assert.equal(await page.$eval('#ui [data-k=sound]', (el) => el.getAttribute('aria-checked')), 'false');
  assert.equal(await page.$eval('#ui [data-k=music]', (el) => el.getAttribute('aria-checked')), 'true');
  assert.deepEqual(problems, []);
  await page.close();
});

test('choosing another look reloads into it with its own save', async () => {
  const { page, problems } = await openGame();
  await page.click('#hud [data-a=looks]');
  await page.waitForSelector('#ui .m3-look.on[data-v=jewel]');
  await page.waitForTimeout(400);
  await page.screenshot({ path: join(shots, 'shell-looks.png') });
  await Promise.all([page.waitForNavigation(), page.click('#ui [data-v=zoo]')]);
  await mapReady(page);
  assert.match(await text(page, '#hud [data-a=looks]'), /Zoo/);
  await startFromMap(page, 1);
  await page.evaluate(() => window.m3.winNow());
  await page.waitForSelector('#ui .results.win', { timeout: 60000 });
  const saves = await page.evaluate(() => [localStorage.getItem('glintara.zoo.save.v1'), localStorage.getItem('glintara.save.v1')]);
  assert.equal(JSON.parse(saves[0]).top, 2);
  assert.equal(saves[1], null, 'the jewel save is untouched');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the daily card and the daily level', async () => {
  const { page, problems } = await openGame();
  await page.click('#hud [data-a=daily]');
  assert.match(await text(page, '#ui h2'), /^Daily level$/);
  assert.match(await text(page, '#ui .m3-subline'), / · same for everyone today$/);
  assert.equal(await page.$$eval('#ui .m3-bigstars', (l) => l.length), 0);
  await page.click('#ui [data-a=godaily]');
  await page.waitForFunction(() => window.m3.mode === 'play');
  const s = await page.evaluate(() => window.m3.ses);
  assert.equal(s.daily, true);
  assert.equal(s.level, 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test('hammer armed, disarmed and spent; shuffle spends its stock; an empty booster is disabled', async () => {
  const { page, problems } = await openGame();
  await startFromMap(page, 1);
  const stock = (id) => page.$eval(`#hud [data-b=${id}] .m3-badge`, (el) => Number(el.textContent));
  const hammer = await stock('hammer');
  await page.click('#hud [data-b=hammer]');
  await page.waitForSelector('#hud [data-b=hammer].on');
  await page.click('#hud [data-b=hammer]');
  await page.waitForSelector('#hud [data-b=hammer]:not(.on)');
  assert.equal(await stock('hammer'), hammer);

  await page.click('#hud [data-b=hammer]');
  const s = await page.evaluate(() => window.m3.ses);
  const cell = cellCentre(s.view, [4, 4]);
  await page.mouse.click(cell.x, cell.y);
  await page.waitForFunction((n) => Number(document.querySelector('#hud [data-b=hammer] .m3-badge').textContent) === n - 1, hammer);
  await settle(page);
  assert.equal(await page.evaluate(() => window.m3.save.boost.hammer), hammer - 1);

  let shuffle = await stock('shuffle');
  while (shuffle > 0) {
    await settle(page);
    await page.click('#hud [data-b=shuffle]');
    await page.waitForFunction((n) => Number(document.querySelector('#hud [data-b=shuffle] .m3-badge').textContent) === n - 1, shuffle);
    shuffle -= 1;
  }
  await settle(page);
  assert.equal(await page.$eval('#hud [data-b=shuffle]', (el) => el.disabled), true);
  const look = await page.$eval('#hud [data-b=shuffle]', (el) => getComputedStyle(el).opacity);
  assert.equal(look, '0.55');
  // Effects only (node 2 is the effects bus): the music keeps scheduling notes meanwhile.
  const sounds = () => page.evaluate(() => (m3audio.perNode[2] || 0) + m3audio.bursts);
  await page.waitForTimeout(600); // the last shuffle's rattle has played out
  const quiet = await sounds();
  await page.click('#hud [data-b=shuffle]', { force: true });
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.m3.save.boost.shuffle), 0);
  assert.equal(await sounds(), quiet, 'a disabled button makes no sound');
  await page.click('#hud [data-b=hammer]');
  await page.waitForFunction((n) => (m3audio.perNode[2] || 0) + m3audio.bursts > n, quiet);
  assert.deepEqual(problems, []);
  await page.close();
});

test('every look: from the map into level 1, lost, and back to the map', async () => {
  const { page, problems } = await openGame();
  await page.click('#hud [data-a=looks]');
  const ids = await page.$$eval('#ui [data-v]', (l) => l.map((el) => el.dataset.v));
  assert.equal(ids.length, 8);
  for (const id of ids) {
    await page.evaluate((v) => localStorage.setItem('glintara.variant', v), id);
    await page.reload();
    await page.waitForFunction(() => window.m3 && !document.getElementById('splash'));
    await startFromMap(page, 1);
    await page.evaluate(() => window.m3.loseNow());
    await page.waitForSelector('#ui .results.lose');
    await page.click('#ui [data-a=close]');
    await page.waitForFunction(() => window.m3.mode === 'map');
    assert.match(await text(page, '#hud'), /Play level 1/, id);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

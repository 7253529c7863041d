// The meta layer on the real page: menu bar, daily gift, season track, shop, looks on the
// board, effects, toasts, result-card extras and the keyboard, driven by real clicks
// and keys, with the hub's debug record (__nm) to set the date and read the wallet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, watchProblems, mapReady } from './harness.mjs';

const env = useBrowser();

const WINTER = '2026-12-15';

// The game on its map in debug mode, with the given storage and the hub's clock on `day`;
// the map HUD is drawn again so the menu bar shows that day.
async function openMeta({ storage = {}, day = WINTER, reduce = false } = {}) {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  if (reduce) await page.emulateMedia({ reducedMotion: 'reduce' });
  await page.goto(env.server.url + '?debug');
  await page.evaluate((s) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(s)) localStorage.setItem(k, typeof v === 'string' ? v : JSON.stringify(v));
  }, storage);
  await page.reload();
  await mapReady(page);
  await setDay(page, day);
  return { page, problems };
}

async function setDay(page, day) {
  assert.equal(await page.evaluate((d) => window.__nm.setNow(d), day), true);
  await page.evaluate(() => window.m3.toMap());
}

// Opens a panel from the map's menu bar and waits for it.
async function openPanel(page, which) {
  await page.click(`#hud [data-nm=${which}]`);
  await page.waitForSelector('#nm.nm-open .nm-panel');
}

const texts = (page, sel) => page.$$eval(sel, (l) => l.map((el) => el.textContent.trim()));
const count = (page, sel) => page.$$eval(sel, (l) => l.length);
const gems = (page) => page.evaluate(() => window.__nm.store.gems);

test('menu bar and the daily gift through a week and the wrap on day 8; Escape and focus', async () => {
  const { page, problems } = await openMeta();
  assert.match(await page.evaluate(() => window.__nmVersion), /^\d+\.\d+\.\d+$/);
  const season = await page.evaluate(() => window.__nm.season);
  assert.ok(season, 'a season runs in December');
  assert.match(await page.textContent('#hud .nm-season'), new RegExp(season.name));
  assert.equal(await count(page, '#hud .nm-btn.nm-glow .nm-dot'), 1, 'the gift is ready');
  assert.equal(await page.$eval('#hud canvas.nm-motif', (c) => c.dataset.done), '1', 'the motif was painted');

  // A key listener of the game's kind (bubbling on the window) must not hear Escape while a panel is open.
  await page.evaluate(() => { window.keysSeen = []; addEventListener('keydown', (e) => window.keysSeen.push(e.key)); });

  let total = 0;
  for (let d = 0; d < 7; d++) {
    await setDay(page, `2026-12-${15 + d}`);
    await openPanel(page, 'daily');
    assert.equal(await page.$$eval('.nm-day', (l) => l.findIndex((el) => el.classList.contains('now'))), d);
    assert.equal(await count(page, '.nm-day.done'), d);
    const before = await gems(page);
    await page.click('#nm [data-nm=take-daily]');
    await page.waitForSelector('#nm .nm-panel:not(:has([data-nm=take-daily]))');
    const gained = (await gems(page)) - before;
    total += gained;
    assert.equal(await count(page, '.nm-day.done'), d + 1);
    assert.match((await texts(page, '.nm-sub')).join(' '), /Claimed today\. Come back tomorrow!/);
    // The gift's toast, perhaps followed by the season's "reward ready" one.
    const toasts = await texts(page, '#nm-toasts .nm-toast');
    assert.ok(toasts.some((t) => (gained ? t === `+${gained} gems` : /^New: /.test(t))), toasts.join(' | '));
    await page.keyboard.press('Escape');
    await page.waitForSelector('#nm.nm-hidden', { state: 'attached' });
    // Focus is back on the menu bar's button (made again by the game's onClose).
    assert.equal(await page.evaluate(() => document.activeElement?.dataset.nm), 'daily');
  }
  assert.ok(total > 0);
  assert.deepEqual(await page.evaluate(() => window.keysSeen), [], 'Escape stopped at the meta layer');
  const key = (await page.evaluate(() => window.__nm.season)).key;
  assert.equal((await page.evaluate(() => window.__nm.store)).seasons[key].pts, 35, '5 season points per gift');

  await setDay(page, '2026-12-22');
  await openPanel(page, 'daily');
  assert.equal(await count(page, '.nm-day.done'), 0);
  assert.equal(await page.$$eval('.nm-day', (l) => l.findIndex((el) => el.classList.contains('now'))), 0);

  // Tab stays inside the open panel; a click on the backdrop closes it.
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press(i % 3 ? 'Tab' : 'Shift+Tab');
    assert.ok(await page.evaluate(() => document.getElementById('nm').contains(document.activeElement)));
  }
  await page.mouse.click(5, 790);
  await page.waitForSelector('#nm.nm-hidden', { state: 'attached' });
  assert.deepEqual(problems, []);
});

test('season track: one claim, then claim all', async () => {
  const probe = await openMeta();
  const key = (await probe.page.evaluate(() => window.__nm.season)).key;
  const track = await probe.page.evaluate(() => window.__nm.track);
  await probe.page.close();
  const pts = track[3].pts; // four tiers reached
  const { page, problems } = await openMeta({ storage: { 'nimbra.nm.glintara': { v: 1, seasons: { [key]: { pts } } } } });
  assert.equal(await page.textContent('#hud .nm-badge'), String(await page.evaluate(() => {
    const s = window.__nm.store.seasons; const t = window.__nm.track; const k = window.__nm.season.key;
    return t.filter((x) => x.pts <= s[k].pts).reduce((n, x) => n + (x.free ? 1 : 0) + (x.premium ? 1 : 0), 0);
  })));
  await openPanel(page, 'season');
  assert.equal(await count(page, '.nm-tier.on'), 4);
  const claimable = await count(page, '#nm [data-nm=claim]');
  assert.ok(claimable >= 2);
  assert.equal(await count(page, '#nm [data-nm=claim-all]'), 1);
  assert.match(await page.$eval('.nm-fill', (el) => el.style.width), /^\d+%$/);

  await page.click('#nm [data-nm=claim][data-arg="0:f"]');
  await page.waitForSelector('#nm .nm-tier:first-child .nm-cell.done .nm-tick');
  assert.match((await texts(page, '#nm-toasts .nm-toast')).at(-1), /^(\+\d+ gems|New: .+)$/);
  assert.equal(await count(page, '#nm [data-nm=claim]'), claimable - 1);

  await page.click('#nm [data-nm=claim-all]');
  await page.waitForFunction(() => !document.querySelector('#nm [data-nm=claim]'));
  assert.equal((await texts(page, '#nm-toasts .nm-toast')).at(-1), 'All rewards claimed!');
  assert.equal(await count(page, '#nm [data-nm=claim-all]'), 0);
  const progress = (await page.evaluate(() => window.__nm.store)).seasons[key];
  assert.equal(progress.free.length + progress.prem.length, claimable);
  // Item rewards are painted wherever they show.
  assert.equal(await count(page, '#nm canvas[data-nm-paint]:not([data-done])'), 0);
  assert.deepEqual(problems, []);
});

test('shop: four tabs, buying with and without gems, looks on the board, the effect switch, three toasts', async () => {
  const { page, problems } = await openMeta();
  await openPanel(page, 'shop');
  const tabs = [['looks', /Boards/], ['season', /From other seasons/], ['fx', /Effects fall gently/], ['key', /Have a key from another device\?/]];
  for (const [id, shows] of tabs) {
    await page.click(`#nm [data-nm=tab][data-arg=${id}]`);
    await page.waitForSelector(`#nm .nm-tab.on[data-arg=${id}]`);
    assert.match(await page.textContent('#nm .nm-panel'), shows);
  }
  await page.click('#nm [data-nm=tab][data-arg=looks]');
  await page.waitForSelector('#nm .nm-tab.on[data-arg=looks]');
  assert.ok(await count(page, '#nm .nm-item.own') >= 2, 'the supporter looks are owned from the start');

  // Without gems: three refusals in quick succession leave the second and third toast.
  assert.equal(await gems(page), 0);
  for (let i = 0; i < 3; i++) await page.click('#nm [data-nm=buy]');
  assert.equal(await count(page, '#nm-toasts .nm-toast'), 2);
  assert.deepEqual(await texts(page, '#nm-toasts .nm-toast'),
    Array(2).fill('Not enough gems yet. Claim your daily gift and season rewards.'));
  assert.equal(await gems(page), 0);
  await page.close();

  // With gems: a bought board look is worn at once and recolours the board.
  const rich = await openMeta({ storage: { 'nimbra.nm.glintara': { v: 1, gems: 5000 } } });
  const p2 = rich.page;
  const board0 = (await p2.evaluate(() => window.m3.look)).board;
  await openPanel(p2, 'shop');
  const id = await p2.$eval('#nm .nm-grid [data-nm=buy]', (b) => b.dataset.arg);
  const item = await p2.evaluate((i) => window.__nm.items.find((x) => x.id === i), id);
  await p2.click(`#nm [data-nm=buy][data-arg="${id}"]`);
  await p2.waitForSelector(`#nm .nm-item.own.on [data-nm=unequip]`);
  assert.equal((await texts(p2, '#nm-toasts .nm-toast')).at(-1), `${item.name} is yours!`);
  assert.equal(await gems(p2), 5000 - item.gems);
  const look = await p2.evaluate(() => window.m3.look);
  assert.equal(item.slot === 'board' ? look.board : look.glow, item.slot === 'board' ? item.palette.deep : item.palette.accent);
  // Unequip: back to the game's own look.
  await p2.click(`#nm .nm-item.on [data-nm=unequip]`);
  await p2.waitForFunction(() => !document.querySelector('#nm .nm-item.on [data-nm=unequip]'));
  assert.deepEqual(await p2.evaluate(() => window.m3.look), { board: board0, glow: '#ffffff' });
  // Equip the supporter board: recoloured again.
  await p2.click('#nm [data-nm=equip][data-arg=supporter-board]');
  await p2.waitForSelector('#nm .nm-item.on [data-nm=unequip][data-arg=board]');
  const supporter = await p2.evaluate(() => window.__nm.items.find((x) => x.id === 'supporter-board'));
  assert.equal((await p2.evaluate(() => window.m3.look)).board, supporter.palette.deep);

  // The effect switch: off hides the overlay, "This season" brings it back.
  await p2.click('#nm [data-nm=tab][data-arg=fx]');
  await p2.click('#nm .nm-seg [data-arg=off]');
  await p2.waitForSelector('#nm .nm-seg .on[data-arg=off]');
  assert.equal(await p2.$eval('#nm-fx', (c) => c.classList.contains('off')), true);
  assert.equal((await p2.evaluate(() => window.__nm.store)).fx, 'off');
  await p2.click('#nm .nm-seg [data-arg=auto]');
  await p2.waitForSelector('#nm .nm-seg .on[data-arg=auto]');
  assert.equal(await p2.$eval('#nm-fx', (c) => c.classList.contains('off')), false);
  assert.deepEqual(problems.concat(rich.problems), []);
});

test('result cards get the share button and the sibling block; sharing leaves through the messaging link', async () => {
  const { page, problems } = await openMeta();
  await page.evaluate(() => window.m3.start(1));
  await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
  await page.evaluate(() => window.m3.loseNow());
  await page.waitForSelector('#ui .results.lose .nm-more', { timeout: 20000 });
  assert.equal(await page.$eval('#ui .results.lose .nm-share', (b) => b.dataset.arg), 'Out of moves in glintara. Can you beat me?');
  assert.equal(await page.$eval('#ui .results.lose', (c) => c.lastElementChild.className), 'nm-more');
  assert.equal(await count(page, '#ui .nm-more-g'), 4);
  const squares = await page.$$eval('#ui .nm-more-g .nm-sq', (l) => l.map((el) => el.style.getPropertyValue('--nm-sq')));
  assert.ok(squares.every((c) => /^#[0-9a-f]{6}$/i.test(c)), squares.join());

  // The messaging service answers offline here.
  await page.context().route('https://wa.me/**', (route) => route.fulfill({ contentType: 'text/plain', body: 'ok' }));
  const popup = page.context().waitForEvent('page');
  await page.click('#ui .results.lose .nm-share');
  const opened = await popup;
  assert.match(opened.url(), /^https:\/\/wa\.me\/\?text=Out%20of%20moves%20in%20glintara\.%20Can%20you%20beat%20me%3F%20https%3A%2F%2F/);
  await opened.close();
  await page.waitForFunction(() => [...document.querySelectorAll('.nm-toast')].some((t) => /^Link copied too/.test(t.textContent)));

  const points = async () => {
    const nm = await page.evaluate(() => ({ store: window.__nm.store, key: window.__nm.season.key }));
    return nm.store.seasons[nm.key]?.pts || 0;
  };
  const before = await points();
  await page.evaluate(() => window.m3.start(12));
  await page.waitForFunction(() => !window.m3.busy, null, { timeout: 20000 });
  await page.evaluate(() => window.m3.winNow());
  await page.waitForSelector('#ui .results.win .nm-more', { timeout: 60000 });
  assert.equal(await count(page, '#ui .results.win .nm-share'), 1);
  const share = await page.$eval('#ui .results.win .nm-share', (b) => b.dataset.arg);
  assert.match(share, /^(3 stars on glintara level 12! Can you do it\?|Level 12 complete in glintara: [\d,]+\. Can you beat me\?)$/);
  const stars = await count(page, '#ui .results.win .m3-star.big.on');
  assert.equal((await points()) - before, 2 + stars, 'a won level reports 2 plus its stars');
  assert.deepEqual(problems, []);
});

test('outside debug mode: no __nm, and the waiting gift opens by itself after start', async () => {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  await page.goto(env.server.url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForSelector('#nm.nm-open .nm-days', { timeout: 8000 });
  assert.equal(await page.evaluate(() => typeof window.__nm), 'undefined');
  assert.match(await page.evaluate(() => window.__nmVersion), /^\d+\.\d+\.\d+$/);
  assert.equal(await count(page, '#nm [data-nm=take-daily]'), 1);
  assert.deepEqual(problems, []);
});

// The overlay draws nothing the splash hides: its frames would only cost a phone at start.
test('outside debug mode the effect starts to fall as the splash lifts', async () => {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  await page.clock.setFixedTime(new Date('2026-12-20T12:00:00Z')); // winter: snow
  await page.goto(env.server.url);
  await page.waitForSelector('#nm-fx', { state: 'attached' });
  const seen = () => page.evaluate(() => {
    const c = document.getElementById('nm-fx'), splash = document.getElementById('splash');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let drawn = false;
    for (let i = 3; i < d.length && !drawn; i += 4) drawn = d[i] > 0;
    return { covered: !!splash && !splash.classList.contains('out'), drawn };
  });
  // Watched every 50 ms until the splash starts to lift.
  let drawnUnder = false;
  for (let s = await seen(); s.covered; s = await seen()) {
    drawnUnder ||= s.drawn;
    await page.waitForTimeout(50);
  }
  assert.equal(drawnUnder, false, 'nothing drawn under the splash');
  await page.waitForSelector('#splash', { state: 'detached' });
  await page.waitForTimeout(300);
  assert.deepEqual(await seen(), { covered: false, drawn: true });
  assert.deepEqual(problems, []);
  await page.close();
});

test('the effect falls in winter and on Halloween, and never with reduced motion', async () => {
  const { page, problems } = await openMeta();
  assert.equal(await page.$eval('#nm-fx', (c) => c.classList.contains('off')), false);
  assert.equal(await page.$eval('#nm-fx', (c) => [c.width, c.height].join('x')), '1100x800');
  await setDay(page, '2027-10-25');
  assert.equal((await page.evaluate(() => window.__nm.season)).particles, 'bats');
  assert.equal(await page.$eval('#nm-fx', (c) => c.classList.contains('off')), false);
  // The overlay draws: some pixel of it is not transparent after a few frames.
  await page.waitForTimeout(300);
  const drawn = await page.$eval('#nm-fx', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    for (let i = 3; i < d.length; i += 4) if (d[i]) return true;
    return false;
  });
  assert.equal(drawn, true);
  assert.deepEqual(problems, []);

  const calm = await openMeta({ reduce: true });
  assert.equal(await calm.page.$eval('#nm-fx', (c) => c.classList.contains('off')), true);
  assert.deepEqual(calm.problems, []);
});

// Every player can play: the keyboard alone wins level 1, a phone on its side plays with the HUD
// beside the board, dialogs keep the keyboard, the map shows no level under its HUD, coach marks
// come once, and axe-core finds nothing serious on any view.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, settle, root, watchProblems, cellCentre, mapReady } from './harness.mjs';

const env = useBrowser();
const shots = process.env.GLINTARA_SHOT_DIR || join(root, 'test-results');
mkdirSync(shots, { recursive: true });
const axeSource = readFileSync(join(root, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

async function openGame({ storage = {}, size } = {}) {
  const page = await env.chrome.context.newPage();
  if (size) await page.setViewportSize(size);
  const problems = watchProblems(page);
  await page.goto(env.server.url + '?debug');
  await page.evaluate((s) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v);
  }, storage);
  await page.reload();
  await mapReady(page);
  await page.waitForSelector('#hud [data-a=play]');
  return { page, problems };
}

const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return el ? { id: el.id, a: el.dataset?.a || '', inUi: !!el.closest('#ui'), inHud: !!el.closest('#hud') } : null;
});

const arrowFrom = ([r, c], [r2, c2]) =>
  r2 > r ? 'ArrowDown' : r2 < r ? 'ArrowUp' : c2 > c ? 'ArrowRight' : 'ArrowLeft';

// Presses Tab until an element matching `selector` has the focus.
async function tabTo(page, selector) {
  for (let i = 0; i < 30; i++) {
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return;
    await page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reached ${selector}`);
}

async function axe(page, view) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, { rules: { 'meta-viewport': { enabled: false } } }));
  const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [], view);
}

test('the keyboard alone starts and wins level 1; the first swap retires the coach mark for good', async () => {
  const { page, problems } = await openGame();
  await tabTo(page, '#hud [data-a=play]');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ui .m3-levelcard');
  assert.equal((await focused(page)).a, 'go', 'the card opens with the keyboard on Play');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.m3.mode === 'play');
  await settle(page);
  assert.equal((await focused(page)).id, 'game', 'the board takes the focus');

  let s = await page.evaluate(() => window.m3.ses);
  assert.deepEqual(s.cursor, s.hint[0], 'the cursor starts on the hint');
  const coach = await page.$eval('.m3-coach', (el) => ({
    text: el.textContent, events: getComputedStyle(el.parentElement).pointerEvents,
  }));
  assert.equal(coach.text, 'Swap two neighbouring gems to make a line of three');
  assert.equal(coach.events, 'none');
  await page.waitForTimeout(700);
  await page.screenshot({ path: join(shots, 'players-coach.png') });
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('h');
  await page.screenshot({ path: join(shots, 'players-cursor.png') });
  assert.match(await page.getAttribute('#game', 'aria-label'), /^glintara board, row \d, column \d: /);

  for (let move = 0; move < 60 && !s.ended; move++) {
    await page.keyboard.press('h');
    assert.deepEqual((await page.evaluate(() => window.m3.ses)).cursor, s.hint[0]);
    await page.keyboard.press('Enter');
    await page.keyboard.press(arrowFrom(s.hint[0], s.hint[1]));
    await page.waitForFunction((m) => window.m3.ses.moves < m || window.m3.ended, s.moves);
    await settle(page);
    const next = await page.evaluate(() => window.m3.ses);
    if (!next.ended) {
      assert.equal(next.moves, s.moves - 1);
      assert.equal((await focused(page)).id, 'game', 'the focus survives the HUD rebuilds');
      assert.notEqual(await page.evaluate(() => window.m3.coach), 'swap', 'the first swap retired the lesson');
      assert.match(await page.textContent('#say'), new RegExp(`^${next.moves} moves left\\.`));
    }
    s = next;
  }
  assert.equal(s.won, true, 'won by keys');
  await page.waitForSelector('#ui .results.win', { timeout: 60000 });
  assert.ok((await focused(page)).inUi, 'the results card has the keyboard');
  assert.match(await page.textContent('#say'), /^Level 1 complete! \d stars?\.$/);
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('glintara.save.v1')));
  assert.ok(saved.coached.includes('swap'), JSON.stringify(saved.coached));

  await page.evaluate(() => window.m3.start(1));
  await settle(page);
  assert.equal(await page.evaluate(() => window.m3.coach), null, 'shown once');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the hammer by keyboard: armed from its button, it smashes the cursor cell', async () => {
  const { page, problems } = await openGame({ storage: { 'glintara.save.v1': '{"top":3}' } });
  await page.evaluate(() => window.m3.start(2));
  await settle(page);
  await page.focus('#hud [data-a=boost][data-b=hammer]');
  await page.keyboard.press('Enter');
  assert.equal((await page.evaluate(() => window.m3.ses)).boostOn, 'hammer');
  assert.equal((await focused(page)).id, 'game', 'an armed hammer hands the keys to the board');
  await page.keyboard.press('Enter');
  await settle(page);
  const s = await page.evaluate(() => window.m3.ses);
  assert.equal(s.boostOn, '');
  assert.equal(await page.$eval('#hud [data-b=hammer] .m3-badge', (b) => b.textContent), '2');
  await page.focus('#hud [data-a=boost][data-b=shuffle]');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.equal((await focused(page)).a, 'boost', 'a HUD button keeps the focus through the rebuild');
  assert.deepEqual(problems, []);
  await page.close();
});

test('dialogs are modal: the keyboard goes in, stays in, and returns to the opener', async () => {
  const { page, problems } = await openGame();
  await page.focus('#hud [data-a=settings]');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ui .m3-settings');
  assert.ok((await focused(page)).inUi);
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press(i % 3 ? 'Tab' : 'Shift+Tab');
    assert.ok((await focused(page)).inUi, `Tab ${i} stayed in the dialog`);
  }
  assert.deepEqual(await page.evaluate(() => [game.inert, hud.inert]), [true, true]);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.activeElement?.dataset?.a === 'settings');
  assert.deepEqual(await page.evaluate(() => [game.inert, hud.inert]), [false, false]);

  await page.evaluate(() => window.m3.start(1));
  await settle(page);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ui .m3-pause');
  assert.ok((await focused(page)).inUi);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.activeElement?.id === 'game');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a phone on its side: the HUD beside a board of big cells, and a tall card scrolls from its top', async () => {
  const { page, problems } = await openGame({ size: { width: 844, height: 390 } });
  await page.evaluate(() => window.m3.start(1));
  await settle(page);
  let s = await page.evaluate(() => window.m3.ses);
  assert.ok(s.view.cs >= 40, `cells of ${s.view.cs}px`);
  const boxes = await page.$$eval('#hud .m3-top, #hud .m3-scorerow, #hud .m3-boosters, #hud button', (l) =>
    l.map((el) => { const r = el.getBoundingClientRect(); return { cls: el.className, l: r.left, t: r.top, r: r.right, b: r.bottom }; }));
  const board = { l: s.view.bx, t: s.view.by, r: s.view.bx + 8 * s.view.cs, b: s.view.by + 8 * s.view.cs };
  for (const b of boxes) {
    const overlaps = b.l < board.r && b.r > board.l && b.t < board.b && b.b > board.t;
    assert.ok(!overlaps, `${b.cls} covers the board: ${JSON.stringify(b)} over ${JSON.stringify(board)}`);
    assert.ok(b.l >= 0 && b.r <= 844 && b.t >= 0 && b.b <= 390, `${b.cls} lies in the window`);
  }
  for (let move = 0; move < 3; move++) {
    const from = cellCentre(s.view, s.hint[0]), to = cellCentre(s.view, s.hint[1]);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
    await page.waitForFunction((m) => window.m3.ses.moves < m, s.moves);
    await settle(page);
    s = await page.evaluate(() => window.m3.ses);
  }
  await page.waitForTimeout(600);
  await page.screenshot({ path: join(shots, 'players-landscape.png') });

  await page.setViewportSize({ width: 844, height: 240 });
  await page.evaluate(() => window.m3.loseNow());
  await page.waitForSelector('#ui .results.lose');
  await page.waitForTimeout(500);
  const card = await page.evaluate(() => {
    const shade = document.querySelector('.m3-shade');
    shade.scrollTop = 0;
    const r = document.querySelector('#ui .m3-card').getBoundingClientRect();
    return { top: r.top, height: r.height, scrolls: shade.scrollHeight > shade.clientHeight };
  });
  assert.ok(card.height > 240, `the lose card (${card.height}px) is taller than the window`);
  assert.ok(card.scrolls && card.top >= 0, `the card's top (${card.top}) can be scrolled to`);
  await page.screenshot({ path: join(shots, 'players-lose-short.png') });
  assert.deepEqual(problems, []);
  await page.close();
});

for (const size of [{ width: 1100, height: 800 }, { width: 390, height: 844 }]) {
  test(`the map at ${size.width}x${size.height} shows no level under its HUD at any scroll`, async () => {
    const { page, problems } = await openGame({ size, storage: { 'glintara.save.v1': '{"top":30}' } });
    const hudBoxes = () => page.$$eval('#hud .m3-top > *, #hud .m3-metabar, #hud .m3-bottom > *, #hud button', (l) =>
      l.map((el) => el.getBoundingClientRect()).filter((r) => r.width && r.height)
        .map((r) => ({ l: r.left, t: r.top, r: r.right, b: r.bottom })));
    let seen = new Set();
    await page.mouse.move(size.width / 2, size.height / 2);
    for (let step = 0; step < 40; step++) {
      await page.mouse.wheel(0, step < 20 ? 150 : -170);
      await page.waitForTimeout(30);
      const nodes = await page.evaluate(() => window.m3.mapNodes);
      const boxes = await hudBoxes();
      for (const n of nodes) {
        seen.add(n.n);
        for (const b of boxes) {
          const nx = Math.max(b.l, Math.min(n.x, b.r)), ny = Math.max(b.t, Math.min(n.y, b.b));
          assert.ok(Math.hypot(n.x - nx, n.y - ny) >= n.r, `level ${n.n} at ${n.y} lies under ${JSON.stringify(b)}`);
        }
      }
    }
    assert.ok(seen.has(1) && seen.has(30), `levels 1 and 30 showed: ${[...seen].sort((a, b) => a - b)}`);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('axe-core finds nothing serious on the map, in play, in every dialog, card and meta panel', async () => {
  const { page, problems } = await openGame({ storage: { 'glintara.save.v1': '{"top":3}' } });
  await axe(page, 'map');
  for (const [open, view] of [['settings', 'm3-settings'], ['looks', 'm3-lookcard'], ['play', 'm3-levelcard']]) {
    await page.click(`#hud [data-a=${open}]`);
    await page.waitForSelector(`#ui .${view}`);
    await page.waitForTimeout(400);
    await axe(page, view);
    if (view === 'm3-settings') {
      await page.click('#ui [data-a=how]');
      await page.waitForSelector('#ui .m3-howto');
      await page.waitForTimeout(400);
      await axe(page, 'how to play');
    }
    await page.keyboard.press('Escape');
  }
  for (const panel of ['daily', 'season', 'shop']) {
    await page.click(`#hud [data-nm=${panel}]`);
    await page.waitForSelector('#nm.nm-open .nm-panel');
    await axe(page, `meta ${panel}`);
    if (panel === 'shop')
      for (const tab of ['season', 'fx', 'key', 'looks']) {
        await page.click(`#nm [data-nm=tab][data-arg=${tab}]`);
        await page.waitForSelector(`#nm .nm-tab.on[data-arg=${tab}]`);
        await axe(page, `shop tab ${tab}`);
      }
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('#nm.nm-open'));
  }
  await page.evaluate(() => window.m3.start(2));
  await settle(page);
  await axe(page, 'play');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#ui .m3-pause');
  await page.waitForTimeout(400);
  await axe(page, 'pause');
  await page.keyboard.press('Escape');
  await page.evaluate(() => window.m3.winNow());
  await page.waitForSelector('#ui .results.win', { timeout: 60000 });
  await page.waitForTimeout(1500);
  await axe(page, 'results');
  await page.click('#ui [data-a=retry]');
  await settle(page);
  await page.evaluate(() => window.m3.loseNow());
  await page.waitForSelector('#ui .results.lose');
  await page.waitForTimeout(400);
  await axe(page, 'lose card');
  assert.deepEqual(problems, []);
  await page.close();
});

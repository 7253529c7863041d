// The page in a real browser: the level plays with the pointer, under the host's security policy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, openBoard, cellCentre, settle, root } from './harness.mjs';

const env = useBrowser();

async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 3 });
  await page.mouse.up();
}

test('the page is served under the security policy and its assets are content-hashed', async () => {
  const res = await fetch(env.server.url);
  const csp = res.headers.get('content-security-policy');
  assert.match(csp, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.match(csp, /default-src 'self'/);
  const html = await res.text();
  assert.match(html, /<script type="module" src="\.\/assets\/index-[0-9a-f]{10}\.js"><\/script>/);
  assert.doesNotMatch(html, /<script>|<script type="module">|style=/);
});

test('a real drag on the hinted pair spends one move and scores', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  const before = await page.evaluate(() => window.m3.ses);
  assert.ok(before.hint, 'the board has a legal move');
  await drag(page, cellCentre(before.view, before.hint[0]), cellCentre(before.view, before.hint[1]));
  await page.waitForFunction(() => window.m3.ses.turning || window.m3.busy);
  await settle(page);
  const afterSwap = await page.evaluate(() => window.m3.ses);
  assert.equal(afterSwap.moves, before.moves - 1);
  assert.ok(afterSwap.score > before.score, `score rose from ${before.score} to ${afterSwap.score}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('tap, tap swaps the two cells', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  const s = await page.evaluate(() => window.m3.ses);
  const a = cellCentre(s.view, s.hint[0]);
  const b = cellCentre(s.view, s.hint[1]);
  await page.mouse.click(a.x, a.y);
  assert.deepEqual((await page.evaluate(() => window.m3.ses)).sel, s.hint[0]);
  await page.mouse.click(b.x, b.y);
  await page.waitForFunction(() => window.m3.ses.turning || window.m3.busy);
  await settle(page);
  const after = await page.evaluate(() => window.m3.ses);
  assert.equal(after.moves, s.moves - 1);
  assert.equal(after.sel, null);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a refused drag spends nothing and leaves the board as it was', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  const s = await page.evaluate(() => window.m3.ses);
  // Find a neighbour pair the board refuses, by asking the page's own rules through a swap.
  const g = s.board.g;
  let pair = null;
  for (let r = 0; r < 8 && !pair; r++)
    for (let c = 0; c < 7 && !pair; c++) {
      const hinted = s.hint.some(([hr, hc]) => hr === r && (hc === c || hc === c + 1));
      if (!hinted && !g[r][c].hole && !g[r][c + 1].hole && g[r][c].c === g[r][c + 1].c) pair = [[r, c], [r, c + 1]];
    }
  assert.ok(pair, 'two neighbours of one colour exist');
  await drag(page, cellCentre(s.view, pair[0]), cellCentre(s.view, pair[1]));
  await page.waitForFunction(() => window.m3.ses.turning === false);
  await settle(page);
  const after = await page.evaluate(() => window.m3.ses);
  assert.equal(after.moves, s.moves);
  assert.equal(after.score, s.score);
  assert.deepEqual(after.board.g.map((row) => row.map((c) => c.id)), g.map((row) => row.map((c) => c.id)));
  assert.deepEqual(problems, []);
  await page.close();
});

test('a whole level played with the pointer ends with its results or lose card, and Play again restarts it', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  const first = await page.evaluate(() => window.m3.ses);
  let s = first;
  for (let move = 0; move < 80 && !s.ended; move++) {
    await drag(page, cellCentre(s.view, s.hint[0]), cellCentre(s.view, s.hint[1]));
    await settle(page);
    const next = await page.evaluate(() => window.m3.ses);
    assert.ok(next.ended || next.moves === s.moves - 1,
      `the drag ${JSON.stringify(s.hint)} spent one move: ${JSON.stringify({ before: s.moves, after: next.moves, ended: next.ended, won: next.won, sel: next.sel })}`);
    s = next;
  }
  assert.ok(s.ended, 'the level ended');
  assert.ok(s.won || s.moves === 0, `won ${s.won}, moves ${s.moves}`);
  await page.waitForSelector('#ui .results', { timeout: 20000 });
  await page.click('#ui [data-a=retry]'); // "Play again" after a win, "Try again" after a loss
  await page.waitForFunction(() => !window.m3.ended && window.m3.mode === 'play');
  assert.equal((await page.evaluate(() => window.m3.ses)).moves, first.moves);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the board is laid out again on every resize', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  await page.setViewportSize({ width: 1000, height: 900 });
  await page.waitForFunction(() => window.m3.ses.view.W === 1000);
  const v = (await page.evaluate(() => window.m3.ses)).view;
  assert.deepEqual([v.cs, v.bx, v.by], [80, 180, 155]);
  const size = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
  assert.deepEqual(size, [1000, 900]);
  assert.deepEqual(problems, []);
  await page.close();
});

test('the board mid-cascade, saved as a picture', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  await page.evaluate(() => window.m3perf.bonus(12));
  await page.waitForTimeout(350);
  const dir = join(root, 'test-results');
  mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: join(dir, 'board-cascade.png') });
  const s = await page.evaluate(() => window.m3.ses);
  assert.ok(s.busy, 'the bonus is still playing');
  await settle(page);
  assert.deepEqual(problems, []);
  await page.close();
});

// The synthesiser on a real AudioContext: silent until the first gesture, then
// the music and every named effect are scheduled.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser, openBoard } from './harness.mjs';

const EFFECTS = ['swap', 'nope', 'pop', 'line', 'bomb', 'rainbow', 'make', 'ice', 'start', 'win', 'star', 'lose', 'ui'];
const SFX = 2; // gain node ids: 1 master, 2 effects, 3 music
const MUSIC = 3;

const env = useBrowser();

const audio = (page) =>
  page.evaluate(() => ({
    state: m3audio.ctx ? m3audio.ctx.state : 'none',
    time: m3audio.ctx ? m3audio.ctx.currentTime : 0,
    voices: m3audio.voices,
    bursts: m3audio.bursts,
    sfx: m3audio.perNode[2] || 0,
    music: m3audio.perNode[3] || 0,
  }));

test('no audio context before the first gesture; the first click starts the music', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  await page.evaluate(() => m3audio.play('win'));
  await page.waitForTimeout(300);
  assert.deepEqual(await audio(page), { state: 'none', time: 0, voices: 0, bursts: 0, sfx: 0, music: 0 });

  await page.mouse.click(4, 4); // a corner off the board
  await page.waitForFunction(() => m3audio.ctx && m3audio.ctx.state === 'running' && m3audio.perNode[3] > 0);
  const first = await audio(page);
  await page.waitForTimeout(1200);
  const later = await audio(page);
  assert.ok(later.time > first.time, 'the audio clock runs');
  assert.ok(later.music > first.music, `the sequencer keeps scheduling (${first.music} then ${later.music})`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('every named effect schedules tones or noise on the effects bus', async () => {
  const { page, problems } = await openBoard(env.chrome, env.server.url);
  await page.keyboard.press('Shift'); // a key press unlocks too
  await page.waitForFunction(() => m3audio.ctx && m3audio.ctx.state === 'running');
  for (const name of EFFECTS) {
    const before = await audio(page);
    await page.evaluate((n) => m3audio.play(n, 1), name);
    const after = await audio(page);
    assert.ok(after.sfx + after.bursts > before.sfx + before.bursts, `${name} sounds`);
  }
  const before = await audio(page);
  await page.evaluate(() => m3audio.play('dragon'));
  // The effects bus only: the music, started by the key press, goes on scheduling its own voices.
  assert.equal((await audio(page)).sfx, before.sfx, 'an unknown name is silent');
  assert.deepEqual(problems, []);
  await page.close();
});

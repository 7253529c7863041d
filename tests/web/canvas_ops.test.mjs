// The drawing recorder against the browser's own canvas: one scene with every drawing op,
// replayed and drawn at once, gives the same pixels, so a replay that reads an op as another fails.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, watchProblems } from './harness.mjs';

const env = useBrowser();
const shotDir = process.env.GLINTARA_SHOT_DIR || join(process.cwd(), 'web-shots');

test('every drawing op replays as the browser draws it', async () => {
  const page = await env.chrome.context.newPage();
  const problems = watchProblems(page);
  await page.goto(env.server.url + '?debug');
  await page.waitForFunction(() => window.m3, null, { timeout: 20000 });
  const drawn = await page.evaluate(() => {
    window.m3.drawCanvasOps();
    const canvas = (id) => document.getElementById(id);
    const pixels = (c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const recorded = canvas('canvas-ops-recorded'), immediate = canvas('canvas-ops-immediate');
    const a = pixels(recorded), b = pixels(immediate);
    const colours = new Set();
    let differing = 0, first = null;
    for (let i = 0; i < a.length; i += 4) {
      colours.add(`${a[i]},${a[i + 1]},${a[i + 2]},${a[i + 3]}`);
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2] && a[i + 3] === b[i + 3]) continue;
      differing++;
      first ??= { x: (i / 4) % recorded.width, y: Math.floor(i / 4 / recorded.width) };
    }
    return { differing, first, colours: colours.size, shots: [recorded.toDataURL(), immediate.toDataURL()] };
  });
  mkdirSync(shotDir, { recursive: true });
  ['recorded', 'immediate'].forEach((name, i) =>
    writeFileSync(join(shotDir, `canvas-ops-${name}.png`), Buffer.from(drawn.shots[i].split(',')[1], 'base64')));
  // Gradients, text and shadows: a scene that drew only a few flat shapes would match by accident.
  assert.ok(drawn.colours > 200, `the scene has ${drawn.colours} colours`);
  assert.equal(drawn.differing, 0, `${drawn.differing} pixels differ, the first at ${JSON.stringify(drawn.first)}`);
  assert.deepEqual(problems, []);
  await page.close();
});

// glintara-engine through its real process: the JSON contract and its errors.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

const tool = process.env.GLINTARA_ENGINE;
assert.ok(tool, 'GLINTARA_ENGINE names the tool');

// The timeout only stops a tool that hangs: under the sanitizers the long script takes a minute.
function run(args, input = '') {
  const r = spawnSync(tool, args, { input, encoding: 'utf8', timeout: 180000, maxBuffer: 64 << 20 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function ok(args, input) {
  const r = run(args, input);
  assert.equal(r.status, 0, r.err);
  return JSON.parse(r.out);
}

const level = ok(['level', '1', 'teen', '11', '-4']);

// A swap that makes a line on a stable grid of colours.
function legalSwap(grid) {
  const at = (g, r, c) => (r >= 0 && r < 8 && c >= 0 && c < 8 && !g[r][c].hole ? g[r][c].c : -9);
  const line = (g, r, c) => {
    const k = at(g, r, c);
    const reach = (dr, dc) => { let n = 0; while (at(g, r + dr * (n + 1), c + dc * (n + 1)) === k) n++; return n; };
    return k >= 0 && (reach(0, -1) + reach(0, 1) >= 2 || reach(-1, 0) + reach(1, 0) >= 2);
  };
  for (let r = 0; r < 8; r++)
    for (let c = 0; c < 8; c++)
      for (const [r2, c2] of [[r, c + 1], [r + 1, c]]) {
        if (at(grid, r2, c2) < 0 || at(grid, r, c) < 0) continue;
        const g = grid.map((row) => row.map((x) => ({ ...x })));
        [g[r][c].c, g[r2][c2].c] = [g[r2][c2].c, g[r][c].c];
        if (line(g, r, c) || line(g, r2, c2)) return [[r, c], [r2, c2]];
      }
  return null;
}

test('level prints the generated level', () => {
  assert.deepEqual(Object.keys(level).sort(), ['colors', 'goals', 'ice', 'lock', 'mask', 'moves', 'n', 'seed', 'size', 'stars']);
  assert.equal(level.moves, 26);
  assert.deepEqual(level.goals, [{ kind: 'score', need: 7800, have: 0 }]);
  assert.deepEqual(level.stars, [7800, 12500, 18700]);
  assert.equal(level.seed, 42);
  assert.equal(level.mask.length, 8);
  assert.ok(level.mask.every((row) => row.length === 8 && row.every((v) => v === true)));
  assert.ok(level.ice.every((row) => row.every((v) => v === 0)));
  const colour = ok(['level', '30', 'adult', '2', '0']).goals.find((g) => g.kind === 'color');
  if (colour) assert.equal(typeof colour.color, 'number');
});

test('play replays a script the same way every time', () => {
  const start = ok(['play'], JSON.stringify({ level, actions: [] }));
  assert.deepEqual(start.steps, []);
  assert.equal(start.final.moves, 26);
  const swap = legalSwap(start.final.grid);
  assert.ok(swap);
  const script = JSON.stringify({ level, actions: [['swap', ...swap], ['smash', [4, 4]], ['shuffle'], ['bonus']] });
  const a = run(['play'], script), b = run(['play'], script);
  assert.equal(a.status, 0, a.err);
  assert.equal(a.out, b.out);
  const doc = JSON.parse(a.out);
  assert.equal(doc.steps.length, 4);
  const first = doc.steps[0].phases[0];
  for (const key of ['chain', 'score', 'pop', 'beams', 'made', 'fall', 'spawn', 'ice', 'locks']) assert.ok(key in first, key);
  assert.ok(first.pop.length >= 3);
  assert.deepEqual(Object.keys(first.pop[0]).sort(), ['by', 'c', 'color', 'r', 'sp']);
  assert.deepEqual(doc.steps[2].phases, []);
  const total = doc.steps.flatMap((s) => s.phases).reduce((sum, p) => sum + p.score, 0);
  assert.equal(doc.final.moves, 0);
  assert.equal(doc.final.score, total + (25 - 3) * 300); // the bonus pays for moves beyond 3
  assert.equal(doc.final.grid.length, 8);
  assert.deepEqual(Object.keys(doc.final.grid[0][0]).sort(), ['c', 'hole', 'ice', 'id', 'lock', 'sp']);
  for (const key of ['moves', 'score', 'goals', 'won', 'stars', 'nid']) assert.ok(key in doc.final, key);
});

test('bad input is refused with a message and status 2', () => {
  const broken = (change) => JSON.stringify({ level: { ...level, ...change }, actions: [] });
  const cases = [
    [[], ''],
    [['dance'], ''],
    [['level', '1', 'teen', '11'], ''],
    [['level', '1', 'teen', '11', '-4', '9'], ''],
    [['level', 'one', 'teen', '11', '-4'], ''],
    [['level', '0', 'teen', '11', '-4'], ''],
    [['level', '1', 'teen', '1x', '-4'], ''],
    [['level', '1', 'elder', '11', '-4'], ''],
    [['play'], '{"level": '],
    [['play'], '[]'],
    [['play'], broken({ mask: level.mask.slice(0, 7) })],
    [['play'], broken({ ice: level.ice.map((row) => row.slice(0, 7)) })],
    [['play'], broken({ lock: 'none' })],
    [['play'], broken({ colors: 2 })],
    [['play'], broken({ goals: [{ kind: 'gold', need: 1 }] })],
    [['play'], JSON.stringify({ level, actions: [['swap', [0, 0], [0, 8]]] })],
    [['play'], JSON.stringify({ level, actions: [['smash', [-1, 2]]] })],
    [['play'], JSON.stringify({ level, actions: [['fly']] })],
    [['play'], JSON.stringify({ level, actions: 'swap' })],
    [['play'], JSON.stringify({ level, actions: Array(100001).fill(['shuffle']) })],
    // A bad action late in the script: nothing of the earlier steps may reach standard output.
    [['play'], JSON.stringify({ level, actions: [...Array(50).fill(['shuffle']), ['fly']] })],
  ];
  for (const [args, input] of cases) {
    const r = run(args, input);
    const what = `${args.join(' ')} ${input.slice(0, 60)}`;
    assert.equal(r.status, 2, what);
    assert.equal(r.out, '', what);
    assert.match(r.err, /^glintara-engine: [^\n]+\n$/, what);
  }
});

test('errors quote outside input briefly, with control characters escaped', () => {
  const long = 'x'.repeat(500);
  for (const [args, input] of [
    [[long], ''],
    [['bad\u001b[31mred\nline'], ''],
    [['play'], JSON.stringify({ level, actions: [[long]] })],
  ]) {
    const r = run(args, input);
    assert.equal(r.status, 2);
    assert.match(r.err, /^glintara-engine: [^\n\u001b]+\n$/);
    assert.ok(!r.err.includes('x'.repeat(41)), r.err);
  }
});

test('a long script streams every step', () => {
  const actions = Array(100000).fill(['shuffle']);
  const doc = ok(['play'], JSON.stringify({ level, actions }));
  assert.equal(doc.steps.length, 100000);
  assert.deepEqual(doc.steps[99999], { phases: [] });
});

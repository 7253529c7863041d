// glintara-engine look and daily: a look's numbered levels and the daily level.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

const tool = process.env.GLINTARA_ENGINE;
assert.ok(tool, 'GLINTARA_ENGINE names the tool');

function run(args) {
  const r = spawnSync(tool, args, { encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function ok(args) {
  const r = run(args);
  assert.equal(r.status, 0, r.err);
  return JSON.parse(r.out);
}

test('look prints the level the difficulty string asks for', () => {
  const cases = [
    [['look', 'jewel', '74'], ['level', '74', 'teen', '12', '8']],
    [['look', 'jewel', '1'], ['level', '1', 'teen', '11', '-4']],
    [['look', 'jewel', '301'], ['level', '301', 'teen', '11', '0']],
    [['look', 'zoo', '1'], ['level', '1', 'kids', '44', '0']],
    [['look', 'rune', '74'], ['level', '74', 'teen', '72', '8']],
  ];
  for (const [look, level] of cases) assert.deepEqual(ok(look), ok(level), look.join(' '));
  assert.notDeepEqual(ok(['look', 'rune', '1']), ok(['look', 'jewel', '1']));
});

test('a look with five pictures never deals a sixth colour', () => {
  assert.equal(ok(['level', '45', 'teen', '55', '-4']).colors, 6);
  assert.equal(ok(['look', 'farm', '45']).colors, 5);
});

test('daily prints the day\'s level with the full hash as its seed', () => {
  const daily = ok(['daily', 'jewel', '2025-01-01']);
  const level = ok(['level', '39', 'teen', '36871', '2']);
  assert.deepEqual(daily, { ...level, seed: 1141736871 });
  assert.deepEqual(ok(['daily', 'rune', '2025-01-01']), daily);
  assert.equal(ok(['daily', 'zoo', '2025-01-01']).seed, 1141736871);
  assert.notDeepEqual(ok(['daily', 'jewel', '2025-01-02']), daily);
});

test('bad input gets a message and exit status 2', () => {
  for (const args of [
    ['look'],
    ['look', 'jewel'],
    ['look', 'dragon', '1'],
    ['look', 'jewel', '0'],
    ['look', 'jewel', '7x'],
    ['look', 'jewel', '1', '2'],
    ['daily', 'jewel'],
    ['daily', 'dragon', '2025-01-01'],
    ['daily', 'jewel', '2025-02-30'],
    ['daily', 'jewel', '2025-1-1'],
    ['daily', 'jewel', 'today'],
  ]) {
    const r = run(args);
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.out, '', args.join(' '));
    assert.match(r.err, /^glintara-engine: .+\n$/, args.join(' '));
  }
});

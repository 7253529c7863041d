// glintara-meta wallet, key, newer and merge through the real process.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

const tool = process.env.GLINTARA_META;
assert.ok(tool, 'GLINTARA_META names the tool');

function run(args, input = '') {
  const r = spawnSync(tool, args, { input, encoding: 'utf8', timeout: 20000 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function ok(args, input) {
  const r = run(args, input === undefined ? '' : JSON.stringify(input));
  assert.equal(r.status, 0, r.err);
  return JSON.parse(r.out);
}

const wallet = (stored, ops) => ok(['wallet'], { stored, ops });

test('wallet runs the ops in order and shows the record as saved', () => {
  const day = '2026-12-29';
  const { results, record } = wallet(null, [
    ['claimDaily', day],
    ['claimDaily', day],
    ['dailyReady', '2026-12-30'],
    ['spend', 4],
    ['spend', 7],
    ['addPoints', 'winter-2026', 24.5],
    ['claimable', 'winter-2026', day],
    ['claim', 'winter-2026', day, 1, true],
    ['claim', 'winter-2026', day, 1, true],
    ['claim', 'winter-2026', day, 2, false],
    ['claim', 'winter-2026', day, 10, false],
    ['claim', 'winter-2026', day, -1, false],
    ['give', { coins: 500 }],
    ['give', { item: 'aurora-board' }],
    ['equip', 'board', 'aurora-board'],
    ['equip', 'sparkle', 'x'],
    ['equip', 'sparkle', null],
  ]);
  assert.deepEqual(results, [
    { gems: 10 }, null, true, true, false, 25,
    [{ i: 0, premium: false }, { i: 1, premium: false }, { i: 1, premium: true }],
    { item: 'winter-board-deluxe' }, null, null, null, null,
    null, null, null, null, null,
  ]);
  assert.deepEqual(record, {
    v: 1, gems: 6, pend: 6, inv: ['winter-board-deluxe', 'aurora-board'], eq: { board: 'aurora-board' }, fx: 'auto',
    daily: { last: day, step: 1, total: 1 },
    seasons: { 'winter-2026': { pts: 25, free: [], prem: [1] } },
    synced: false, seq: 0,
  });
});

test('wallet reads stored texts field by field and keeps what it does not know', () => {
  const stored = JSON.stringify({ v: 1, gems: 'lots', pend: 3, inv: ['a', 1, 'a'], later: { x: [1] },
    daily: { last: '2026-05-01', step: 6, streak: 2 }, seasons: { s: { pts: 4, free: [0, 'x'] } } });
  const untouched = wallet(stored, [['dailyReady', '2026-05-01']]);
  assert.deepEqual(untouched.results, [false]);
  assert.deepEqual(untouched.record, {
    v: 1, gems: 0, pend: 3, inv: ['a'], eq: {}, fx: 'auto', later: { x: [1] },
    daily: { last: '2026-05-01', step: 6, total: 0, streak: 2 },
    seasons: { s: { pts: 4, free: [0], prem: [] } }, synced: false, seq: 0,
  });
  const claimed = wallet(stored, [['claimDaily', '2026-05-02']]);
  assert.deepEqual(claimed.results, [{ gems: 60 }]);
  assert.deepEqual(claimed.record.daily, { last: '2026-05-02', step: 0, total: 1, streak: 2 });
  assert.deepEqual(claimed.record.later, { x: [1] });

  for (const other of ['{"v":"1","gems":50}', '{"v":2,"gems":50}', 'not json']) {
    const fresh = wallet(other, [['spend', 1]]);
    assert.deepEqual(fresh.results, [false], other);
    assert.equal(fresh.record.gems, 0, other);
  }
  // A damaged text still gives what parses; the record shown is the wallet's, not the copy kept of the text.
  const damaged = wallet('{"v":1,"gems":50,"x":"\\ud800","inv":["a"', [['dailyReady', '2026-05-01']]);
  assert.deepEqual([damaged.record.gems, damaged.record.inv, damaged.record.x], [50, ['a'], undefined]);
});

test('wallet refuses amounts past a billion and has no track on 29 February', () => {
  const big = wallet(null, [['give', { gems: 1000000001 }], ['give', { gems: 1000000000 }], ['spend', 1000000001]]);
  assert.deepEqual(big.results, [null, null, false]);
  assert.equal(big.record.gems, 1000000000);
  const leap = wallet(null, [['addPoints', 's', 400], ['claimable', 'winter-2027', '2028-02-29'],
    ['claim', 'winter-2027', '2028-02-29', 0, false]]);
  assert.deepEqual(leap.results, [400, [], null]);
});

test('key normalises typed keys and shows stored ones', () => {
  const cases = [
    ['NIM-ABCDE-FGHJK-MNPQR-STVWX', 'nk_abcdefghjkmnpqrstvwx'],
    ['  nim abcde fghjk mnpqr stvwo', 'nk_abcdefghjkmnpqrstvw0'],
    ['NIM-ABCDEF-GHIJKL-MNOPQR-STUVWX', 'np_abcdefgh1jk1mn0pqrstvvwx'],
    ['NIM-ABCDE-FGHJK-MNPQR-STVW', null],
    ['nk_abcdefghjkmnpqrstvwx', null],
  ];
  for (const [typed, key] of cases) assert.deepEqual(ok(['key', 'normalise', typed]), { key }, typed);
  assert.deepEqual(ok(['key', 'display', 'nk_abcdefghjkmnpqrstvwx']), { display: 'NIM-ABCDE-FGHJK-MNPQR-STVWX' });
  assert.deepEqual(ok(['key', 'display', 'np_abcdefghijklmnopqrstuvwx']),
    { display: 'NIM-ABCDEF-GHIJKL-MNOPQR-STUVWX' });
  assert.deepEqual(ok(['key', 'display', '']), { display: 'NIM-' });
});

test('newer compares the first three parts', () => {
  const cases = [['0.3.10', '0.3.9', true], ['0.4', '0.3.9', true], ['0.3.3', '0.3.3', false],
    ['1.0.0.1', '1.0.0', false], ['1.x.0', '0.9.0', true], ['0.x.0', '0.1.0', false]];
  for (const [a, b, newer] of cases) assert.deepEqual(ok(['newer', a, b]), { newer }, `${a} ${b}`);
});

test('merge lays a sync answer over the wallet', () => {
  const joined = ok(['merge'], {
    wallet: { v: 1, gems: 55, pend: 5, inv: ['fx-winter'], fx: 'off' },
    sent: { delta: 55, seq: 1, pend: 5 },
    join: true,
    response: { gems: 155, inv: ['winter-board', 'not-an-item', 'fx-winter'],
      seasons: { 'winter-2026': { pts: 40, free: [0] } }, daily: { last: '2026-12-01', step: 2, total: 9 } },
  });
  assert.deepEqual(joined, {
    v: 1, gems: 155, pend: 0, inv: ['fx-winter', 'winter-board'], eq: {}, fx: 'off',
    daily: { last: '2026-12-01', step: 2, total: 9 },
    seasons: { 'winter-2026': { pts: 40, free: [0], prem: [] } }, synced: true, seq: 1,
  });

  const during = ok(['merge'], { wallet: { v: 1, gems: 40, pend: 40 }, sent: { delta: 30, seq: 1, pend: 30 },
    join: false, response: { gems: 30 } });
  assert.deepEqual([during.gems, during.pend, during.synced], [40, 10, true]);

  const wallet = { v: 1, gems: 30, pend: 12, synced: true, seq: 3, later: 1 };
  for (const response of [{}, { gems: '40' }, null]) {
    const same = ok(['merge'], { wallet, sent: { delta: 12, seq: 4, pend: 12 }, join: false, response });
    assert.deepEqual([same.gems, same.pend, same.seq, same.later], [30, 12, 3, 1], JSON.stringify(response));
  }
});

test('bad input: one line on standard error, exit 2, nothing on standard output', () => {
  const ops = (list) => JSON.stringify({ stored: null, ops: list });
  const sent = { delta: 1, seq: 1, pend: 1 };
  const cases = [
    [['wallet'], 'not json'],
    [['wallet'], '[]'],
    [['wallet'], '{"stored":null}'],
    [['wallet'], '{"stored":5,"ops":[]}'],
    [['wallet', 'extra'], ops([])],
    [['wallet'], ops([['fly']])],
    [['wallet'], ops(['spend'])],
    [['wallet'], ops([['spend']])],
    [['wallet'], ops([['spend', '5']])],
    [['wallet'], ops([['spend', 1.5]])],
    [['wallet'], ops([['give', { gems: 1, coins: 2 }]])],
    [['wallet'], ops([['give', { gems: 1.5 }]])],
    [['wallet'], ops([['equip', 'board', 3]])],
    [['wallet'], ops([['addPoints', 'w', '3']])],
    [['wallet'], ops([['claimDaily', '2026-13-01']])],
    [['wallet'], ops([['claimDaily', '2027-02-29']])],
    [['wallet'], ops([['dailyReady', '2026-1-05']])],
    [['wallet'], ops([['claimable', 'w', 20261229]])],
    [['wallet'], ops([['claim', 'w', '2026-12-29', 1]])],
    [['wallet'], ops([['claim', 'w', '2026-12-29', '1', false]])],
    [['wallet'], ops([['claimDaily', '2026-12-29'], ['nope']])],
    [['key'], ''],
    [['key', 'normalise'], ''],
    [['key', 'show', 'x'], ''],
    [['key', 'display', 'a', 'b'], ''],
    [['newer', '1'], ''],
    [['newer', '1', '2', '3'], ''],
    [['merge'], '{'],
    [['merge'], `{"wallet":${'['.repeat(100000)}${']'.repeat(100000)}}`],
    [['merge', 'x'], JSON.stringify({ wallet: {}, sent, response: {} })],
    [['merge'], JSON.stringify({ wallet: 5, sent, response: {} })],
    [['merge'], JSON.stringify({ wallet: {}, sent: { delta: 1, seq: 1 }, response: {} })],
    [['merge'], JSON.stringify({ wallet: {}, sent: { delta: 1, seq: '1', pend: 1 }, response: {} })],
    [['merge'], JSON.stringify({ wallet: {}, sent, join: 'yes', response: {} })],
    [['merge'], JSON.stringify({ wallet: {}, sent })],
  ];
  for (const [args, input] of cases) {
    const r = run(args, input);
    const label = `${args.join(' ')} ${input}`;
    assert.equal(r.status, 2, label);
    assert.equal(r.out, '', label);
    assert.match(r.err, /^glintara-meta: [^\n]+\n$/, label);
  }
});

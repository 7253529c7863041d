// glintara-meta season, catalogue and track through the real process.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const tool = process.env.GLINTARA_META;
assert.ok(tool, 'GLINTARA_META names the tool');

function run(args, tz) {
  const env = tz ? { ...process.env, TZ: tz } : process.env;
  const r = spawnSync(tool, args, { encoding: 'utf8', env, timeout: 20000 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function ok(args, tz) {
  const r = run(args, tz);
  assert.equal(r.status, 0, r.err);
  assert.equal(r.err, '');
  return JSON.parse(r.out);
}

const dir = mkdtempSync(join(tmpdir(), 'glintara-meta-'));
process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
function file(name, text) {
  const path = join(dir, name);
  writeFileSync(path, text);
  return path;
}

const fair = {
  id: 'fair', name: 'Summer Fair', kind: 'event', from: '07-10', to: '07-16',
  motif: 'sun', particles: 'confetti', tagline: 'Roll up',
  palette: { base: '#ABCDEF', deep: '#000000', light: '#ffffff', accent: '#123456', glow: '#654321' },
  stall: 12, // a field the calendar does not know is still shown
};
const fairFile = file('fair.json', JSON.stringify({ v: 1, updated: '2027-01-01', seasons: [fair] }));

test('season shows the running season and the next event', () => {
  assert.deepEqual(ok(['season', '2026-12-29']), {
    season: {
      id: 'winter', name: 'Winter', kind: 'base', from: '12-01', to: '02-28', motif: 'snowflake', particles: 'snow',
      tagline: 'Snow is falling on nimbra',
      palette: { base: '#5b8fd6', deep: '#1c2f5c', light: '#e8f4ff', accent: '#9fd8ff', glow: '#ffffff' },
      key: 'winter-2026', start: '2026-12-01', end: '2027-02-28', days: 90, daysLeft: 62,
    },
    next: { id: 'newyear', inDays: 1 },
  });
  const ramadan = ok(['season', '2027-03-08']);
  assert.equal(ramadan.season.key, 'ramadan-2027');
  assert.equal(ramadan.season.daysLeft, 1);
  assert.ok(!('from' in ramadan.season) && !('to' in ramadan.season), 'a dated entry has no yearly window');
  assert.deepEqual(ramadan.next, { id: 'eid', inDays: 1 });
  assert.deepEqual(ok(['season', '2032-02-29']), { season: null, next: null });
  assert.equal(ok(['season', '2027-05-15']).next, null);
});

test('season counts whole days in zones whose clocks change', () => {
  for (const tz of ['Europe/London', 'Australia/Sydney', 'UTC']) {
    const spring = ok(['season', '2027-03-28'], tz).season;
    assert.deepEqual([spring.key, spring.days, spring.daysLeft], ['spring-2027', 92, 65], tz);
    const autumn = ok(['season', '2027-10-03'], tz);
    const expected = [91, 59, { id: 'halloween', inDays: 17 }];
    assert.deepEqual([autumn.season.days, autumn.season.daysLeft, autumn.next], expected, tz);
  }
});

test('season reads a season file, keeping its fields', () => {
  assert.deepEqual(ok(['season', '2027-07-16', fairFile]), {
    season: { ...fair, key: 'fair-2027', start: '2027-07-10', end: '2027-07-16', days: 7, daysLeft: 1 },
    next: null, // the next fair is a year away
  });
  assert.deepEqual(ok(['season', '2027-07-09', fairFile]), { season: null, next: { id: 'fair', inDays: 1 } });
});

test('catalogue prints the items in order, optional fields only when set', () => {
  const items = ok(['catalogue']);
  assert.equal(items.length, 83);
  assert.deepEqual(items[0], {
    id: 'winter-board', slot: 'board', name: 'Winter board', style: 'season', motif: 'snowflake', season: 'winter',
    gems: 350, note: 'Winter reward',
    palette: { base: '#5b8fd6', deep: '#1c2f5c', light: '#e8f4ff', accent: '#9fd8ff', glow: '#ffffff' },
  });
  const aurora = items.find((i) => i.id === 'aurora-board');
  assert.deepEqual(Object.keys(aurora).sort(), ['gems', 'id', 'motif', 'name', 'palette', 'slot', 'style']);
  assert.deepEqual(items.at(-1).id, 'fx-supporter');
  assert.ok(!('gems' in items.find((i) => i.id === 'winter-board-deluxe')));

  const one = ok(['catalogue', '--slots', 'one']);
  assert.equal(one.length, 51);
  assert.ok(one.every((i) => i.slot === 'board' || i.slot === 'fx'));
  assert.deepEqual(ok(['catalogue', '--slots', 'one', fairFile]).map((i) => i.id), [
    'fair-board', 'fair-board-night', 'fair-board-deluxe', 'fx-fair', 'fx-fair-gold',
    'aurora-board', 'candy-board', 'midnight-board', 'ember-board', 'supporter-board', 'fx-supporter',
  ]);
  assert.equal(ok(['catalogue', fairFile]).find((i) => i.id === 'fx-fair-gold').name, 'Golden summer fair effect');
});

test('track prints the ten tiers of the running season', () => {
  assert.deepEqual(ok(['track', '2026-12-29']), [
    { pts: 10, free: { gems: 20 }, premium: null },
    { pts: 25, free: { gems: 20 }, premium: { item: 'winter-board-deluxe' } },
    { pts: 45, free: { item: 'winter-board' }, premium: null },
    { pts: 70, free: { gems: 30 }, premium: { gems: 80 } },
    { pts: 100, free: { gems: 40 }, premium: null },
    { pts: 135, free: { item: 'fx-winter' }, premium: { gems: 100 } },
    { pts: 175, free: { gems: 40 }, premium: null },
    { pts: 220, free: { gems: 70 }, premium: { item: 'winter-sparkle-deluxe' } },
    { pts: 270, free: { gems: 60 }, premium: null },
    { pts: 330, free: { item: 'winter-sparkle' }, premium: { item: 'fx-winter-gold' } },
  ]);
  const coins = ok(['track', '2026-12-29', '--coins', 'stars']);
  assert.deepEqual([1, 4, 7].map((i) => coins[i].free), [{ coins: 200 }, { coins: 400 }, { coins: 700 }]);
  const one = ok(['track', '--slots', 'one', '2026-12-29']);
  assert.deepEqual(one[9].free, { item: 'winter-board-night' });
  assert.deepEqual(one[7].premium, one[1].premium);
  assert.deepEqual(ok(['track', '2027-02-08']).map((t) => t.pts), [6, 16, 29, 45, 64, 87, 113, 142, 174, 213]);
  const fairTrack = ok(['track', '2027-07-12', fairFile, '--coins', 'stars', '--slots', 'one']);
  assert.deepEqual(fairTrack.map((t) => t.pts), [3, 6, 11, 18, 25, 34, 44, 55, 68, 83]);
  assert.deepEqual(fairTrack[9], { pts: 83, free: { item: 'fair-board-night' }, premium: { item: 'fx-fair-gold' } });
  assert.deepEqual(ok(['track', '2032-02-29']), []);
});

test('bad input gets one line on stderr, status 2 and nothing on stdout', () => {
  const day = '2026-12-29';
  const entry = '{"id":"ab","name":"A","palette":{"base":"#123456"},"x":';
  const deep = `{"v":1,"seasons":[${entry}${'['.repeat(200000)}7${']'.repeat(200000)}}]}`;
  const cases = [
    [], ['seasons'],
    ['season'], ['season', day, fairFile, 'more'],
    ['season', '2026-13-01'], ['season', '2027-02-29'], ['season', '2026-1-05'], ['season', '29-12-2026'],
    ['season', day, join(dir, 'missing.json')], ['season', day, dir],
    ['season', day, file('broken.json', '{"v":1,')], ['season', day, file('empty.json', '')],
    ['season', day, file('v2.json', JSON.stringify({ v: 2, updated: '2027-01-01', seasons: [] }))],
    ['season', day, file('badid.json', JSON.stringify({ v: 1, seasons: [{ ...fair, id: 'Fair' }] }))],
    ['season', day, file('deep.json', deep)],
    ['season', day, '--slots', 'one'],
    ['catalogue', fairFile, fairFile], ['catalogue', '--slots'], ['catalogue', '--slots', 'two'],
    ['catalogue', '--slots', 'one', '--slots', 'one'], ['catalogue', '--coins', 'stars'], ['catalogue', dir],
    ['track'], ['track', '2026-02-30'], ['track', day, '--coins'], ['track', day, '--coins', ''],
    ['track', day, '--coins', 'a', '--coins', 'b'], ['track', day, '--colour', 'red'],
    ['track', day, file('notjson.json', 'seasons: winter')],
  ];
  for (const args of cases) {
    const r = run(args);
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.out, '', args.join(' '));
    assert.match(r.err, /^glintara-meta: [^\n]+\n$/, args.join(' '));
  }
  const noisy = run(['season', `\u001b[31m${'x'.repeat(100)}`]);
  assert.equal(noisy.status, 2);
  assert.ok(!noisy.err.includes('\u001b'), 'control characters are escaped');
  assert.ok(noisy.err.length < 200, 'long input is cut short');
});

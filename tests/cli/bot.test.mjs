// glintara-bot through its real process: play's summary, the report folder, bad input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const tool = process.env.GLINTARA_BOT;
assert.ok(tool, 'GLINTARA_BOT names the tool');

function run(args) {
  const r = spawnSync(tool, args, { encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function withFolder(body) {
  const dir = mkdtempSync(join(tmpdir(), 'glintara-bot-'));
  try {
    return body(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Timing is the only thing allowed to differ between two identical runs.
function untimed(summary) {
  const { seconds, turnsPerSecond, simulationsPerSecond, ...rest } = summary;
  return rest;
}

test('play sums its runs and repeats itself for the same seed', () => {
  const args = ['play', 'jewel', '30', '--player', 'mcts', '--sims', '6', '--runs', '5', '--seed', '9'];
  const r = run(args);
  assert.equal(r.status, 0, r.err);
  const s = JSON.parse(r.out);
  assert.equal(s.runs, 5);
  assert.equal(s.stars.reduce((a, b) => a + b, 0), 5);
  assert.equal(s.wins, 5 - s.stars[0]);
  assert.equal(s.winRate, s.wins / 5);
  assert.ok(s.turnsPerSecond > 0 && s.simulationsPerSecond > 0);
  assert.deepEqual(untimed(JSON.parse(run([...args, '--jobs', '1']).out)), untimed(s));
  const other = JSON.parse(run([...args.slice(0, -1), '10']).out);
  assert.notDeepEqual(untimed(other), untimed(s));
});

test('a report is the same for any number of jobs, and its plot renders', () => {
  withFolder((dir) => {
    const report = (jobs) => {
      const out = join(dir, `j${jobs}`);
      const r = run(['report', 'jewel', '48', '52', '--player', 'greedy', '--runs', '6', '--daily', '2025-01-01',
        '2025-01-03', '--jobs', String(jobs), '--out', out]);
      assert.equal(r.status, 0, r.err);
      return { out, line: r.out, json: readFileSync(join(out, 'report.json'), 'utf8') };
    };
    const one = report(1), two = report(2);
    assert.equal(two.json, one.json);
    assert.equal(two.line, one.line);

    const doc = JSON.parse(one.json);
    assert.deepEqual(doc.levels.map((row) => row.level), [48, 49, 50, 51, 52]);
    assert.deepEqual(doc.daily.map((row) => row.date), ['2025-01-01', '2025-01-02', '2025-01-03']);
    assert.equal(doc.daily[0].level, 39); // that day's daily level
    for (const row of [...doc.levels, ...doc.daily]) {
      assert.equal(row.runs, 6);
      assert.ok(row.winRate >= 0 && row.winRate <= 1);
    }
    const never = doc.levels.filter((row) => row.wins === 0).map((row) => row.level);
    assert.deepEqual(doc.neverWon, never);
    assert.equal(one.line, `never won:${never.length ? never.map((n) => ` ${n}`).join('') : ' none'}\n`);
    assert.equal(doc.levels.find((row) => row.level === 50).balance, 'l'); // the string's character for 50

    const svg = readFileSync(join(one.out, 'report.svg'), 'utf8');
    assert.match(svg, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    assert.match(svg, /win rate by level 48–52/);
    const png = spawnSync('rsvg-convert', ['--format', 'png', join(one.out, 'report.svg')]);
    assert.equal(png.status, 0, String(png.stderr));
    assert.deepEqual([...png.stdout.subarray(1, 4)], [...Buffer.from('PNG')]);
    assert.equal(png.stdout.readUInt32BE(16), 1100); // width from the IHDR chunk
  });
});

test('bad input gets one quoted line, exit status 2 and nothing on standard output', () => {
  withFolder((dir) => {
    const out = ['--out', join(dir, 'never-written')];
    const report = ['report', 'jewel', '1', '3', '--player', 'greedy', '--runs', '2'];
    for (const [args, expected] of [
      [[], /command/],
      [['fly'], /"fly"/],
      [['play', 'dragon', '1', '--player', 'greedy'], /"dragon"/],
      [['play', 'jewel', '0', '--player', 'greedy'], /"0"/],
      [['play', 'jewel', '2x', '--player', 'greedy'], /"2x"/],
      [['play', 'jewel', '1'], /--player/],
      [['play', 'jewel', '1', '--player', 'smart'], /"smart"/],
      [['play', 'jewel', '1', '--player', 'greedy', '--runs', '0'], /"0"/],
      [['play', 'jewel', '1', '--player', 'greedy', '--runs', '99999999'], /--runs/],
      [['play', 'jewel', '1', '--player', 'mcts', '--sims', '-3'], /"-3"/],
      [['play', 'jewel', '1', '--player', 'mcts', '--rollout', 'wild'], /"wild"/],
      [['play', 'jewel', '1', '--player', 'greedy', '--seed'], /needs a value/],
      [['play', 'jewel', '1', '--player', 'greedy', '--jobs', '1000'], /--jobs/],
      [['play', 'jewel', '1', '--player', 'greedy', '--colour', 'red'], /"--colour"/],
      [['play', 'jewel', '1', '--player', 'greedy', '--out', 'x'], /"--out"/],
      [['report', 'jewel', '5', '--player', 'greedy', '--runs', '2', ...out], /FROM TO/],
      [['report', 'jewel', '9', '3', '--player', 'greedy', '--runs', '2', ...out], /below/],
      [['report', 'jewel', '1', '5000', '--player', 'greedy', '--runs', '2', ...out], /at most 1000 levels/],
      [['report', 'jewel', '1', '3', '--player', 'greedy', ...out], /--runs/],
      [['report', 'jewel', '1', '1000', '--player', 'mcts', '--runs', '1000', '--sims', '100', ...out], /at most/],
      [[...report, '--daily', '2025-02-30', '2025-03-01', ...out], /"2025-02-30"/],
      [[...report, '--daily', '2025-03-01', '2025-01-01', ...out], /before/],
      [[...report, '--daily', '2024-01-01', '2026-01-01', ...out], /366 days/],
      [[...report, '--daily', '2025-03-01'], /FROM-DATE TO-DATE/],
      [['play', 'jewel\u001b[31m', '1', '--player', 'greedy'], /\\x1b/],
    ]) {
      const r = run(args);
      assert.equal(r.status, 2, `${args.join(' ')}: ${r.err}`);
      assert.equal(r.out, '', args.join(' '));
      const lines = r.err.split('\n');
      assert.equal(lines.length, 2, r.err);
      assert.match(lines[0], /^glintara-bot: /);
      assert.match(lines[0], expected, args.join(' '));
    }
    assert.equal(spawnSync('ls', [join(dir, 'never-written')]).status, 2); // nothing was created
  });
});

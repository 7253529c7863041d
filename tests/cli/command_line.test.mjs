// The command-line habits every program shares, through the real processes: help and version
// on standard output with status 0, "--name=value" read as "--name value", and errors as one
// line on standard error with status 2.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

const programs = {
  glintara: process.env.GLINTARA_DESKTOP,
  'glintara-engine': process.env.GLINTARA_ENGINE,
  'glintara-meta': process.env.GLINTARA_META,
  'glintara-bot': process.env.GLINTARA_BOT,
  'glintara-update': process.env.GLINTARA_UPDATE,
};
const version = process.env.GLINTARA_VERSION;
for (const [name, path] of Object.entries(programs)) assert.ok(path, `the environment names ${name}`);
assert.ok(version, 'GLINTARA_VERSION is the build version');

// No display: the desktop program must answer before it reaches for one.
function run(name, args) {
  const env = { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' };
  const r = spawnSync(programs[name], args, { encoding: 'utf8', env, timeout: 60000 });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

test('help and version answer on standard output, before anything else is read', () => {
  for (const name of Object.keys(programs)) {
    const help = run(name, ['--help']);
    assert.deepEqual({ status: help.status, err: help.err }, { status: 0, err: '' }, name);
    assert.match(help.out, new RegExp(`^Usage: ${name} `), name);
    assert.match(help.out, /\n {2}-h, --help +show this help and exit\n/, name);
    assert.deepEqual(run(name, ['-h']), help, `${name} -h`);
    assert.deepEqual(run(name, ['--version']), { status: 0, out: `${name} ${version}\n`, err: '' }, name);
  }
  // Help wherever it stands among a command's words; not where the words are someone else's.
  const cases = [
    ['glintara-engine', ['level', '--help'], 'help'],
    ['glintara-meta', ['track', '2026-01-10', '--version'], 'version'],
    ['glintara-bot', ['play', 'jewel', '1', '-h'], 'help'],
    ['glintara-update', ['verify', 'FILE', '--signature', 's', '--help'], 'help'],
    ['glintara-update', ['command', 'nsis', '--mode', 'passive', '--file', 'x', '--', '--help', '--version'], 'run'],
  ];
  for (const [name, args, asked] of cases) {
    const r = run(name, args);
    assert.equal(r.status, 0, `${name} ${args.join(' ')}: ${r.err}`);
    if (asked === 'help') assert.deepEqual(r, run(name, ['--help']), args.join(' '));
    if (asked === 'version') assert.equal(r.out, `${name} ${version}\n`);
    if (asked === 'run') assert.equal(JSON.parse(r.out).parameters, '/P /UPDATE /R /ARGS --help --version');
  }
});

// Fields that differ from one run to the next.
function steady(out) {
  const doc = JSON.parse(out);
  delete doc.seconds;
  delete doc.turnsPerSecond;
  return doc;
}

test('--name=value reads as --name value', () => {
  const cases = [
    ['glintara-meta', ['track', '2026-10-20', '--slots', 'one', '--coins', 'Stars'], ['track', '2026-10-20', '--slots=one', '--coins=Stars']],
    ['glintara-meta', ['catalogue', '--slots', 'one'], ['catalogue', '--slots=one']],
    ['glintara-bot', ['play', 'jewel', '3', '--player', 'greedy', '--runs', '2', '--seed', '7', '--jobs', '1'],
      ['play', 'jewel', '3', '--player=greedy', '--runs=2', '--seed=7', '--jobs=1']],
    ['glintara-update', ['command', 'msi', '--mode', 'passive', '--file', 'C:\\T\\a b.msi', '--', 'x=1'],
      ['command', 'msi', '--mode=passive', '--file=C:\\T\\a b.msi', '--', 'x=1']],
  ];
  for (const [name, spaced, joined] of cases) {
    const a = run(name, spaced), b = run(name, joined);
    assert.equal(a.status, 0, `${name} ${spaced.join(' ')}: ${a.err}`);
    assert.equal(b.status, 0, `${name} ${joined.join(' ')}: ${b.err}`);
    assert.deepEqual(steady(b.out), steady(a.out), joined.join(' '));
  }
});

test('a bad word, joined or not, is one line on standard error and status 2', () => {
  const cases = [
    ['glintara', ['--fullscreen'], 'glintara: takes no arguments but --help and --version\n'],
    ['glintara', ['--help=1'], 'glintara: takes no arguments but --help and --version\n'],
    ['glintara-engine', ['--versions'], 'glintara-engine: unknown command "--versions"; usage: glintara-engine level N AUDIENCE SEED ADJUST | look LOOKID N | daily LOOKID YYYY-MM-DD | play < SCRIPT\n'],
    ['glintara-bot', ['play', 'jewel', '1', '--player=ai'], 'glintara-bot: --player must be random, greedy or mcts, not "ai"\n'],
    ['glintara-bot', ['play', 'jewel', '1', '--player=greedy', '--boosters=yes'], 'glintara-bot: unknown option "--boosters=yes" for play\n'],
    ['glintara-bot', ['play', 'jewel', '1', '--player='], 'glintara-bot: --player must be random, greedy or mcts, not ""\n'],
    ['glintara-meta', ['catalogue', '--slots=two'], 'glintara-meta: catalogue: --slots takes the value one, not "two"\n'],
    ['glintara-meta', ['track', '2026-10-20', '--coins=Stars', '--coins=Moons'], 'glintara-meta: track: --coins given twice\n'],
    ['glintara-update', ['command', 'nsis', '--mode=silent', '--file=x'], 'glintara-update: --mode must be basicUi, quiet or passive\n'],
    // verify's own --version is its flag, not the program's.
    ['glintara-update', ['verify', '/nonexistent/g', '--signature=s', '--pubkey=k', '--version=0.3.4'], 'glintara-update: cannot read "/nonexistent/g"\n'],
    ['glintara-update', ['verify', '/nonexistent/g', '--signature', 's', '--pubkey', 'k', '--version', '0.3.4'], 'glintara-update: cannot read "/nonexistent/g"\n'],
  ];
  for (const [name, args, err] of cases)
    assert.deepEqual(run(name, args), { status: 2, out: '', err }, `${name} ${args.join(' ')}`);
});

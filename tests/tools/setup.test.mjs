// tools/setup.sh in a tree of its own, with stand-ins for id, dpkg-query, sudo, apt-get and npm
// first on the PATH: which of them it calls, with what, and as whom. Nothing is installed for real;
// the tree is the system root (DPKG_ROOT) whose policy-rc.d keeps packages from starting servers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, utimesSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// sudo that needs no password, or one that would have to ask (and cannot: stdin is no terminal).
const sudoStubs = {
  nopasswd: 'echo "sudo $*" >> "$LOG"; [ "$1" = -n ] && shift; [ "$1" = true ] && exit 0\n'
    + 'if [ "$1" = -u ]; then shift 3; export FAKE_UID=1000; else export FAKE_UID=0; fi; exec "$@"',
  password: '[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }; echo "sudo $*" >> "$LOG"; exit 1',
};

// A tree wanting the packages alpha and beta, of which `installed` are there, run as `uid`.
function setupTree({ uid, sudo = 'password', installed = [] }) {
  const dir = mkdtempSync(join(tmpdir(), 'glintara-setup-'));
  mkdirSync(join(dir, 'tools'));
  mkdirSync(join(dir, 'bin'));
  mkdirSync(join(dir, 'usr/sbin'), { recursive: true });
  copyFileSync(join(root, 'tools/setup.sh'), join(dir, 'tools/setup.sh'));
  writeFileSync(join(dir, 'tools/debian-packages.txt'), '# what the build needs\nalpha beta\n');
  writeFileSync(join(dir, 'package-lock.json'), '{}');
  const past = new Date(Date.now() - 60_000);
  utimesSync(join(dir, 'package-lock.json'), past, past);
  const stub = (name, body) => {
    writeFileSync(join(dir, 'bin', name), `#!/bin/bash\n${body}\n`);
    chmodSync(join(dir, 'bin', name), 0o755);
  };
  stub('id', `[ "$1" = -u ] && { echo "\${FAKE_UID:-${uid}}"; exit 0; }; exec /usr/bin/id "$@"`);
  stub('dpkg-query', `case "\${@: -1}" in ${installed.join('|') || '-'}) printf 'install ok installed';; *) exit 1;; esac`);
  // Says whether a package could start a server: only when no policy-rc.d refuses it.
  stub('apt-get', 'echo "apt-get uid=$(id -u) $* servers=$("$DPKG_ROOT/usr/sbin/policy-rc.d" >/dev/null 2>&1;'
    + ' [ $? = 101 ] && echo no || echo yes)" >> "$LOG"');
  stub('npm', 'echo "npm uid=$(id -u) $*" >> "$LOG"; mkdir -p node_modules; touch node_modules/.package-lock.json');
  stub('sudo', sudoStubs[sudo]);
  const log = join(dir, 'calls.log');
  const run = (env = {}) => {
    const r = spawnSync('bash', [join(dir, 'tools/setup.sh')], {
      encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'],
      env: { ...process.env, PATH: `${join(dir, 'bin')}:${process.env.PATH}`, LOG: log, SUDO_USER: '', DPKG_ROOT: dir,
        ...env },
    });
    const calls = existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n') : [];
    writeFileSync(log, '');
    return { status: r.status, err: r.stderr, calls: calls.filter(Boolean), policyLeft: existsSync(policy) };
  };
  const policy = join(dir, 'usr/sbin/policy-rc.d');
  return { run, policy };
}

const aptArgs = '-o DPkg::Lock::Timeout=600 -q install -y --no-install-recommends';
const npm = 'ci --ignore-scripts --no-audit --no-fund --loglevel=error';

test('root installs the missing packages itself; a user does it through sudo; npm never runs install scripts', () => {
  const cases = [
    { name: 'root', uid: 0, calls: () => [`apt-get uid=0 ${aptArgs} alpha servers=no`, `npm uid=0 ${npm}`] },
    {
      name: 'user with sudo', uid: 1000, sudo: 'nopasswd',
      calls: (policy) => ['sudo -n true', `sudo tee ${policy}`, `sudo chmod 755 ${policy}`,
        `sudo env DEBIAN_FRONTEND=noninteractive apt-get ${aptArgs} alpha`, `apt-get uid=0 ${aptArgs} alpha servers=no`,
        `sudo rm -f ${policy}`, `npm uid=1000 ${npm}`],
    },
  ];
  for (const c of cases) {
    const tree = setupTree({ uid: c.uid, sudo: c.sudo, installed: ['beta'] });
    const r = tree.run();
    assert.equal(r.status, 0, `${c.name}: ${r.err}`);
    assert.deepEqual(r.calls, c.calls(tree.policy), c.name);
    assert.equal(r.policyLeft, false, `${c.name}: the installing policy is taken away again`);
  }
});

test("a policy the machine already has is kept as it is", () => {
  const tree = setupTree({ uid: 0, installed: ['beta'] });
  writeFileSync(tree.policy, '#!/bin/sh\nexit 101\n', { mode: 0o755 });
  const r = tree.run();
  assert.deepEqual(r.calls, [`apt-get uid=0 ${aptArgs} alpha servers=no`, `npm uid=0 ${npm}`]);
  assert.equal(readFileSync(tree.policy, 'utf8'), '#!/bin/sh\nexit 101\n');
});

test('a user who cannot become root gets one line naming the packages, and nothing runs', () => {
  const r = setupTree({ uid: 1000, sudo: 'password' }).run();
  assert.equal(r.status, 1);
  assert.match(r.err, /^setup: installing alpha beta needs root: .*sudo.*\n$/);
  assert.deepEqual(r.calls, []);
});

test('with everything in place a second run does nothing; under sudo npm runs as the developer', () => {
  const tree = setupTree({ uid: 1000, installed: ['alpha', 'beta'] });
  assert.deepEqual(tree.run().calls, [`npm uid=1000 ${npm}`]);
  assert.deepEqual(tree.run(), { status: 0, err: '', calls: [], policyLeft: false });

  const bySudo = setupTree({ uid: 0, sudo: 'nopasswd', installed: ['alpha', 'beta'] }).run({ SUDO_USER: 'dev' });
  assert.deepEqual(bySudo.calls, [`sudo -u dev -H npm ${npm}`, `npm uid=1000 ${npm}`]);
});

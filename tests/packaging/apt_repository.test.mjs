// The apt repository tools/release.sh publishes, served by the real glintara-service under
// /updates/apt on 127.0.0.1: apt, in a state folder of its own, trusts it only through the key
// named by signed-by, sees each newer version, and refuses an index that was changed after signing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const { GLINTARA_SOURCE: source, GLINTARA_SERVICE: serviceProgram } = process.env;
assert.ok(source && serviceProgram, 'ctest names the source folder and the service');
const releaseTool = join(source, 'tools/release.sh');

const dir = mkdtempSync(join(tmpdir(), 'glintara-apt-'));
const releases = join(dir, 'releases');
const arch = spawnSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).stdout.trim();

function run(program, args, env = {}) {
  const r = spawnSync(program, args, { encoding: 'utf8', timeout: 120000, env: { ...process.env, ...env } });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

function must(program, args, env) {
  const r = run(program, args, env);
  assert.equal(r.status, 0, `${program} ${args.join(' ')}\n${r.out}${r.err}`);
  return r.out;
}

// A signing key in a keyring of its own; its public half as the file signed-by names.
function makeKey(name) {
  const home = join(dir, `gnupg-${name}`);
  mkdirSync(home, { mode: 0o700 });
  const env = { GNUPGHOME: home };
  must('gpg', ['--batch', '--passphrase', '', '--quick-gen-key', `${name} <${name}@glintara.invalid>`, 'ed25519',
    'sign', 'never'], env);
  const fingerprint = must('gpg', ['--batch', '--with-colons', '--list-secret-keys'], env)
    .match(/^fpr:(?:[^:]*:){8}([0-9A-F]{40}):/m)[1];
  const keyring = join(dir, `${name}.gpg`);
  writeFileSync(keyring, spawnSync('gpg', ['--batch', '--export', fingerprint], { env: { ...process.env, ...env } }).stdout);
  return { env, fingerprint, keyring };
}

// A small stand-in for the game's package: only its name and version matter to apt's index.
function makeDeb(version) {
  const root = join(dir, `deb-${version}`);
  mkdirSync(join(root, 'DEBIAN'), { recursive: true });
  writeFileSync(join(root, 'DEBIAN/control'), `Package: glintara\nVersion: ${version}\nArchitecture: ${arch}\n` +
    'Maintainer: nimbra <games@nimbra.example>\nDescription: stand-in for the apt repository test\n');
  const deb = join(dir, `glintara_${version}_${arch}.deb`);
  must('dpkg-deb', ['--root-owner-group', '--build', root, deb]);
  return deb;
}

let service, maker;
const log = [];

function startService() {
  const child = spawn(serviceProgram, ['--host', '127.0.0.1', '--port', '0', '--db', join(dir, 'glintara.db'),
    '--releases', releases], { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderr.on('data', (chunk) => log.push(String(chunk)));
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error(`glintara-service ended with ${code}: ${log.join('')}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], child });
    });
  });
}

// apt with every folder of its own: nothing of the machine's sources, keys or state is read.
function aptWith(keyring) {
  const apt = mkdtempSync(join(dir, 'apt-'));
  for (const sub of ['state/lists/partial', 'cache/archives/partial', 'etc/sources.list.d', 'etc/trusted.gpg.d',
    'etc/preferences.d', 'etc/apt.conf.d'])
    mkdirSync(join(apt, sub), { recursive: true });
  writeFileSync(join(apt, 'state/status'), '');
  writeFileSync(join(apt, 'etc/sources.list'),
    `deb [signed-by=${keyring}] ${service.url}updates/apt stable main\n`);
  const options = [['Dir::State', `${apt}/state`], ['Dir::State::status', `${apt}/state/status`],
    ['Dir::Cache', `${apt}/cache`], ['Dir::Etc', `${apt}/etc`], ['Dir::Etc::sourcelist', `${apt}/etc/sources.list`],
    ['Dir::Etc::sourceparts', `${apt}/etc/sources.list.d`], ['Dir::Etc::trusted', `${apt}/etc/trusted.gpg`],
    ['Dir::Etc::trustedparts', `${apt}/etc/trusted.gpg.d`], ['Dir::Etc::parts', `${apt}/etc/apt.conf.d`],
    ['Dir::Etc::preferencesparts', `${apt}/etc/preferences.d`], ['APT::Architecture', arch],
    ['APT::Architectures', arch], ['APT::Sandbox::User', 'root'], ['Debug::NoLocking', 'true'],
    ['Acquire::Languages', 'none'], ['APT::Update::Error-Mode', 'any']]
    .flatMap(([name, value]) => ['-o', `${name}=${value}`]);
  // No configuration file of the machine's either.
  writeFileSync(join(apt, 'apt.conf'), '');
  const env = { APT_CONFIG: join(apt, 'apt.conf') };
  return {
    update: () => run('apt-get', [...options, '-q', 'update'], env),
    candidate: () => must('apt-cache', [...options, 'policy', 'glintara'], env).match(/Candidate: (\S+)/)?.[1],
  };
}

const publish = (deb) => must(releaseTool, ['--releases', releases, '--deb', deb, '--gpg-key', maker.fingerprint],
  maker.env);

before(async () => {
  maker = makeKey('maker');
  publish(makeDeb('0.3.3'));
  service = await startService();
});

after(() => {
  service?.child.removeAllListeners('exit');
  service?.child.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
});

test('apt trusts the repository through its signed-by key and sees each newer version', () => {
  const apt = aptWith(maker.keyring);
  const first = apt.update();
  assert.equal(first.status, 0, first.out + first.err);
  assert.doesNotMatch(first.out + first.err, /^[WE]:/m);
  assert.equal(apt.candidate(), '0.3.3');

  publish(makeDeb('0.3.4'));
  const second = apt.update();
  assert.equal(second.status, 0, second.out + second.err);
  assert.equal(apt.candidate(), '0.3.4');
  // The earlier package stays in the pool, so a pinned or slow player still finds it.
  assert.match(readFileSync(join(releases, 'apt/dists/stable/main', `binary-${arch}`, 'Packages'), 'utf8'),
    /Version: 0\.3\.3\n[^]*Version: 0\.3\.4\n|Version: 0\.3\.4\n[^]*Version: 0\.3\.3\n/);
});

test('an index changed after signing, or signed by another key, is refused', () => {
  const dists = join(releases, 'apt/dists/stable');
  const signed = join(dir, 'signed-dists');
  cpSync(dists, signed, { recursive: true });
  const packages = `main/binary-${arch}/Packages`;
  const stranger = makeKey('stranger');
  const cases = [
    ['InRelease and Release name another Packages', () => {
      for (const file of ['InRelease', 'Release']) {
        const text = readFileSync(join(dists, file), 'utf8');
        writeFileSync(join(dists, file), text.replace(/ ([0-9a-f]{64}) +(\d+) main\/binary/, (line, hash, size) =>
          ` ${'0'.repeat(64)} ${size} main/binary`));
      }
    }, /BADSIG|signatures were invalid/],
    ['Packages changed under a good signature', () => {
      writeFileSync(join(dists, packages), readFileSync(join(dists, packages), 'utf8')
        .replace(/^Version: .*$/m, 'Version: 9.9.9'));
    }, /Hash Sum mismatch|File has unexpected size/],
    ['signed by a key the player does not hold', () => {
      const text = readFileSync(join(signed, 'Release'), 'utf8');
      writeFileSync(join(dir, 'Release'), text);
      rmSync(join(dists, 'InRelease'));
      must('gpg', ['--batch', '--yes', '--local-user', stranger.fingerprint, '--clearsign', '--output',
        join(dists, 'InRelease'), join(dir, 'Release')], stranger.env);
    }, /NO_PUBKEY|not signed|public key is not available/],
  ];
  for (const [name, tamper, refusal] of cases) {
    const apt = aptWith(maker.keyring);
    tamper();
    const r = apt.update();
    assert.notEqual(r.status, 0, `${name}: apt-get update succeeded\n${r.out}`);
    assert.match(r.out + r.err, refusal, name);
    assert.notEqual(apt.candidate(), '9.9.9', name);
    rmSync(dists, { recursive: true });
    cpSync(signed, dists, { recursive: true });
  }
});

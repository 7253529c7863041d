// The updater's Windows install under Debian's wine: the "downloaded" installer is written to a
// new folder under the user's temporary folder and started through the Windows shell, and the
// NSIS and msiexec command lines reach it as the tables (glintara-update command) say, with
// spaces, quotes, backslashes and non-ASCII text in the program's arguments and in the paths.
// `make test-windows` builds the programs (build.sh) and runs this.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const { WINE: wine, WINDOWS_BUILD: build, GLINTARA_UPDATE: updateTool } = process.env;
assert.ok(wine && build && updateTool, 'make test-windows names wine, the Windows build and glintara-update');

const dir = mkdtempSync(join(tmpdir(), 'glintara-windows-'));
// Paths with a space and non-ASCII letters, as a player's profile folder may have.
const temp = join(dir, 'Temp dir Ünïcødé');
const systemRoot = join(dir, 'Windows root é');
const env = {
  ...process.env, WINEPREFIX: join(build, 'prefix'), WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=',
  LANG: 'C.UTF-8', DISPLAY: '',
};
const windowsPath = (path) => `Z:${path.replaceAll('/', '\\')}`;

function wineRun(program, args, extra = {}) {
  const r = spawnSync(wine, [program, ...args], { encoding: 'utf8', timeout: 300000, env: { ...env, ...extra } });
  // The installer runs on after the launcher ends; wineserver -w waits for every program of the prefix.
  spawnSync(join(wine, '..', 'wineserver'), ['-w'], { timeout: 300000, env });
  return r;
}

before(() => {
  mkdirSync(temp);
  mkdirSync(join(systemRoot, 'System32'), { recursive: true });
  copyFileSync(join(build, 'recorder.exe'), join(systemRoot, 'System32', 'msiexec.exe'));
  // A Windows Installer package only has to start as one; msiexec is the recorder.
  writeFileSync(join(dir, 'package.msi'), Buffer.concat([Buffer.from('d0cf11e0a1b11ae1', 'hex'), Buffer.alloc(512)]));
});
after(() => rmSync(dir, { recursive: true, force: true }));

// Runs the install of `download` with the program's own `args`; what the installer recorded.
function install(download, args) {
  const record = join(dir, 'record');
  rmSync(record, { force: true });
  const r = wineRun(join(build, 'launcher.exe'), args, {
    GLINTARA_DOWNLOAD: windowsPath(download), GLINTARA_TEMP: windowsPath(temp),
    GLINTARA_SYSTEMROOT: windowsPath(systemRoot), GLINTARA_RECORD: windowsPath(record),
  });
  assert.equal(r.status, 0, `the launcher ended by itself: ${r.stderr}`);
  assert.ok(existsSync(record), 'the installer ran');
  const [self, commandLine, ...argv] = readFileSync(record, 'utf8').split('\0');
  return { self, commandLine, argv };
}

function table(kind, file, args) {
  const r = spawnSync(updateTool, ['command', kind, '--mode', 'passive', '--file', file, '--', ...args],
    { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout);
}

const argumentSets = [
  [],
  ['--look', 'two words', 'say "hi"', 'C:\\dir with space\\', 'back\\\\slash\\', 'a\\"b', 'Ünïcødé ✓', 'a/b',
    '--name=x y', '-k="v"'],
];

test('an NSIS installer gets /P /UPDATE /R /ARGS and the program\'s own arguments back intact', () => {
  for (const args of argumentSets) {
    const got = install(join(build, 'recorder.exe'), args);
    // A new folder of the user's temporary folder, a file named for the version.
    const folder = `${windowsPath(temp)}\\glintara-updater-`;
    assert.ok(got.self.startsWith(folder), got.self);
    assert.match(got.self.slice(folder.length), /^[a-z0-9]{6}\\glintara-0\.3\.4-installer-[a-z0-9]{6}\.exe$/);
    const expected = table('nsis', got.self, args);
    assert.ok(got.commandLine.endsWith(` ${expected.parameters}`), `${got.commandLine}\n!= ${expected.parameters}`);
    assert.deepEqual(got.argv, ['/P', '/UPDATE', '/R', '/ARGS', ...args]);
  }
});

test('a Windows Installer package runs as the Windows folder\'s msiexec with the table\'s parameters', () => {
  for (const args of argumentSets) {
    const got = install(join(dir, 'package.msi'), args);
    assert.equal(got.self.toLowerCase(), `${windowsPath(systemRoot)}\\System32\\msiexec.exe`.toLowerCase());
    const [flag, pkg, ...rest] = got.argv;
    assert.equal(flag, '/i');
    assert.match(pkg, /\\glintara-updater-[a-z0-9]{6}\\glintara-0\.3\.4-installer-[a-z0-9]{6}\.msi$/);
    assert.ok(pkg.startsWith(windowsPath(temp)), pkg);
    const expected = table('msi', pkg, args);
    assert.ok(got.commandLine.endsWith(` ${expected.parameters}`), `${got.commandLine}\n!= ${expected.parameters}`);
    assert.deepEqual(rest.slice(0, 3), ['/passive', '/promptrestart', 'AUTOLAUNCHAPP=True']);
  }
});

// `cmake --install` into a temporary DESTDIR: every file in its place, the desktop entry and the
// AppStream metainfo clean under the validators menus and software centres use, the manual pages
// made from the programs' help, and debian/changelog at the project's version.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const { GLINTARA_BUILD: build, GLINTARA_SOURCE: source, GLINTARA_PROJECT_VERSION: projectVersion,
  GLINTARA_VERSION: version } = process.env;
assert.ok(build && source && projectVersion && version, 'ctest sets the build, source and versions');

function run(program, args, options = {}) {
  const r = spawnSync(program, args, { encoding: 'utf8', timeout: 120000, ...options });
  return { status: r.status, out: r.stdout, err: r.stderr };
}

const destdir = mkdtempSync(join(tmpdir(), 'glintara-install-'));
after(() => rmSync(destdir, { recursive: true, force: true }));
const prefix = '/opt/glintara';
const root = join(destdir, prefix);

// Components by hand, as debian/rules takes them: each must stand on its own.
for (const component of ['game', 'service', 'tools']) {
  const r = run('cmake', ['--install', build, '--prefix', prefix, '--component', component],
    { env: { ...process.env, DESTDIR: destdir } });
  assert.equal(r.status, 0, r.err);
}

const id = 'com.nimbra.glintara';
const icons = 'share/icons/hicolor';

test('every file lands under the prefix, the programs runnable', () => {
  const programs = ['games/glintara', 'bin/glintara-service', 'bin/glintara-engine', 'bin/glintara-meta',
    'bin/glintara-bot', 'bin/glintara-update'];
  const files = [
    `share/applications/${id}.desktop`, `share/metainfo/${id}.metainfo.xml`, `${icons}/scalable/apps/${id}.svg`,
    ...[16, 24, 32, 48, 64, 128, 256, 512].map((n) => `${icons}/${n}x${n}/apps/${id}.png`),
    'share/man/man6/glintara.6', 'share/man/man1/glintara-service.1', 'share/man/man1/glintara-engine.1',
    'share/man/man1/glintara-meta.1', 'share/man/man1/glintara-bot.1', 'share/man/man1/glintara-update.1',
    'lib/systemd/system/glintara-service.service',
  ];
  for (const file of [...programs, ...files]) assert.ok(existsSync(join(root, file)), `${file} installed`);
  for (const program of programs) assert.ok(statSync(join(root, program)).mode & 0o111, `${program} executable`);
  // Each PNG is the size its folder says.
  for (const n of [16, 256, 512]) {
    const png = readFileSync(join(root, `${icons}/${n}x${n}/apps/${id}.png`));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [n, n], `${n}x${n} icon`);
  }
});

test('the desktop entry and the metainfo pass their validators', () => {
  const desktop = run('desktop-file-validate', [join(root, `share/applications/${id}.desktop`)]);
  assert.deepEqual(desktop, { status: 0, out: '', err: '' });
  const metainfo = join(root, `share/metainfo/${id}.metainfo.xml`);
  const appstream = run('appstreamcli', ['validate', '--no-net', '--pedantic', metainfo]);
  assert.equal(appstream.status, 0, appstream.out + appstream.err);
  assert.doesNotMatch(appstream.out, /^[EWI]: /m, appstream.out);
  // The release is this build's, and the entry it launches is the one installed beside it.
  const xml = readFileSync(metainfo, 'utf8');
  assert.match(xml, new RegExp(`<release version="${version.replaceAll('.', '\\.')}" date="\\d{4}-\\d{2}-\\d{2}"/>`));
  assert.match(xml, new RegExp(`<launchable type="desktop-id">${id}.desktop</launchable>`));
});

test('the manual pages are the programs\' help, at this version', () => {
  for (const [page, program] of [['man6/glintara.6', 'games/glintara'], ['man1/glintara-bot.1', 'bin/glintara-bot'],
    ['man1/glintara-update.1', 'bin/glintara-update'], ['man1/glintara-service.1', 'bin/glintara-service']]) {
    const text = readFileSync(join(root, 'share/man', page), 'utf8');
    assert.match(text, /^\.TH /m, page);
    assert.ok(text.includes(version), `${page} names ${version}`);
    // Every option the help lists is in the page (help2man escapes the dashes).
    const help = run(join(root, program), ['--help']).out;
    const options = [...help.matchAll(/^ {2}(?:-h, )?(?: {4})?(--[a-z-]+)/gm)].map((m) => m[1]);
    assert.ok(options.length > 0, `${program} lists options`);
    for (const option of options) assert.ok(text.includes(option.replaceAll('-', '\\-')), `${page}: ${option}`);
    const lint = run('man', ['--warnings', '-E', 'UTF-8', '-l', '-Tutf8', '-Z', join(root, 'share/man', page)],
      { env: { ...process.env, MANROFFSEQ: '' } });
    assert.equal(lint.err, '', `${page}: ${lint.err}`);
  }
});

test('debian/changelog\'s top entry is the project\'s version', () => {
  const r = run('dpkg-parsechangelog', ['-l', join(source, 'debian/changelog'), '-S', 'Version']);
  assert.equal(r.status, 0, r.err);
  assert.equal(r.out.trim(), projectVersion, 'a new version in CMakeLists.txt needs its debian/changelog entry');
});

// The page under Lighthouse, as a phone and as a desktop would load it:
// - Lighthouse's mobile profile (slow 4G, CPU slowed 4x, simulated throttling) and its desktop
//   preset, in Debian's Chromium, each run in a fresh browser profile (a first visit);
// - each build served by its own glintara-service from its dist/ on a free 127.0.0.1 port;
// - the median of RUNS runs of each figure: performance score, first and largest contentful
//   paint, total blocking time, bytes transferred and the longest main-thread task as
//   Lighthouse simulates it (0 = none of 50 ms or more), of all and of those after the first
//   paint (only those count in the blocking time; before it the browser parses the entry page).
// The runs of the builds alternate, so a busy machine weighs on all alike.
// Run: make bench-phone [BASE=<other build folder>]
//   or: node bench/phone/phone_bench.mjs [build folder] [other build folder]
// A build folder holds dist/ and service/glintara-service.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { isAbsolute, join } from 'node:path';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { chromiumOptions, serve, root } from '../../tests/web/harness.mjs';

const RUNS = 3;
const PROFILES = [
  { name: 'mobile (slow 4G, 4x CPU, simulated)', config: undefined },
  { name: 'desktop preset', config: desktopConfig },
];

const folder = (arg) => (isAbsolute(arg) ? arg : join(root, arg));
const builds = [{ name: 'this build', dir: folder(process.argv[2] || 'build') }];
if (process.argv[3]) builds.push({ name: 'other build', dir: folder(process.argv[3]) });
for (const b of builds) {
  b.service = join(b.dir, 'service', 'glintara-service');
  for (const needed of [join(b.dir, 'dist', 'index.html'), b.service])
    if (!existsSync(needed)) throw new Error(`no ${needed}: build it first`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Chromium with a fresh profile and a DevTools port for Lighthouse; resolves to { port, close }.
function startChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'glintara-lighthouse-'));
  const child = spawn(chromiumOptions.executablePath,
    [...chromiumOptions.args, '--remote-debugging-port=0', `--user-data-dir=${profile}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const close = () => new Promise((done) => {
    // Chromium's helper processes may still write into the profile for a moment after it ends.
    const finish = () => rm(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }).then(done);
    if (child.exitCode !== null) return finish();
    child.on('exit', finish);
    child.kill('SIGTERM');
  });
  return new Promise((resolve, reject) => {
    let err = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`chromium ended with ${code}: ${err}`)));
    child.stderr.on('data', (chunk) => {
      err += chunk;
      const m = err.match(/DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//);
      if (!m) return;
      child.removeAllListeners('exit');
      resolve({ port: Number(m[1]), close });
    });
  });
}

// One Lighthouse run of `url` in a fresh browser: the figures this bench prints.
async function measure(url, config) {
  const chrome = await startChromium();
  try {
    const result = await lighthouse(url, { port: chrome.port, logLevel: 'error', onlyCategories: ['performance'] }, config);
    const { audits, categories, runtimeError } = result.lhr;
    if (runtimeError) throw new Error(`Lighthouse: ${runtimeError.code} ${runtimeError.message}`);
    const tasks = audits['long-tasks'].details?.items ?? [];
    const fcp = audits['first-contentful-paint'].numericValue;
    return {
      score: categories.performance.score * 100,
      fcp: audits['first-contentful-paint'].numericValue,
      lcp: audits['largest-contentful-paint'].numericValue,
      tbt: audits['total-blocking-time'].numericValue,
      bytes: audits['total-byte-weight'].numericValue,
      longest: Math.max(0, ...tasks.map((t) => t.duration)),
      longestAfterPaint: Math.max(0, ...tasks.filter((t) => t.startTime + t.duration > fcp).map((t) => t.duration)),
    };
  } finally {
    await chrome.close();
  }
}

const FIGURES = [
  ['performance score', 'score', (v) => v.toFixed(0)],
  ['first contentful paint', 'fcp', (v) => `${(v / 1000).toFixed(2)} s`],
  ['largest contentful paint', 'lcp', (v) => `${(v / 1000).toFixed(2)} s`],
  ['total blocking time', 'tbt', (v) => `${v.toFixed(0)} ms`],
  ['transfer size', 'bytes', (v) => `${(v / 1024).toFixed(0)} KiB`],
  ['longest task', 'longest', (v) => `${v.toFixed(0)} ms`],
  ['  after the first paint', 'longestAfterPaint', (v) => `${v.toFixed(0)} ms`],
];

for (const b of builds) b.server = await serve(join(b.dir, 'dist'), b.service);
try {
  for (const b of builds) b.runs = PROFILES.map(() => []);
  for (let i = 0; i < RUNS; i++) {
    for (let p = 0; p < PROFILES.length; p++)
      for (const b of builds) b.runs[p].push(await measure(b.server.url, PROFILES[p].config));
  }
} finally {
  await Promise.all(builds.map((b) => b.server.stop()));
}

const pad = (text, width) => String(text).padStart(width);
const { version } = JSON.parse(readFileSync(join(root, 'node_modules', 'lighthouse', 'package.json'), 'utf8'));
console.log(`Lighthouse ${version} in Debian's Chromium, median of ${RUNS} first visits`);
PROFILES.forEach((profile, p) => {
  console.log(`${profile.name.padEnd(28)}${builds.map((b) => pad(b.name, 14)).join('')}`);
  for (const [label, key, show] of FIGURES)
    console.log(`  ${label.padEnd(26)}${builds.map((b) => pad(show(median(b.runs[p].map((r) => r[key]))), 14)).join('')}`);
});

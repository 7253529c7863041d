// The real glintara-service on 127.0.0.1 serving the built page, for the browser tests of
// sync, the hello, the season file and the offline worker. Its data lives in a temporary folder.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root, distFolder } from './harness.mjs';

export const serviceProgram = () =>
  process.env.GLINTARA_SERVICE || join(root, 'build', 'service', 'glintara-service');

export const STATS_TOKEN = 'browser-test-stats-token';

// A data folder kept across restarts of the service; `remove` when done.
export function serviceData() {
  const dir = mkdtempSync(join(tmpdir(), 'glintara-service-web-'));
  writeFileSync(join(dir, 'stats-token'), STATS_TOKEN, { mode: 0o600 });
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Starts the service over the data folder (on `port`, else a free one); resolves to
// { url, port, stop } once it listens. `extra` adds arguments (--seasons FILE).
export function startService(data, { port = 0, extra = [] } = {}) {
  const args = ['--host', '127.0.0.1', '--port', String(port), '--db', join(data.dir, 'glintara.db'),
    '--web', distFolder(), '--stats-token-file', join(data.dir, 'stats-token'), ...extra];
  const child = spawn(serviceProgram(), args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log += chunk; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`glintara-service ended with ${code}: ${log}`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/listening on (http:\/\/127\.0\.0\.1:(\d+)\/)/);
      if (!m) return;
      resolve({
        url: m[1],
        port: Number(m[2]),
        log: () => log,
        stop: () => new Promise((done) => {
          if (child.exitCode !== null) return done();
          child.removeAllListeners('exit');
          child.on('exit', () => done());
          child.kill('SIGTERM');
        }),
      });
    });
  });
}

// The service's hello counts.
export async function helloCounts(service) {
  const r = await fetch(service.url + 'api/stats', { headers: { Authorization: `Bearer ${STATS_TOKEN}` } });
  if (!r.ok) throw new Error(`stats answered ${r.status}`);
  return r.json();
}

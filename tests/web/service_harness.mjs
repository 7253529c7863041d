// The game service for the browser tests of sync, the hello, the season file and the offline
// worker: its data folder (with a token for its counts) outlives restarts of the service.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { spawnService } from './harness.mjs';

export const STATS_TOKEN = 'browser-test-stats-token';

// A data folder kept across restarts of the service; `remove` when done.
export function serviceData() {
  const dir = mkdtempSync(join(tmpdir(), 'glintara-service-web-'));
  writeFileSync(join(dir, 'stats-token'), STATS_TOKEN, { mode: 0o600 });
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// Starts the service over the data folder (on `port`, else a free one) serving the built page;
// resolves to { url, port, log, stop } once it listens. `extra` adds arguments (--seasons FILE).
export function startService(data, { port = 0, extra = [] } = {}) {
  return spawnService(data.dir, { port, extra: ['--stats-token-file', join(data.dir, 'stats-token'), ...extra] });
}

// The service's hello counts.
export async function helloCounts(service) {
  const r = await fetch(service.url + 'api/stats', { headers: { Authorization: `Bearer ${STATS_TOKEN}` } });
  if (!r.ok) throw new Error(`stats answered ${r.status}`);
  return r.json();
}

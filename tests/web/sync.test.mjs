// Cloud sync, the daily hello and the season file against the real glintara-service, which
// also serves the page: two browser profiles are two devices.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, watchProblems } from './harness.mjs';
import { serviceData, startService, helloCounts } from './service_harness.mjs';

const WALLET = 'nimbra.nm.glintara';
// A valid generated key whose displayed form has the digits 0 and 1 and the letter V.
const KEY = 'nk_0123456789abcdefghv0';
const shotDir = process.env.GLINTARA_SHOT_DIR || join(process.cwd(), 'web-shots');

let data, service;
before(async () => {
  data = serviceData();
  service = await startService(data);
});
after(async () => {
  await service?.stop();
  data?.remove();
});

// A device: its own browser profile. `open` loads the page with the given storage (debug mode
// publishes __nm, the wallet's view; sync is on in debug mode too).
async function device() {
  const chrome = await launch();
  const open = async (storage = {}, query = '?debug') => {
    const page = await chrome.context.newPage();
    const problems = watchProblems(page);
    // The storage goes in from another file of the origin, so the game starts only once.
    await page.goto(service.url + 'manifest.webmanifest');
    await page.evaluate((s) => {
      localStorage.clear();
      for (const [k, v] of Object.entries(s)) localStorage.setItem(k, typeof v === 'string' ? v : JSON.stringify(v));
    }, storage);
    await page.goto(service.url + query);
    await page.waitForFunction(() => window.__nmVersion && !document.getElementById('splash'), null, { timeout: 20000 });
    return { page, problems };
  };
  return { chrome, open, close: () => chrome.close() };
}

const wallet = (page) => page.evaluate(() => window.__nm.store);
const toasts = (page) => page.$$eval('#nm-toasts > *', (l) => l.map((el) => el.textContent));

async function keyTab(page) {
  await page.click('#hud [data-nm=shop]');
  await page.waitForSelector('#nm.nm-open .nm-panel');
  await page.click('#nm [data-nm=tab][data-arg=key]');
  await page.waitForSelector('#nm-keyin');
}

test('two devices share gems through one key typed with look-alike letters', async () => {
  const a = await device();
  const b = await device();
  try {
    // Device A: 30 gems never synced; the player turns the key on.
    const { page: pa, problems: paProblems } = await a.open({ [WALLET]: { v: 1, gems: 30, pend: 30 }, 'nimbra.player': KEY });
    await keyTab(pa);
    await pa.click('#nm [data-nm=makekey]');
    await pa.waitForFunction(() => window.__nm.store.synced, null, { timeout: 10000 });
    assert.equal((await wallet(pa)).gems, 30);
    const shown = await pa.textContent('#nm-keytext');
    assert.equal(shown, 'NIM-01234-56789-ABCDE-FGHV0');

    // Device B: 5 gems of its own; the key typed in lower case, with spaces, O for 0, l for 1, u for v.
    const { page: pb, problems: pbProblems } = await b.open({ [WALLET]: { v: 1, gems: 5, pend: 5 } });
    await keyTab(pb);
    await pb.fill('#nm-keyin', 'nim Ol234 56789 abcde fghuO');
    await pb.press('#nm-keyin', 'Enter');
    await pb.waitForFunction(() => window.__nm.store.gems === 35, null, { timeout: 10000 });
    assert.ok((await toasts(pb)).includes('Welcome back! Your things from that key are here.'));
    assert.equal(await pb.evaluate(() => localStorage.getItem('nimbra.player')), KEY);
    assert.equal(await pb.textContent('#nm-keytext'), shown, 'the key tab shows the joined key');
    mkdirSync(shotDir, { recursive: true });
    await pb.screenshot({ path: join(shotDir, 'key-tab-after-join.png') });

    // Device A's next start sees the gems device B brought.
    const again = await a.open({ [WALLET]: await wallet(pa), 'nimbra.player': KEY, 'nimbra.keyon': '1' });
    await again.page.waitForFunction(() => window.__nm.store.gems === 35, null, { timeout: 10000 });
    assert.deepEqual([...paProblems, ...pbProblems, ...again.problems], []);
  } finally {
    await a.close();
    await b.close();
  }
});

test('offline the sync says so and loses nothing; back online the gems arrive', async () => {
  const d = await device();
  try {
    const own = 'nk_22222333334444455555';
    const { page } = await d.open({ [WALLET]: { v: 1, gems: 40, pend: 40 }, 'nimbra.player': own });
    await service.stop();
    await keyTab(page);
    await page.click('#nm [data-nm=makekey]'); // turned on, but its sync finds no service
    await page.fill('#nm-keyin', 'NIM-33333-44444-55555-66666');
    await page.press('#nm-keyin', 'Enter');
    await page.waitForFunction(() => [...document.querySelectorAll('#nm-toasts > *')]
      .some((el) => el.textContent === 'No connection right now. Try again in a moment.'), null, { timeout: 10000 });
    const kept = await wallet(page);
    assert.deepEqual([kept.gems, kept.pend, kept.synced, kept.seq], [40, 40, false, 0]);
    assert.equal(await page.evaluate(() => localStorage.getItem('nimbra.player')), own);
    assert.equal(await page.evaluate(() => localStorage.getItem('nimbra.keyon')), '1');

    // The same port again, the same data: the next start's sync delivers everything.
    service = await startService(data, { port: service.port });
    await page.reload();
    await page.waitForFunction(() => window.__nm && window.__nm.store.synced, null, { timeout: 10000 });
    const after = await wallet(page);
    assert.deepEqual([after.gems, after.pend, after.seq], [40, 0, 1]);
  } finally {
    await d.close();
  }
});

test('gems claimed just before the page closes reach the account on the way out', async () => {
  const a = await device();
  const b = await device();
  try {
    const key = 'nk_33333444445555566666';
    const { page } = await a.open({ 'nimbra.player': key, 'nimbra.keyon': '1' });
    await page.waitForFunction(() => window.__nm.store.synced, null, { timeout: 10000 });
    await page.click('#hud [data-nm=daily]');
    await page.click('#nm [data-nm=take-daily]');
    const gems = (await wallet(page)).gems;
    assert.ok(gems > 0);
    await page.close({ runBeforeUnload: true }); // hidden while closing: a keepalive sync

    const { page: other } = await b.open({ [WALLET]: { v: 1, gems: 0 } });
    await keyTab(other);
    await other.fill('#nm-keyin', 'NIM-33333-44444-55555-66666');
    await other.press('#nm-keyin', 'Enter');
    await other.waitForFunction((n) => window.__nm.store.gems === n, gems, { timeout: 10000 });
  } finally {
    await a.close();
    await b.close();
  }
});

// The page as a hidden tab leaves it: a sync of whatever is dirty.
const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
  document.dispatchEvent(new Event('visibilitychange'));
});

// The account's balance, read by a device of its own that adds nothing.
let readerSeq = 0;
async function balance(player) {
  const body = { game: 'glintara', player, device: 'reader000001', delta: 0, seq: ++readerSeq, join: false };
  const res = await fetch(service.url + 'api/sync', { method: 'POST', body: JSON.stringify(body) });
  assert.equal(res.status, 200);
  return (await res.json()).gems;
}

test('two tabs of one device whose syncs cross lose no gem', async () => {
  const d = await device();
  try {
    const key = 'nk_44444555556666677777';
    const { page: a, problems } = await d.open({ [WALLET]: { v: 1, gems: 0 }, 'nimbra.player': key, 'nimbra.keyon': '1' });
    await a.waitForFunction(() => window.__nm.store.seq === 1, null, { timeout: 10000 });
    // A second tab: the same storage, so the same device id, and it syncs seq 2 as it starts.
    const b = await d.chrome.context.newPage();
    const bProblems = watchProblems(b);
    await b.goto(service.url + '?debug');
    await b.waitForFunction(() => window.__nm && window.__nm.store.seq === 2, null, { timeout: 20000 });

    // Tab A's sync (seq 2 again, its gift on it) is held on the way until tab B's next (seq 3) is in.
    let arrived, release;
    const held = new Promise((resolve) => { arrived = resolve; });
    const go = new Promise((resolve) => { release = resolve; });
    let answered;
    const answer = new Promise((resolve) => { answered = resolve; });
    await a.route('**/api/sync', async (route) => {
      arrived();
      await go;
      const res = await route.fetch();
      answered(res.status());
      await route.fulfill({ response: res });
    });
    for (const page of [a, b]) {
      await page.click('#hud [data-nm=daily]');
      await page.click('#nm [data-nm=take-daily]');
    }
    const earned = (await wallet(a)).pend + (await wallet(b)).pend;
    assert.ok((await wallet(a)).pend > 0 && (await wallet(b)).pend > 0);
    await hide(a);
    await held;
    await hide(b);
    await b.waitForFunction(() => window.__nm.store.seq === 3 && window.__nm.store.pend === 0, null, { timeout: 10000 });
    release();
    const status = await answer;
    await a.waitForFunction(() => window.__nm.store.seq > 1, null, { timeout: 10000 });
    const pends = (await wallet(a)).pend + (await wallet(b)).pend;
    assert.equal(await balance(key) + pends, earned, 'every gem is in the account or still pending');
    assert.equal(status, 409, 'the overtaken sync is refused');
    assert.equal((await wallet(a)).seq, 3);

    // Tab A's gems go with its next sync, past the seq that came first.
    await a.unroute('**/api/sync');
    await hide(a);
    await a.waitForFunction(() => window.__nm.store.seq === 4 && window.__nm.store.pend === 0, null, { timeout: 10000 });
    assert.equal(await balance(key), earned);
    // The browser reports the refused request; nothing else may go wrong.
    assert.deepEqual([...problems, ...bProblems].filter((p) => !/status of 409/.test(p)), []);
  } finally {
    await d.close();
  }
});

test('the hello goes once per UTC day, and never under automation', async () => {
  const d = await device();
  try {
    const today = new Date().toISOString().slice(0, 10);
    const yesterday = new Date(Date.now() - 86400000).toISOString().slice(0, 10);
    const counted = async () => {
      const rows = (await helloCounts(service)).filter((r) => r.day === today && r.game === 'glintara' && r.platform === 'web');
      const n = (first) => rows.filter((r) => Boolean(r.first) === first).reduce((s, r) => s + r.count, 0);
      return { first: n(true), again: n(false) };
    };
    const before = await counted();
    const visit = async (storage) => {
      const { page } = await d.open(storage, '');
      await page.waitForTimeout(300); // the hello needs no answer; give it time to land
      return page;
    };

    // Under automation (navigator.webdriver, as Playwright sets it) nothing is sent.
    await visit({});
    assert.deepEqual(await counted(), before);

    // A real player: every page of this profile says navigator.webdriver is false from now on.
    await d.chrome.context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'webdriver', { get: () => false }));
    const first = await visit({});
    assert.equal(await first.evaluate(() => localStorage.getItem('nimbra.hello.glintara')), today);
    assert.deepEqual(await counted(), { ...before, first: before.first + 1 });
    // A second start on the same UTC day sends nothing.
    await first.reload();
    // Started (its hello, if any, goes before __nmVersion), so the next visit's fresh storage
    // cannot reach this start.
    await first.waitForFunction(() => window.__nmVersion, null, { timeout: 20000 });
    await first.waitForTimeout(300);
    assert.deepEqual(await counted(), { ...before, first: before.first + 1 });
    // A start on a later UTC day sends n = 0.
    await visit({ 'nimbra.hello.glintara': yesterday });
    assert.deepEqual(await counted(), { first: before.first + 1, again: before.again + 1 });
  } finally {
    await d.close();
  }
});

test('a newer season file from the service is stored, then adopted', async () => {
  const d = await device();
  const other = serviceData();
  let seasonal;
  try {
    const { page } = await d.open();
    const file = await page.evaluate(() => window.__nm.file);
    file.updated = '2099-01-01';
    for (const s of file.seasons) s.tagline = 'From the service';
    writeFileSync(join(other.dir, 'seasons.json'), JSON.stringify(file));
    seasonal = await startService(other, { extra: ['--seasons', join(other.dir, 'seasons.json')] });

    const p = await d.chrome.context.newPage();
    await p.goto(seasonal.url);
    await p.waitForFunction(() => (localStorage.getItem('nimbra.seasons') || '').includes('From the service'), null,
      { timeout: 10000 });
    // The stored copy is the one the next start uses.
    await p.reload();
    await p.waitForSelector('#hud .nm-season');
    assert.match(await p.textContent('#hud .nm-season'), /From the service/);
    assert.equal(JSON.parse(await p.evaluate(() => localStorage.getItem('nimbra.seasons'))).updated, '2099-01-01');
  } finally {
    await seasonal?.stop();
    other.remove();
    await d.close();
  }
});

// glintara-serve over real HTTP on 127.0.0.1: what it serves, with which headers, and what it refuses.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './harness.mjs';

let dir, server;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'glintara-serve-'));
  mkdirSync(join(dir, 'site', 'assets'), { recursive: true });
  writeFileSync(join(dir, 'site', 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(join(dir, 'site', 'assets', 'index-1.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
  writeFileSync(join(dir, 'site', 'assets', 'index-1.js'), 'export {};');
  writeFileSync(join(dir, 'site', 'assets', 'f.woff2'), 'wOF2');
  writeFileSync(join(dir, 'site', 'assets', 'f.woff'), 'wOFF');
  writeFileSync(join(dir, 'site', 'assets', 'f.ttf'), Buffer.from([0, 1, 0, 0]));
  writeFileSync(join(dir, 'site', 'assets', 'f.otf'), 'OTTO');
  writeFileSync(join(dir, 'site', 'notes.bin'), '<script>alert(1)</script>');
  writeFileSync(join(dir, 'site', 'manifest.webmanifest'), '{}');
  writeFileSync(join(dir, 'secret.txt'), 'outside');
  mkdirSync(join(dir, 'site2'));
  writeFileSync(join(dir, 'site2', 'x.txt'), 'sibling');
  server = await serve(join(dir, 'site'));
});
after(() => {
  server?.stop();
  rmSync(dir, { recursive: true, force: true });
});

// A raw request, so that paths reach the server exactly as written.
function raw(line) {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const socket = connect(Number(port), '127.0.0.1', () => socket.write(`${line}\r\nHost: x\r\n\r\n`));
    let data = '';
    socket.on('data', (d) => { data += d; });
    socket.on('end', () => resolve({ status: Number(data.split(' ')[1]), text: data }));
    socket.on('error', reject);
  });
}

test('the entry page carries the security policy; assets carry their types', async () => {
  const cases = [
    ['/', 'text/html'],
    ['/?debug', 'text/html'],
    ['/index.html', 'text/html'],
    ['/assets/index-1.js', 'text/javascript'],
    ['/assets/index-1.wasm', 'application/wasm'],
    ['/assets/f.woff2', 'font/woff2'],
    ['/assets/f.woff', 'font/woff'],
    ['/assets/f.ttf', 'font/ttf'],
    ['/assets/f.otf', 'font/otf'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/notes.bin', 'application/octet-stream'],
  ];
  for (const [path, type] of cases) {
    const res = await fetch(new URL(path, server.url));
    assert.equal(res.status, 200, path);
    assert.equal(res.headers.get('content-type'), type, path);
    assert.equal(res.headers.get('x-content-type-options'), 'nosniff', path);
    assert.equal(res.headers.has('content-security-policy'), type === 'text/html', path);
  }
});

// The desktop host's policy, less the outside origins the web build does not need.
test('the policy allows no forms and no <base>', async () => {
  const policy = (await fetch(server.url)).headers.get('content-security-policy');
  assert.equal(policy, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
    "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'; form-action 'none'; base-uri 'none'");
});

test('nothing outside the folder is served', async () => {
  for (const path of ['/../secret.txt', '/assets/../../secret.txt', '/%2e%2e/secret.txt', '/../site2/x.txt', '/missing.webp']) {
    const res = await raw(`GET ${path} HTTP/1.1`);
    assert.equal(res.status, 404, path);
    assert.doesNotMatch(res.text, /outside|sibling/, path);
  }
});

test('only GET and HEAD are answered', async () => {
  assert.equal((await raw('POST / HTTP/1.1')).status, 405);
  const head = await raw('HEAD / HTTP/1.1');
  assert.equal(head.status, 200);
  assert.doesNotMatch(head.text, /<title>/);
});

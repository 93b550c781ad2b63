// scripts/serve-web on a small folder of its own: the headers the page's threads need,
// the types browsers insist on, gzip for a client that takes it (made once, remade when
// the file changes), and no way out of the folder. Needs no browser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync, symlinkSync, utimesSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { gunzipSync } from 'node:zlib';
import { serve, temporaryFolder } from './support/server.mjs';

const site = temporaryFolder('site');
const outside = temporaryFolder('outside');
const big = 'kerbside '.repeat(400);
let isolated, plain;

before(async () => {
  const d = site.folder;
  writeFileSync(path.join(d, 'kerbside.html'), `<!doctype html><title>${big}</title>`);
  writeFileSync(path.join(d, 'kerbside.js'), `// ${big}`);
  writeFileSync(path.join(d, 'kerbside.wasm'), Buffer.alloc(4096, 7));
  writeFileSync(path.join(d, 'tiny.js'), '1');
  writeFileSync(path.join(outside.folder, 'secret.txt'), 'not for the browser');
  mkdirSync(path.join(d, 'sub'));
  symlinkSync(path.join(outside.folder, 'secret.txt'), path.join(d, 'sub', 'link.txt'));
  symlinkSync(outside.folder, path.join(d, 'out'));
  isolated = await serve({ dir: d });
  plain = await serve({ dir: d, isolation: false });
});

after(async () => {
  await isolated.stop();
  await plain.stop();
  site.remove();
  outside.remove();
});

// One raw request, its path sent as written (fetch would tidy a "..").
function get(server, rawPath, { method = 'GET', encoding, tag } = {}) {
  const { hostname, port } = new URL(server.origin);
  const headers = {};
  if (encoding) headers['Accept-Encoding'] = encoding;
  if (tag) headers['If-None-Match'] = tag;
  return new Promise((resolve, reject) => {
    const req = request({ hostname, port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('every answer carries the isolation headers and no-cache; --no-isolation leaves COOP/COEP off', async () => {
  for (const file of ['/kerbside.html', '/kerbside.js', '/missing.js']) {
    const { headers } = await get(isolated, file);
    assert.equal(headers['cross-origin-opener-policy'], 'same-origin', file);
    assert.equal(headers['cross-origin-embedder-policy'], 'require-corp', file);
    assert.equal(headers['cross-origin-resource-policy'], 'same-origin', file);
    assert.equal(headers['cache-control'], 'no-cache', file);
  }
  const { headers } = await get(plain, '/kerbside.html');
  assert.equal(headers['cross-origin-opener-policy'], undefined);
  assert.equal(headers['cross-origin-embedder-policy'], undefined);
  assert.equal(headers['cross-origin-resource-policy'], 'same-origin');
});

test('types: wasm, JavaScript, the page; the page is also what / gives', async () => {
  const cases = [
    ['/kerbside.wasm', 'application/wasm'],
    ['/kerbside.js', 'text/javascript'],
    ['/kerbside.html', 'text/html; charset=utf-8'],
    ['/kerbside.html?args=--headless%20--scenario%20x', 'text/html; charset=utf-8'],
    ['/', 'text/html; charset=utf-8'],
  ];
  for (const [file, type] of cases) {
    const { status, headers } = await get(isolated, file);
    assert.equal(status, 200, file);
    assert.equal(headers['content-type'], type, file);
  }
});

test('gzip when the client takes it, plain when it does not', async () => {
  const cases = [
    { encoding: 'gzip, deflate, br', gzip: true },
    { encoding: 'br;q=1, gzip;q=0.5', gzip: true },
    { encoding: 'gzip;q=0', gzip: false },
    { encoding: 'identity', gzip: false },
    { encoding: undefined, gzip: false },
  ];
  for (const c of cases) {
    const { headers, body } = await get(isolated, '/kerbside.js', { encoding: c.encoding });
    assert.equal(headers['content-encoding'], c.gzip ? 'gzip' : undefined, String(c.encoding));
    assert.equal((c.gzip ? gunzipSync(body) : body).toString(), `// ${big}`, String(c.encoding));
    assert.equal(Number(headers['content-length']), body.length);
  }
  // Too small to gain from it: sent as it is.
  assert.equal((await get(isolated, '/tiny.js', { encoding: 'gzip' })).headers['content-encoding'], undefined);
  // HEAD gives the length a GET would, and no body.
  const head = await get(isolated, '/kerbside.wasm', { method: 'HEAD', encoding: 'gzip' });
  const body = await get(isolated, '/kerbside.wasm', { encoding: 'gzip' });
  assert.equal(head.body.length, 0);
  assert.equal(head.headers['content-length'], body.headers['content-length']);
});

test('a file rebuilt on disk is sent as it is now, not as first compressed', async () => {
  const file = path.join(site.folder, 'rebuilt.js');
  writeFileSync(file, `// first ${big}`);
  assert.match(gunzipSync((await get(isolated, '/rebuilt.js', { encoding: 'gzip' })).body).toString(), /^\/\/ first/);
  writeFileSync(file, `// second ${big}`);
  const later = new Date(Date.now() + 5000);
  utimesSync(file, later, later);
  assert.match(gunzipSync((await get(isolated, '/rebuilt.js', { encoding: 'gzip' })).body).toString(), /^\/\/ second/);
});

test('a reload of an unchanged file is a 304 with the same headers and no body', async () => {
  const first = await get(isolated, '/kerbside.js', { encoding: 'gzip' });
  const again = await get(isolated, '/kerbside.js', { encoding: 'gzip', tag: first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.equal(again.headers['cross-origin-embedder-policy'], 'require-corp');
  // The plain form is another representation, with a tag of its own.
  const plainForm = await get(isolated, '/kerbside.js', { tag: first.headers.etag });
  assert.equal(plainForm.status, 200);
  assert.notEqual(plainForm.headers.etag, first.headers.etag);
  // A changed file answers in full.
  const file = path.join(site.folder, 'kerbside.js');
  writeFileSync(file, `// changed ${big}`);
  const later = new Date(Date.now() + 9000);
  utimesSync(file, later, later);
  const changed = await get(isolated, '/kerbside.js', { encoding: 'gzip', tag: first.headers.etag });
  assert.equal(changed.status, 200);
  assert.match(gunzipSync(changed.body).toString(), /^\/\/ changed/);
  writeFileSync(file, `// ${big}`);
});

test('nothing outside the folder is served', async () => {
  const cases = [
    ['/../outside.txt', 403],
    ['/%2e%2e/%2e%2e/etc/passwd', 403],
    ['/sub/..%2f..%2fetc/passwd', 403],
    ['/sub/link.txt', 403],
    ['/out/secret.txt', 403],
    ['/sub', 404],
    ['/kerbside.js%00.html', 400],
    ['/no-such-file.js', 404],
  ];
  for (const [file, status] of cases) {
    const { status: got, body } = await get(isolated, file);
    assert.equal(got, status, file);
    assert.doesNotMatch(body.toString(), /not for the browser|root:/, file);
  }
});

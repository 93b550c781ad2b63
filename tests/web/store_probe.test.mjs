// The saved state in a real browser: what a set leaves in IndexedDB survives a reload and
// a browser closed and started again, a damaged database is set aside with the player told
// once, and a browser without IndexedDB runs on in memory. Drives Debian's Chromium, each
// case in a fresh browser profile, on the store probe page (build-store-probe: the store
// alone) and, when it is given, on the game's own page (the web preset's build/web),
// where scenario scripts set and read the keys:
//   tests/web/build-store-probe /tmp/probe
//   KERBSIDE_STORE_PROBE=/tmp/probe KERBSIDE_WEB_PAGE=build/web node --test tests/web/store_probe.test.mjs
// playwright-core comes from npm; PLAYWRIGHT_CORE names its folder when it is not
// installed next to this file.

import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {after, before, test} from 'node:test';

const require = createRequire(import.meta.url);
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');
const probeDir = process.env.KERBSIDE_STORE_PROBE;
const gameDir = process.env.KERBSIDE_WEB_PAGE;
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

const servers = [];

// Serves `dir` on a port of its own; the address it answers on.
async function serve(dir) {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/+/, '');
    if (name === 'favicon.ico') {
      response.writeHead(204);
      response.end();
      return;
    }
    try {
      const body = readFileSync(join(dir, name));
      response.writeHead(200, {'Content-Type': types[extname(name)] || 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  servers.push(server);
  return `http://127.0.0.1:${server.address().port}`;
}

let origin;
let gameOrigin;
before(async () => {
  assert.ok(probeDir, 'KERBSIDE_STORE_PROBE names the folder build-store-probe made');
  origin = await serve(probeDir);
  if (gameDir) gameOrigin = await serve(gameDir);
});

after(() => servers.forEach((server) => server.close()));

// A browser profile of its own; launch() starts the browser on it, again after a close.
function profile(t) {
  const dir = mkdtempSync(join(tmpdir(), 'kerbside-store-'));
  let context = null;
  t.after(async () => {
    if (context) await context.close();
    rmSync(dir, {recursive: true, force: true});
  });
  return {
    async launch(initScript) {
      context = await chromium.launchPersistentContext(dir, {executablePath: '/usr/bin/chromium', headless: true});
      if (initScript) await context.addInitScript(initScript);
      return context;
    },
    async close() {
      await context.close();
      context = null;
    },
  };
}

// Opens the probe with `sets` as its arguments and waits until main has run; the lines
// it printed and its errors are kept.
async function open(context, sets = {}) {
  const page = context.pages()[0] || (await context.newPage());
  const run = {page, lines: [], errors: []};
  page.removeAllListeners('console');
  page.on('console', (message) => (message.type() === 'error' ? run.errors : run.lines).push(message.text()));
  const ready = page.waitForEvent('console', {predicate: (message) => message.text() === 'probe: ready'});
  await page.goto(`${origin}/store_probe.html?${new URLSearchParams(sets)}`);
  await ready;
  return run;
}

// Every set made so far is in IndexedDB.
const saved = (run) => run.page.evaluate(() => Module.kerbsideStoreSaved());

const found = (run) => run.lines.filter((line) => line.startsWith('probe: ') && line !== 'probe: ready');

test('sets are found after a reload and after the browser is closed and started again', async (t) => {
  const browser = profile(t);
  let run = await open(await browser.launch(), {Cash: 100, Level: 3});
  assert.deepEqual(found(run), []);
  assert.equal(await saved(run), true);

  run = await open(run.page.context());
  assert.deepEqual(found(run).sort(), ['probe: Cash=100', 'probe: Level=3']);
  run = await open(run.page.context(), {Level: 4});
  assert.equal(await saved(run), true);

  await browser.close();
  run = await open(await browser.launch());
  assert.deepEqual(found(run).sort(), ['probe: Cash=100', 'probe: Level=4']);
  assert.deepEqual(run.errors, []);
});

test('a damaged database in IndexedDB is set aside, the player told once, and the store works again', async (t) => {
  const browser = profile(t);
  let run = await open(await browser.launch(), {Cash: 100});
  assert.equal(await saved(run), true);
  await run.page.evaluate(async () => {
    FS.writeFile('/kerbside/prefs.sqlite3', 'these bytes are no SQLite database, just words'.repeat(100));
    await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
  });

  run = await open(run.page.context());
  assert.deepEqual(found(run), []);
  const told = run.errors.filter((line) => line.startsWith('kerbside: Your saved progress could not be read'));
  assert.equal(told.length, 1, run.errors.join('\n'));
  assert.equal(await saved(run), true);
  const folder = await run.page.evaluate(() => FS.readdir('/kerbside'));
  assert.equal(folder.filter((name) => name.startsWith('prefs.sqlite3.damaged-')).length, 1, folder.join(' '));

  run = await open(run.page.context(), {Fresh: 1});
  assert.equal(await saved(run), true);
  await browser.close();
  run = await open(await browser.launch());
  assert.deepEqual(found(run), ['probe: Fresh=1']);
  assert.deepEqual(run.errors, []);
  const kept = await run.page.evaluate(() => FS.readdir('/kerbside'));
  assert.equal(kept.filter((name) => name.startsWith('prefs.sqlite3.damaged-')).length, 1, kept.join(' '));
});

const refusals = [
  {name: 'no IndexedDB', script: () => Object.defineProperty(window, 'indexedDB', {value: undefined})},
  {
    name: 'IndexedDB refused',
    script: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('storage is disabled', 'SecurityError');
      };
    },
  },
];

for (const refusal of refusals) {
  test(`with ${refusal.name} the game runs in memory and the player is told once`, async (t) => {
    const browser = profile(t);
    let run = await open(await browser.launch(refusal.script), {Cash: 100});
    const told = run.errors.filter((line) => line.startsWith('kerbside: Your progress cannot be saved'));
    assert.equal(told.length, 1, run.errors.join('\n'));
    await assert.rejects(saved(run));
    run = await open(run.page.context());
    assert.deepEqual(found(run), []);
  });
}

// The game's page, running `script` (scenario lines) headless from a file the page writes
// before main runs; resolves once the scenario has said how it ended.
async function play(context, script) {
  const page = context.pages()[0] || (await context.newPage());
  const run = {page, lines: [], errors: []};
  page.removeAllListeners('console');
  page.on('console', (message) => (message.type() === 'error' ? run.errors : run.lines).push(message.text()));
  const ended = page.waitForEvent('console', {predicate: (message) => / passed, \d+ failed$/.test(message.text())});
  const query = new URLSearchParams({args: '--headless --scenario /tmp/store.ksc', script});
  await page.goto(`${gameOrigin}/kerbside.html?${query}`);
  run.result = (await ended).text();
  return run;
}

// Writes the scenario named in the address into the program's file system before main.
function scriptFromAddress() {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const text = new URLSearchParams(location.search).get('script');
      value.preRun = (value.preRun || []).concat(() => FS.writeFile('/tmp/store.ksc', text + '\n'));
    },
  });
}

const gameSkip = !gameDir && 'KERBSIDE_WEB_PAGE names no build of the game\'s page';
const expectCash = 'expect key int Cash == 4321';
const setCash = `key set int Cash 4321\n${expectCash}`;

test('the game keeps its sets through a reload and a browser restart', {skip: gameSkip}, async (t) => {
  const browser = profile(t);
  let run = await play(await browser.launch(scriptFromAddress), setCash);
  assert.equal(run.result, '1 passed, 0 failed');
  assert.equal(await saved(run), true);
  run = await play(run.page.context(), expectCash);
  assert.equal(run.result, '1 passed, 0 failed', run.lines.join('\n'));
  await browser.close();
  run = await play(await browser.launch(scriptFromAddress), expectCash);
  assert.equal(run.result, '1 passed, 0 failed', run.lines.join('\n'));
});

test('the game tells the player once of a damaged store and saves again after it', {skip: gameSkip}, async (t) => {
  const browser = profile(t);
  let run = await play(await browser.launch(scriptFromAddress), setCash);
  assert.equal(run.result, '1 passed, 0 failed');
  assert.equal(await saved(run), true);
  await run.page.evaluate(async () => {
    FS.writeFile('/kerbside/prefs.sqlite3', 'no database at all '.repeat(300));
    await new Promise((resolve, reject) => FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
  });

  run = await play(run.page.context(), 'expect key int Cash == 0');
  assert.equal(run.result, '1 passed, 0 failed', run.lines.join('\n'));
  const everything = run.lines.concat(run.errors);
  const told = everything.filter((line) => line.includes('Your saved progress could not be read'));
  assert.equal(told.length, 1, everything.join('\n'));

  run = await play(run.page.context(), setCash);
  assert.equal(await saved(run), true);
  run = await play(run.page.context(), expectCash);
  assert.equal(run.result, '1 passed, 0 failed', run.lines.join('\n'));
  const again = run.lines.concat(run.errors).filter((line) => line.includes('could not be read'));
  assert.deepEqual(again, []);
});

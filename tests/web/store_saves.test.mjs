// The page's half of the saved state (src/engine/store/web_store.web.js) run under node
// against a file system that answers when the test says: which way each FS.syncfs goes,
// the program's start held until the folder is loaded, one save in flight with the sets
// made meanwhile sharing exactly one more, a failed save retried at the next set or when
// the page is hidden, and kerbsideStoreSaved() resolving only once its sets are saved.
//   node --test tests/web/store_saves.test.mjs

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {beforeEach, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const library = readFileSync(join(here, '../../src/engine/store/web_store.web.js'), 'utf8');
const file = '/kerbside/prefs.sqlite3';

// A page as emscripten gives it to the library, with every call the library makes kept.
function page({indexedDB = {}} = {}) {
  const syncs = []; // {populate, done(error)} in the order they were asked for
  const env = {
    syncs,
    logged: [],
    dependencies: new Set(),
    preRun: [],
    listeners: {},
    stamps: [],
    now: 1000,
    Module: {},
    indexedDB,
    IDBFS: {},
    FS: {
      mkdir() {},
      mount() {},
      unmount() {
        env.unmounted = true;
      },
      utime(path, atime, mtime) {
        env.stamps.push({path, mtime});
      },
      syncfs(populate, callback) {
        syncs.push({populate, done: (error = null) => callback(error)});
      },
    },
    err: (text) => env.logged.push(text),
    addOnPreRun: (callback) => env.preRun.push(callback),
    addRunDependency: (name) => env.dependencies.add(name),
    removeRunDependency: (name) => env.dependencies.delete(name),
    document: {
      visibilityState: 'visible',
      addEventListener: (name, callback) => (env.listeners[name] = callback),
    },
    window: {addEventListener: (name, callback) => (env.listeners[name] = callback)},
    Date: {now: () => env.now},
    UTF8ToString: (text) => text,
    LibraryManager: {library: {}},
    mergeInto: (target, source) => Object.assign(target, source),
  };
  const context = vm.createContext(env);
  vm.runInContext(library, context);
  const lib = env.LibraryManager.library;
  env.KerbsideStore = lib.$KerbsideStore;
  vm.runInContext(lib.$KerbsideStore__postset, context);
  env.persistent = () => lib.kerbside_store_persistent();
  env.committed = () => lib.kerbside_store_committed(file);
  env.saved = () => env.Module.kerbsideStoreSaved();
  env.start = () => env.preRun.forEach((callback) => callback());
  env.hide = () => {
    env.document.visibilityState = 'hidden';
    env.listeners.visibilitychange();
  };
  return env;
}

// A page whose folder has loaded.
function loaded() {
  const env = page();
  env.start();
  env.syncs.shift().done();
  return env;
}

const tick = () => new Promise((resolve) => setImmediate(resolve));

// Lets promise callbacks run, then says whether `promise` has settled and how.
async function state(promise) {
  let result = 'pending';
  promise.then((value) => (result = {value}), (error) => (result = {error}));
  await tick();
  return result;
}

let env;
beforeEach(() => {
  env = loaded();
});

test('the folder is loaded from IndexedDB before main runs, and only then', () => {
  const fresh = page();
  assert.equal(fresh.syncs.length, 0, 'nothing happens before the program runs');
  fresh.start();
  assert.deepEqual(fresh.syncs.map((sync) => sync.populate), [true], 'the load reads IndexedDB into memory');
  assert.ok(fresh.dependencies.has('kerbside-store'), 'main waits for the load');
  assert.equal(fresh.persistent(), 0);
  fresh.syncs[0].done();
  assert.equal(fresh.dependencies.size, 0);
  assert.equal(fresh.persistent(), 1);
  assert.deepEqual(fresh.logged, []);
});

const refusals = [
  {name: 'no IndexedDB', make: () => page({indexedDB: null}), fail: () => {}},
  {name: 'a refused load', make: page, fail: (env) => env.syncs.shift().done(new Error('SecurityError'))},
];
for (const refusal of refusals) {
  test(`with ${refusal.name} main still runs, in memory, with one line logged`, async () => {
    const refused = refusal.make();
    refused.start();
    refusal.fail(refused);
    assert.equal(refused.dependencies.size, 0);
    assert.equal(refused.persistent(), 0);
    assert.equal(refused.logged.length, 1, refused.logged.join('\n'));
    refused.committed();
    assert.equal(refused.syncs.length, 0, 'nothing is saved');
    assert.ok((await state(refused.saved())).error);
  });
}

test('a refused load leaves the half-loaded folder for an empty one', () => {
  const refused = page();
  refused.start();
  refused.syncs.shift().done(new Error('QuotaExceededError'));
  assert.ok(refused.unmounted);
});

test('sets made while a save is in flight share exactly one more save', async () => {
  env.committed();
  assert.deepEqual(env.syncs.map((sync) => sync.populate), [false], 'a save writes memory into IndexedDB');
  const first = env.saved();
  env.committed();
  env.committed();
  const second = env.saved();
  assert.equal(env.syncs.length, 1, 'one save at a time');

  env.syncs.shift().done();
  assert.deepEqual(await state(first), {value: true});
  assert.equal(await state(second), 'pending', 'its sets came after the first save started');
  assert.deepEqual(env.syncs.map((sync) => sync.populate), [false]);

  env.syncs.shift().done();
  assert.deepEqual(await state(second), {value: true});
  assert.equal(env.syncs.length, 0, 'nothing more to save');
  assert.deepEqual(env.logged, []);
});

test('a failed save is logged and tried again at the next set', async () => {
  env.committed();
  const waiting = env.saved();
  env.syncs.shift().done(new Error('QuotaExceededError'));
  assert.equal(env.logged.length, 1);
  assert.match(env.logged[0], /QuotaExceededError/);
  assert.equal(await state(waiting), 'pending', 'a failed save acknowledges nothing');
  assert.equal(env.syncs.length, 0);

  env.committed();
  env.syncs.shift().done();
  assert.deepEqual(await state(waiting), {value: true});
});

test('hiding the page saves what is not saved yet, and only that', () => {
  env.hide();
  env.listeners.pagehide();
  assert.equal(env.syncs.length, 0, 'everything is saved');

  env.committed();
  env.syncs.shift().done(new Error('AbortError'));
  env.hide();
  assert.equal(env.syncs.length, 1, 'the failed save is taken again');
  env.syncs.shift().done();
  env.listeners.pagehide();
  assert.equal(env.syncs.length, 0);
});

test('every commit marks its file later than the one before, within one millisecond too', () => {
  env.committed();
  env.committed();
  env.now = 999; // a clock set back
  env.committed();
  assert.deepEqual(
    env.stamps.map((stamp) => stamp.mtime),
    [1000, 1001, 1002],
  );
  assert.ok(env.stamps.every((stamp) => stamp.path === file));
});

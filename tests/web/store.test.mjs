// The saved keys outlive the page: written by one run of the game, they are read back
// after a reload, and after the browser is closed and started again on the same profile
// (the page's store under /kerbside lives in the browser's own storage).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchProfile, serve, temporaryFolder, Console, visit } from './support/harness.mjs';

const summary = /^(\d+) passed, (\d+) failed/;
const run = (server, script) => `${server.page}?args=${encodeURIComponent(`--headless --scenario /scenarios/web/${script}.ksc`)}`;

// Opens the page on a script and waits for the runner's summary; returns its output.
async function runScript(page, url) {
  const output = new Console(page);
  await visit(page, url);
  const line = await output.waitFor(summary);
  const [, , failed] = line.match(summary);
  assert.equal(failed, '0', `the script failed in the page:\n${output.text()}`);
  assert.deepEqual(output.errors, []);
  return output;
}

test('the saved keys survive a reload and a browser restart', async (t) => {
  const server = await serve();
  t.after(() => server.stop());
  const profile = temporaryFolder('profile');
  t.after(() => profile.remove());

  let context = await launchProfile(profile.folder);
  let page = context.pages()[0] ?? (await context.newPage());
  await runScript(page, run(server, 'store-write'));
  await t.test('after a reload', () => runScript(page, run(server, 'store-read')));
  await context.close();

  context = await launchProfile(profile.folder);
  t.after(() => context.close());
  page = context.pages()[0] ?? (await context.newPage());
  await t.test('after the browser was started again', () => runScript(page, run(server, 'store-read')));
});

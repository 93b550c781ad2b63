// Scenario scripts run by the page's own runner give what they give on the desktop: the
// same verdict on every step and the same summary. The set covers the car's physics
// (Bullet in WebAssembly), asynchronous scene loads, and the touch path through the
// driving scene's controls; each desktop run is made here, beside the page's, by the
// kerbside program this build made (KERBSIDE_PROGRAM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { launch, serve, phone, repo, temporaryFolder, Console, visit } from './support/harness.mjs';

const scripts = ['car', 'scene-loads', 'touch-driving'];
const program = process.env.KERBSIDE_PROGRAM ?? path.join(repo, 'build/ci/kerbside');
const scenes = process.env.KERBSIDE_SCENES ?? path.join(repo, 'build/ci/scenes');
const summary = /^\d+ passed, \d+ failed/;

// Each step's verdict ("pass line 12", "ok line 3") and the summary, from runner output.
function verdicts(text) {
  return text
    .split('\n')
    .map((l) => l.match(/^\s*(ok|pass|FAIL)\s+line\s+(\S+)/) ?? l.match(summary))
    .filter(Boolean)
    // An included script's steps name its file, which lies elsewhere in the page.
    .map((m) => (m.length > 2 ? `${m[1]} line ${m[2].replace(/^.*scenarios\//, '')}` : m[0]));
}

function desktop(name) {
  const data = temporaryFolder('scenario');
  try {
    const args = ['--headless', '--scenario', path.join(repo, 'tests/scenarios', `${name}.ksc`), '--scenes', scenes,
                  '--data-dir', data.folder, '--fresh'];
    return execFileSync(program, args, { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  } catch (failure) {
    return failure.stdout ?? '';
  } finally {
    data.remove();
  }
}

test('scenario scripts give the desktop results in the page', async (t) => {
  const server = await serve();
  t.after(() => server.stop());
  const browser = await launch();
  t.after(() => browser.close());
  for (const name of scripts) {
    await t.test(name, async () => {
      const context = await browser.newContext(phone);
      try {
        const page = await context.newPage();
        const output = new Console(page);
        await visit(page, `${server.page}?args=${encodeURIComponent(`--headless --scenario /scenarios/${name}.ksc --fresh`)}`);
        await output.waitFor(summary, 240000);
        const expected = verdicts(desktop(name));
        assert.ok(expected.length > 1, `the desktop run of ${name} printed no verdicts`);
        assert.deepEqual(verdicts(output.text()), expected, `the page's run of ${name}:\n${output.text()}`);
        assert.deepEqual(output.errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

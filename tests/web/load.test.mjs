// The page loads: cross-origin isolated it takes the threaded build, without isolation
// the single-threaded one, and in both it draws a first frame with no error reaching
// the console.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, openGame, loadedBuild, phone, firstFrame } from './support/harness.mjs';

const cases = [
  { name: 'isolated', isolation: true, isolated: true, build: 'threaded' },
  { name: 'not isolated', isolation: false, isolated: false, build: 'single-threaded' },
];

for (const c of cases) {
  test(`the page loads ${c.name}, as the ${c.build} build`, async (t) => {
    const server = await serve({ isolation: c.isolation });
    t.after(() => server.stop());
    const browser = await launch();
    t.after(() => browser.close());
    const { page, output } = await openGame(await browser.newContext(phone), server.page);
    assert.equal(await page.evaluate(() => globalThis.crossOriginIsolated), c.isolated);
    assert.equal(await loadedBuild(page), c.build);
    const launched = Number(output.lines.find((l) => firstFrame.test(l.line)).line.match(firstFrame)[1]);
    assert.ok(launched > 0, 'the first frame line gives a time');
    assert.deepEqual(output.errors, [], `errors on the console:\n${output.errors.join('\n')}`);
  });
}

// The menu drawn in the browser, pictured at 1280 x 720 and checked as the desktop's
// menu picture is (tests/render: menu): many colours, and the play button's orange panel
// over the garage. The picture stays in build/web/pictures/web-menu.png.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, openGame, phone, pictureOf, waitForPicture } from './support/harness.mjs';

test('the menu draws in the browser', async (t) => {
  const server = await serve();
  t.after(() => server.stop());
  const browser = await launch();
  t.after(() => browser.close());
  const { page, output } = await openGame(
    await browser.newContext(phone),
    `${server.page}?args=${encodeURIComponent('--scenario /scenarios/web/to-menu.ksc')}`,
  );
  await output.waitFor(/^\d+ passed, 0 failed/);
  const { report } = await waitForPicture(page, 'web-menu', ['varied', 'colour', 0.4, 0.35, 0.6, 0.48, 231, 111, 81, 30, 0.9]);
  t.diagnostic(report.trim());
  assert.deepEqual(output.errors, []);
});

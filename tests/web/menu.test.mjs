// The menu drawn in the browser, pictured at 1280 x 720 and checked as the desktop's
// menu picture is (tests/render: menu): many colours, and the play button's orange panel
// over the garage. The picture stays in build/web/pictures/web-menu.png.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openAtMenu, waitForPicture, views } from './support/harness.mjs';

test('the menu draws in the browser', async (t) => {
  const { page, output } = await openAtMenu(t);
  const { report } = await waitForPicture(page, 'web-menu', views.menu);
  t.diagnostic(report.trim());
  assert.deepEqual(output.errors, []);
});

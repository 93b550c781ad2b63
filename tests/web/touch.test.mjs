// A player's fingers in the browser: from the menu, a tap on play (and the graphics
// choice the first play asks for), the lessons, lesson 0 and its start button, all by
// touch; then the lesson's first view, the engine and belt tapped on, and the car driven
// for a few seconds with the gas held while a second finger turns the wheel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, serve, openGame, phone, waitForPicture, nextFrames } from './support/harness.mjs';
import { placeOf, toLesson, startLesson, lessonControls } from './support/places.mjs';
import { Fingers } from './support/touch.mjs';

// The desktop's checks of the same views (tests/render/CMakeLists.txt: menu, lesson-start).
const menuShown = ['varied', 'colour', 0.4, 0.35, 0.6, 0.48, 231, 111, 81, 30, 0.9];
const lessonShown = ['varied', 'count', 0.5, 0.2, 1.0, 0.3, 80, 130, 190, 220, 230, 255, 20000,
                     'count', 0.26, 0.62, 0.34, 0.85, 35, 35, 40, 110, 110, 120, 6000];

// The player car's speed in km/h as the page reports it, or null where it cannot.
function speedOf(page) {
  return page.evaluate(() => {
    const api = globalThis.Module?.kerbside;
    return typeof api?.speed === 'function' ? api.speed() : null;
  });
}

test('a lesson started and driven by touch', async (t) => {
  const server = await serve();
  t.after(() => server.stop());
  const browser = await launch();
  t.after(() => browser.close());
  const { page, output } = await openGame(
    await browser.newContext(phone),
    `${server.page}?args=${encodeURIComponent('--scenario /scenarios/web/to-menu.ksc')}`,
  );
  await output.waitFor(/^\d+ passed, 0 failed/);
  await waitForPicture(page, 'web-touch-menu', menuShown);

  const fingers = await Fingers.on(page);
  const tap = async (name) => {
    await fingers.tap(await placeOf(page, name));
    // The game reads a touch in the frame after it arrives; let it draw that frame.
    await nextFrames(page, 2);
  };
  for (const name of toLesson) await tap(name);
  // The rule page shows its start button a second after it opens: the start is tapped
  // until the lesson's first view shows (a tap before the button is there does nothing).
  const started = Date.now() + 120000;
  for (;;) {
    await tap(startLesson);
    try {
      await waitForPicture(page, 'web-touch-lesson-start', lessonShown, 5000);
      break;
    } catch (failure) {
      if (Date.now() > started) throw failure;
    }
  }

  for (const name of lessonControls) await tap(name);
  const before = await speedOf(page);
  // Two thumbs: the gas held, the wheel dragged a quarter turn round to the right.
  await fingers.press(0, await placeOf(page, '#Gas1'));
  const wheel = await placeOf(page, '#steeringWheel');
  await fingers.press(1, wheel);
  await fingers.drag(1, { x: wheel.x + 90, y: wheel.y + 90 }, 20);
  // Held until the car passes 5 km/h, or for three seconds where the page cannot say.
  const held = Date.now();
  while (Date.now() - held < (before === null ? 3000 : 60000) && !((await speedOf(page)) >= 5))
    await nextFrames(page, 5);
  const during = await speedOf(page);
  const { file: driving } = await waitForPicture(page, 'web-touch-driving', ['varied']);
  await fingers.lift(1);
  await fingers.lift(0);
  t.diagnostic(`driving: ${driving}; speed ${before} -> ${during} km/h`);
  assert.notEqual(during, null, 'the page reports no car speed (Module.kerbside.speed)');
  assert.ok(during >= 5, `the car is not moving: ${during} km/h after three seconds of gas`);
  assert.deepEqual(output.errors, []);
});

// A player's fingers in the browser: from the menu, a tap on play (and the graphics
// choice the first play asks for), the lessons, lesson 0 and its start button, all by
// touch; then the lesson's first view, the engine and belt tapped on, and the car driven
// for a few seconds with the gas held while a second finger turns the wheel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openAtMenu, waitForPicture, nextFrames, views } from './support/harness.mjs';
import { placeOf, toLesson, startLesson, lessonControls } from './support/places.mjs';
import { Fingers } from './support/touch.mjs';

// The player car's speed in km/h as the page reports it, or null where it cannot.
function speedOf(page) {
  return page.evaluate(() => {
    const api = globalThis.Module?.kerbside;
    return typeof api?.speed === 'function' ? api.speed() : null;
  });
}

test('a lesson started and driven by touch', async (t) => {
  const { page, output } = await openAtMenu(t);
  await waitForPicture(page, 'web-touch-menu', views.menu);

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
      await waitForPicture(page, 'web-touch-lesson-start', views.lessonStart, 5000);
      break;
    } catch (failure) {
      if (Date.now() > started) throw failure;
    }
  }

  for (const name of lessonControls) await tap(name);
  await waitForPicture(page, 'web-touch-verdict', views.verdict);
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
  const { file: driving } = await waitForPicture(page, 'web-touch-driving', views.driving);
  await fingers.lift(1);
  await fingers.lift(0);
  t.diagnostic(`driving: ${driving}; speed ${before} -> ${during} km/h`);
  assert.notEqual(during, null, 'the page reports no car speed (Module.kerbside.speed)');
  assert.ok(during >= 5, `the car is not moving: ${during} km/h after three seconds of gas`);
  assert.deepEqual(output.errors, []);
});

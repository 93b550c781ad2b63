// A player's fingers in the browser: from the menu, a tap on play (and the graphics
// choice the first play asks for), the lessons, lesson 0 and its start button, all by
// touch; then the lesson's first view, the engine and belt tapped on, and the car driven
// for a few seconds with the gas held while a second finger turns the wheel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openAtMenu, waitForPicture, pictureOf, pictureChange, nextFrames, views } from './support/harness.mjs';
import { placeOf, toLesson, startLesson, lessonControls } from './support/places.mjs';
import { Fingers } from './support/touch.mjs';

// The roadside to the car's left from the chase camera (a box of the picture): the
// buildings along the street, still while the car stands.
const movingBox = [0, 0.15, 0.3, 0.6];

// The player car's speed in km/h where the page reports it (Module.kerbside.speed),
// else null.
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
  const { file: standing } = await waitForPicture(page, 'web-touch-verdict', views.verdict);
  // Two thumbs: the gas held, the wheel dragged a little round to the right (a quarter
  // turn takes the car off the straight road onto the grass within the few seconds held).
  await fingers.press(0, await placeOf(page, '#Gas1'));
  const wheel = await placeOf(page, '#steeringWheel');
  await fingers.press(1, wheel);
  await fingers.drag(1, { x: wheel.x + 20, y: wheel.y + 12 }, 10);
  // Held until the car is seen to move: the buildings along the street pass by on the
  // left (standing, that box does not change at all; driving off, most of it does), and
  // where the page reports the speed, until it passes 5 km/h as well.
  const deadline = Date.now() + 120000;
  let moved = 0, speed = null, driving;
  for (;;) {
    ({ file: driving } = await pictureOf(page, 'web-touch-driving', views.driving));
    moved = await pictureChange(page, standing, driving, movingBox);
    speed = await speedOf(page);
    if ((moved >= 0.2 && (speed === null || speed >= 5)) || Date.now() > deadline) break;
    await nextFrames(page, 5);
  }
  await fingers.lift(1);
  await fingers.lift(0);
  t.diagnostic(`driving: ${driving}; ${(moved * 100).toFixed(0)}% of the roadside changed; speed ${speed} km/h`);
  assert.ok(moved >= 0.2, `the view did not move: ${(moved * 100).toFixed(1)}% of the roadside changed (${standing} -> ${driving})`);
  if (speed !== null) assert.ok(speed >= 5, `the page reports ${speed} km/h`);
  assert.deepEqual(output.errors, []);
});

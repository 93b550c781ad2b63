// The places the touch test puts its fingers (support/places.mjs), tapped in the desktop
// program at 1280 x 720 in the same order: each must press, or hold, the widget the
// table names. Keeps the table true to content/'s layout without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { repo, temporaryFolder } from './support/server.mjs';
import { places, toLesson, startLesson, lessonControls } from './support/places.mjs';

const program = process.env.KERBSIDE_PROGRAM ?? path.join(repo, 'build/ci/kerbside');
const scenes = process.env.KERBSIDE_SCENES ?? path.join(repo, 'build/ci/scenes');

test('each place of the touch test presses its widget in the game', (t) => {
  const scratch = temporaryFolder('places');
  t.after(() => scratch.remove());
  const tap = (name) => `pointer tap ${places[name].at.join(' ')}`;
  const script = [
    `include ${path.join(repo, 'tests/scenarios/web/to-menu.ksc')}`,
    ...toLesson.map(tap),
    // The rule page's start button shows a second after the page opens.
    'seconds 1.2',
    tap(startLesson),
    'frames 1',
    'expect scene 1',
    'seconds 2.2',
    ...lessonControls.map(tap),
    `pointer down 0 ${places['#Gas1'].at.join(' ')}`,
    `pointer down 1 ${places['#steeringWheel'].at.join(' ')}`,
    'seconds 1',
    'expect speed >= 1',
  ];
  const file = path.join(scratch.folder, 'places.ksc');
  writeFileSync(file, `${script.join('\n')}\n`);
  let out;
  try {
    out = execFileSync(program, ['--headless', '--scenario', file, '--scenes', scenes,
                                 '--data-dir', path.join(scratch.folder, 'data'), '--fresh'],
                       { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  } catch (failure) {
    assert.fail(`the desktop run failed:\n${failure.stdout ?? ''}${failure.stderr ?? failure.message}`);
  }
  const steps = out.split('\n').filter((l) => /pointer (tap|down) /.test(l));
  const expected = [...toLesson, startLesson, ...lessonControls, '#Gas1', '#steeringWheel'];
  assert.equal(steps.length, expected.length, out);
  expected.forEach((name, i) => {
    const { presses, holds } = places[name];
    const want = presses ? `pressing ${presses}` : `holding ${holds}`;
    assert.ok(steps[i].includes(want), `${name} at ${places[name].at}: wanted ${want}, the game says: ${steps[i].trim()}`);
  });
});

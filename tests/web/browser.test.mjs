// The harness in this Chromium, on a small page of its own (no game needed): the page
// gets WebGL 2 on software, serve-web's headers make it cross-origin isolated (and
// --no-isolation does not), and fingers go down, move and lift one at a time as a
// player's two thumbs do.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { launch, serve, temporaryFolder, phone, Console, visit } from './support/harness.mjs';
import { Fingers } from './support/touch.mjs';

const site = temporaryFolder('harness-page');
let browser;

// A canvas that logs each touch event with the fingers then down.
const page = `<!doctype html><meta charset="utf-8"><canvas width="1280" height="720" style="display:block"></canvas>
<script>
const canvas = document.querySelector('canvas');
const gl = canvas.getContext('webgl2');
const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
console.log('webgl2 ' + (gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none'));
for (const type of ['touchstart', 'touchmove', 'touchend'])
  canvas.addEventListener(type, (e) => console.log(type + ' ' + [...e.touches].map((t) => t.identifier).join(',')));
</script>`;

before(async () => {
  writeFileSync(path.join(site.folder, 'kerbside.html'), page);
  browser = await launch();
});

after(async () => {
  await browser.close();
  site.remove();
});

async function open(t, isolation = true) {
  const server = await serve({ dir: site.folder, isolation });
  t.after(() => server.stop());
  const context = await browser.newContext(phone);
  t.after(() => context.close());
  const tab = await context.newPage();
  const output = new Console(tab);
  await visit(tab, server.page);
  await output.waitFor(/^webgl2 /);
  return { tab, output };
}

test('WebGL 2 on software, isolated through serve-web and not without it', async (t) => {
  for (const isolation of [true, false]) {
    const { tab, output } = await open(t, isolation);
    assert.match(await output.waitFor(/^webgl2 /), /SwiftShader/);
    assert.equal(await tab.evaluate(() => crossOriginIsolated), isolation);
    // What the threaded build's workers share memory through.
    assert.equal(await tab.evaluate(() => typeof SharedArrayBuffer === 'function'), isolation);
    assert.deepEqual(output.errors, []);
  }
});

test('two fingers: one held while the other moves and lifts', async (t) => {
  const { tab, output } = await open(t);
  const fingers = await Fingers.on(tab);
  await fingers.press(0, { x: 1178, y: 576 });
  await fingers.press(1, { x: 179, y: 472 });
  await fingers.drag(1, { x: 269, y: 562 }, 3);
  await fingers.lift(1);
  await fingers.move(0, { x: 1180, y: 578 });
  await fingers.tap({ x: 640, y: 295 });
  await fingers.lift(0);
  await tab.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  const touches = output.lines.map((l) => l.line).filter((l) => l.startsWith('touch'));
  assert.deepEqual(touches, [
    'touchstart 0', 'touchstart 0,1',
    'touchmove 0,1', 'touchmove 0,1', 'touchmove 0,1',
    'touchend 0',          // the wheel's finger lifted, the gas still held
    'touchmove 0',
    'touchstart 0,99', 'touchend 0', // a tap while the gas is held
    'touchend ',
  ]);
});

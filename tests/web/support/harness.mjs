// What every browser test shares: Debian's Chromium started headless on software WebGL,
// the page served by scripts/serve-web on a port of its own, and the page's console
// collected so that a test can wait for a line the game prints.
//
// Set by CTest (tests/web/CMakeLists.txt), or by hand:
//   KERBSIDE_WEB_DIR       the built page's folder (default build/web)
//   KERBSIDE_NODE_MODULES  the folder whose node_modules holds playwright-core (default
//                          this folder, after `npm ci` here)
//   CHROMIUM               the browser (default: `chromium` on the PATH)
//   KERBSIDE_PICTURES      where pictures are written (default KERBSIDE_WEB_DIR/pictures)

import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { repo, webDir, serve } from './server.mjs';

export { repo, webDir, serve, temporaryFolder } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const picturesDir = path.resolve(process.env.KERBSIDE_PICTURES ?? path.join(webDir, 'pictures'));

const modules = path.resolve(process.env.KERBSIDE_NODE_MODULES ?? path.join(here, '..'));
export const { chromium } = createRequire(path.join(modules, 'package.json'))('playwright-core');

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on the PATH: install it (scripts/install-deps) or set CHROMIUM');
  }
}

// Nothing that reaches out of the machine, and WebGL 2 on SwiftShader through ANGLE:
// without a GPU this is what gives this Chromium a WebGL 2 context.
export const chromiumArgs = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--use-gl=angle',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

// The phone the game is made for, in landscape at the size the pictures are checked at.
export const phone = { viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: false };

export function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
}

// A browser whose profile (and so the page's saved state) lives in userDataDir.
export function launchProfile(userDataDir) {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArgs,
    ...phone,
  });
}

// Messages the page may print as errors and still be right, each with its reason.
export const allowedErrors = [
  // The page asks for /favicon.ico, which the build has no reason to ship.
  // (The browser's message names no address; the address is the message's location.)
  { pattern: /^Failed to load resource: .*404.* at \S*\/favicon\.ico$/, why: 'no icon is built' },
  // The seat belt's button logs "an ix N" at error level on every press, on the desktop
  // too: the game's rules for the belt ask for that line.
  { pattern: /^\[Error\] an ix \d+ at /, why: 'the seat belt logs its press as an error by its rules' },
];

// Everything the page prints, kept in order, with a way to wait for a line to come.
export class Console {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'error') {
        const said = `${text} at ${message.location()?.url ?? '?'}`;
        if (!allowedErrors.some((a) => a.pattern.test(said))) this.errors.push(`console error: ${said}`);
      }
      // The game's output arrives as one message per line, but a message may hold several.
      for (const line of text.split('\n')) this.add(line);
    });
    page.on('pageerror', (error) => this.fail(`page error: ${error.message}`));
    page.on('crash', () => this.fail('the page crashed'));
  }

  // An uncaught error (a WebAssembly abort is one) ends every wait at once: what a test
  // waits for will not come, and the error says why.
  fail(error) {
    this.errors.push(error);
    const waiting = this.waiters;
    this.waiters = [];
    for (const w of waiting) w.stop(new Error(`${error}\nthe page's last lines:\n${this.tail()}`));
  }

  tail() {
    return this.lines.slice(-30).map((l) => l.line).join('\n');
  }

  add(line) {
    this.lines.push({ line, at: performance.now() });
    this.waiters = this.waiters.filter((w) => !w.test(line));
  }

  // The first line (already printed or still to come) that matches pattern. Fails after
  // timeoutMs with the page's output, so a test that never sees its line says why.
  waitFor(pattern, timeoutMs = 120000) {
    const seen = this.lines.find((l) => pattern.test(l.line));
    if (seen) return Promise.resolve(seen.line);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`the page never printed ${pattern} in ${timeoutMs} ms; its last lines:\n${this.tail()}\n${this.errors.join('\n')}`));
      }, timeoutMs);
      const waiter = {
        test: (line) => {
          if (!pattern.test(line)) return false;
          clearTimeout(timer);
          resolve(line);
          return true;
        },
        stop: (error) => {
          clearTimeout(timer);
          reject(error);
        },
      };
      this.waiters.push(waiter);
    });
  }

  text() {
    return this.lines.map((l) => l.line).join('\n');
  }
}

// The line the game prints once its first frame is drawn, as on the desktop.
export const firstFrame = /^kerbside: first frame (\d+) ms after launch/;

// Navigates to url, done once the document has arrived: what the tests wait for comes
// later, on the console, and a busy machine may take longer than playwright's 30 s to
// fetch and compile the page's WebAssembly before its load event.
export function visit(page, url) {
  return page.goto(url, { waitUntil: 'commit', timeout: 120000 });
}

// Opens the page in a new tab of context and waits for its first frame.
export async function openGame(context, url) {
  const page = await context.newPage();
  const output = new Console(page);
  await visit(page, url);
  await output.waitFor(firstFrame);
  return { page, output };
}

// Which of the two builds the page loaded, from the scripts it fetched.
export function loadedBuild(page) {
  return page.evaluate(() => {
    const scripts = performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname);
    if (scripts.some((p) => p.endsWith('/kerbside-mt.js'))) return 'threaded';
    if (scripts.some((p) => p.endsWith('/kerbside.js'))) return 'single-threaded';
    return 'none';
  });
}

// The canvas as a PNG under picturesDir, checked by the render tests' own picture_check
// (KERBSIDE_PICTURE_CHECK): the same checks, so a browser picture is judged as a desktop
// one is. Returns the file and what the checker printed.
export async function pictureOf(page, name, checks) {
  mkdirSync(picturesDir, { recursive: true });
  const file = path.join(picturesDir, `${name}.png`);
  await page.locator('canvas').first().screenshot({ path: file });
  const checker = process.env.KERBSIDE_PICTURE_CHECK ?? path.join(repo, 'build/ci/tests/render/picture_check');
  try {
    return { file, report: execFileSync(checker, [file, ...checks.map(String)], { encoding: 'utf8' }) };
  } catch (failure) {
    throw new Error(`${file} does not look right:\n${failure.stdout ?? ''}${failure.stderr ?? failure.message}`);
  }
}


// Resolves once the page has drawn n more animation frames.
export function nextFrames(page, n) {
  return page.evaluate(
    (count) =>
      new Promise((resolve) => {
        let left = count;
        const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    n,
  );
}

// Pictures the canvas after each few frames the page draws until the checks hold: for
// what a player waits to see (a window opening, a lesson's first view). Fails with the
// last picture's report once timeoutMs has passed.
export async function waitForPicture(page, name, checks, timeoutMs = 120000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      return await pictureOf(page, name, checks);
    } catch (failure) {
      if (Date.now() > deadline) throw failure;
    }
    await nextFrames(page, 5);
  }
}

// The desktop's checks of the views the tests wait for (tests/render/CMakeLists.txt:
// the menu picture and the walk-through's, which goes the same way by taps): the play
// button's orange over the garage; the sky above the fields from the chase camera; the
// seat belt's verdict panel; the road's grey under the car driving off.
export const views = {
  menu: ['varied', 'colour', 0.4, 0.35, 0.6, 0.48, 231, 111, 81, 30, 0.9],
  lessonStart: ['varied', 'count', 0.5, 0.2, 1.0, 0.3, 80, 130, 190, 220, 230, 255, 20000],
  verdict: ['varied', 'colour', 0.32, 0.19, 0.68, 0.27, 42, 157, 143, 45, 0.85],
  driving: ['varied', 'count', 0.26, 0.62, 0.34, 0.85, 35, 35, 40, 110, 110, 120, 3000],
};

// A served page in a fresh browser, taken through a first launch to the menu by the
// page's own runner (tests/scenarios/web/to-menu.ksc); the server and the browser are
// stopped when test t ends.
export async function openAtMenu(t) {
  const server = await serve();
  t.after(() => server.stop());
  const browser = await launch();
  t.after(() => browser.close());
  const args = encodeURIComponent('--scenario /scenarios/web/to-menu.ksc');
  const game = await openGame(await browser.newContext(phone), `${server.page}?args=${args}`);
  await game.output.waitFor(/^\d+ passed, 0 failed/);
  return game;
}

// The fraction of a box's pixels (fractions of the picture, as picture_check takes them)
// that differ by more than tolerance in some channel between two PNG pictures of the
// same size: how much of the view moved. Decoded by the browser of page.
export function pictureChange(page, before, after, [x0, y0, x1, y1], tolerance = 40) {
  const encode = (file) => readFileSync(file).toString('base64');
  return page.evaluate(
    async ({ a, b, box, tolerance }) => {
      const pixels = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height) return NaN;
      const [left, top] = [Math.round(box[0] * p.width), Math.round(box[1] * p.height)];
      const [right, bottom] = [Math.round(box[2] * p.width), Math.round(box[3] * p.height)];
      let changed = 0;
      for (let y = top; y < bottom; ++y)
        for (let x = left; x < right; ++x) {
          const i = (y * p.width + x) * 4;
          if ([0, 1, 2].some((c) => Math.abs(p.data[i + c] - q.data[i + c]) > tolerance)) ++changed;
        }
      return changed / Math.max(1, (right - left) * (bottom - top));
    },
    { a: encode(before), b: encode(after), box: [x0, y0, x1, y1], tolerance },
  );
}

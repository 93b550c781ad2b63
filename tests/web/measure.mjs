// The browser build's measurements, run by hand (bench/web-measure): what a player
// downloads, how long the page takes to its first menu frame, and the busiest lesson's
// frame rate and game time in software WebGL beside the native program's. Prints the
// figures with their goals; it asserts nothing (docs/performance.md keeps the results).
//
//   node tests/web/measure.mjs [--runs N] [--seconds S] [--native PROGRAM] [--drive NAME]
// (--drive: the bench/scenarios script driven for the frame rate, busiest-lesson by default)
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { loadavg } from 'node:os';
import path from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { parseArgs } from 'node:util';
import { launch, serve, phone, repo, webDir, firstFrame, temporaryFolder, Console, visit } from './support/harness.mjs';

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '3' },
    seconds: { type: 'string', default: '10' },
    drive: { type: 'string', default: 'busiest-lesson' },
    native: { type: 'string' },
  },
});
const runs = Number(options.runs);
const seconds = Number(options.seconds);
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};

// What each build makes the browser fetch, compressed as a host would send it: gzip
// (serve-web's own, level 9) and brotli at its best.
function sizes() {
  const page = ['kerbside.html', 'kerbside-page.js', 'kerbside-data.js', 'kerbside.data'];
  const builds = {
    'single-threaded': [...page, 'kerbside.js', 'kerbside.wasm'],
    threaded: [...page, 'kerbside-mt.js', 'kerbside-mt.wasm', 'kerbside-mt.worker.js'],
  };
  console.log('## Download size (goal under 15 MB as sent)\n');
  console.log('| file | raw | gzip | brotli |\n|---|---|---|---|');
  const measured = new Map();
  for (const file of new Set(Object.values(builds).flat())) {
    const where = path.join(webDir, file);
    if (!existsSync(where)) continue;
    const bytes = readFileSync(where);
    const row = {
      raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length,
    };
    measured.set(file, row);
    console.log(`| ${file} | ${mb(row.raw)} | ${mb(row.gzip)} | ${mb(row.brotli)} |`);
  }
  for (const [build, files] of Object.entries(builds)) {
    const missing = files.filter((f) => !measured.has(f));
    if (missing.length) {
      console.log(`| **${build}** | missing ${missing.join(', ')} | | |`);
      continue;
    }
    const total = (key) => files.reduce((sum, f) => sum + measured.get(f)[key], 0);
    console.log(`| **${build}** | ${mb(total('raw'))} | ${mb(total('gzip'))} | ${mb(total('brotli'))} |`);
  }
  console.log();
}

// Navigation to the first frame, both as the game prints it and as the page's clock has
// the line arrive (performance.now() counts from the navigation's start).
async function startUp(browser, server) {
  console.log(`## Navigation to the first menu frame (goal under 3 s), ${runs} runs each\n`);
  console.log('| build | the game\'s "first frame N ms" | navigation start to that line | fetched by then (bodies as sent) |\n|---|---|---|---|');
  for (const isolation of [true, false]) {
    const url = isolation ? server.isolated : server.plain;
    const printed = [], arrived = [], fetched = [];
    let failed = null;
    for (let i = 0; i < runs && !failed; ++i) {
      const context = await browser.newContext(phone);
      await context.addInitScript(() => {
        const log = console.log;
        console.log = (...args) => {
          if (globalThis.__firstFrameAt === undefined && /^kerbside: first frame/.test(String(args[0])))
            globalThis.__firstFrameAt = performance.now();
          log(...args);
        };
      });
      const page = await context.newPage();
      const output = new Console(page);
      await visit(page, url);
      let line;
      try {
        line = await output.waitFor(firstFrame);
      } catch (error) {
        failed = error.message.split('\n')[0];
        await context.close();
        break;
      }
      printed.push(Number(line.match(firstFrame)[1]));
      arrived.push(await page.evaluate(() => globalThis.__firstFrameAt ?? NaN));
      // The page itself and everything it fetched, as the browser received them.
      fetched.push(await page.evaluate(() =>
        [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
          .reduce((sum, e) => sum + e.encodedBodySize, 0)));
      await context.close();
    }
    if (failed) {
      console.log(`| ${isolation ? 'threaded' : 'single-threaded'} | no first frame: ${failed} | | |`);
      continue;
    }
    const fmt = (v) => v.map((x) => Math.round(x)).join(', ');
    console.log(`| ${isolation ? 'threaded' : 'single-threaded'} | ${fmt(printed)} ms | ${fmt(arrived)} ms | ${mb(median(fetched))} |`);
  }
  console.log();
}

// A frame log's game_ms column past the first 60 frames.
function gameMs(csv) {
  const [header, ...rows] = csv.trim().split('\n');
  const column = header.split(',').indexOf('game_ms');
  return rows.slice(60).map((r) => Number(r.split(',')[column]));
}

// The busiest lesson driven off (bench/scenarios/busiest-lesson.ksc), then the frames the
// page draws in the next S seconds counted with requestAnimationFrame.
async function busiest(browser, server) {
  console.log(`## The busiest lesson at 1280 x 720, software WebGL (goal 30 fps; game time within 1.5x native)\n`);
  const rows = [];
  for (const isolation of [true, false]) {
    const args = `--scenario /scenarios/bench/${options.drive}.ksc --frame-log /tmp/web-frames.csv`;
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const output = new Console(page);
    await visit(page, `${isolation ? server.isolated : server.plain}?args=${encodeURIComponent(args)}`);
    try {
      await output.waitFor(/^\d+ passed, \d+ failed/, 300000);
    } catch (error) {
      rows.push({ build: isolation ? 'threaded' : 'single-threaded', failed: error.message.split('\n')[0] });
      await context.close();
      continue;
    }
    const intervals = await page.evaluate(
      (s) =>
        new Promise((resolve) => {
          const times = [];
          const step = (t) => {
            times.push(t);
            if (t - times[0] < s * 1000) requestAnimationFrame(step);
            else resolve(times.slice(1).map((x, i) => x - times[i]));
          };
          requestAnimationFrame(step);
        }),
      seconds,
    );
    // The page's own frame log, where its file system can be read.
    const csv = await page.evaluate(() => {
      try {
        return new TextDecoder().decode(globalThis.Module.FS.readFile('/tmp/web-frames.csv'));
      } catch {
        return null;
      }
    });
    const frame = median(intervals);
    rows.push({ build: isolation ? 'threaded' : 'single-threaded', frame, frames: intervals.length, game: csv ? median(gameMs(csv)) : null });
    await context.close();
  }
  const native = nativeGameMs();
  console.log('| build | median frame | fps | frames | median game_ms | native game_ms | ratio |\n|---|---|---|---|---|---|---|');
  for (const r of rows) {
    if (r.failed) {
      console.log(`| ${r.build} | not measured: ${r.failed} | | | | | |`);
      continue;
    }
    const ratio = r.game !== null && native ? `${(r.game / native.game).toFixed(2)}x` : 'n/a';
    console.log(`| ${r.build} | ${r.frame.toFixed(1)} ms | ${(1000 / r.frame).toFixed(1)} | ${r.frames} | ${r.game === null ? 'not readable (Module.FS)' : r.game.toFixed(2)} | ${native ? native.game.toFixed(2) : 'n/a'} | ${ratio} |`);
  }
  if (native) console.log(`\nnative: ${native.program}`);
  console.log();
}

// The same drive in the native program, windowed on SDL's offscreen driver.
function nativeGameMs() {
  const release = path.join(repo, 'build/release/kerbside');
  const program = options.native ?? (existsSync(release) ? release : path.join(repo, 'build/ci/kerbside'));
  if (!existsSync(program)) return null;
  const scratch = temporaryFolder('native');
  try {
    const log = path.join(scratch.folder, 'frames.csv');
    execFileSync(program, ['--scenario', path.join(repo, `bench/scenarios/${options.drive}.ksc`), '--frame-log', log,
                           '--quit-after', String(seconds + 5), '--data-dir', path.join(scratch.folder, 'data'), '--fresh'],
                 { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', ASAN_OPTIONS: 'detect_leaks=0', DISPLAY: '' }, stdio: 'ignore' });
    return { program, game: median(gameMs(readFileSync(log, 'utf8'))) };
  } catch (failure) {
    console.log(`native run failed: ${failure.message}`);
    return null;
  } finally {
    scratch.remove();
  }
}

if (!existsSync(path.join(webDir, 'kerbside.html'))) {
  console.error(`web-measure: no page at ${webDir}/kerbside.html: build it first (or set KERBSIDE_WEB_DIR)`);
  process.exit(1);
}
const [l1, l5, l15] = loadavg();
console.log(`# The browser build measured: ${webDir}, ${new Date().toISOString()}, load ${l1.toFixed(1)} ${l5.toFixed(1)} ${l15.toFixed(1)}\n`);
sizes();
const isolated = await serve();
const plain = await serve({ isolation: false });
const browser = await launch();
console.log(`Chromium ${browser.version()}\n`);
try {
  const server = { isolated: isolated.page, plain: plain.page };
  await startUp(browser, server);
  await busiest(browser, server);
} finally {
  await browser.close();
  await isolated.stop();
  await plain.stop();
}

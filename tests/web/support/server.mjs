// The page's server for the tests, and their scratch folders: scripts/serve-web started
// on a free port, stopped when a test is done. Needs no browser, so the server's own
// test runs wherever node and Python are.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const webDir = path.resolve(process.env.KERBSIDE_WEB_DIR ?? path.join(repo, 'build/web'));

export function temporaryFolder(name) {
  const folder = mkdtempSync(path.join(tmpdir(), `kerbside-${name}-`));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// scripts/serve-web on a free port; resolves once it prints where it listens.
export function serve({ dir = webDir, isolation = true } = {}) {
  const args = [path.join(repo, 'scripts/serve-web'), '--port', '0', '--dir', dir];
  if (!isolation) args.push('--no-isolation');
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => (errors += d));
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const found = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) {
        const origin = `http://127.0.0.1:${found[1]}`;
        resolve({
          origin,
          page: `${origin}/kerbside.html`,
          log: () => errors,
          stop: () =>
            new Promise((done) => {
              if (child.exitCode !== null) return done();
              child.once('exit', done);
              child.kill('SIGTERM');
            }),
        });
      }
    });
    child.once('exit', (code) => reject(new Error(`serve-web exited (${code}) before listening: ${errors}`)));
  });
}

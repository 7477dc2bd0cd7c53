// Shared by the browser tests: Debian's chromium through playwright-core, the page served from
// 127.0.0.1, the desktop game run for comparison, and the stages' solution scripts.
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { startServer } from '../../web/serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.WEXOLO_WEB_DIR || join(root, 'build/web');
export const desktopGame = process.env.WEXOLO_DESKTOP || join(root, 'build/desktop/wexolo');
const run = promisify(execFile);

// WebGL through SwiftShader, the software GL Chromium carries; nothing that reaches the network.
const CHROMIUM_FLAGS = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--autoplay-policy=no-user-gesture-required',
];

// The chromium on PATH (Debian's), or the one WEXOLO_CHROMIUM names.
function chromiumPath() {
  if (process.env.WEXOLO_CHROMIUM) return process.env.WEXOLO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    if (existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

export function launchBrowser(extraFlags = []) {
  return chromium.launch({ executablePath: chromiumPath(), args: [...CHROMIUM_FLAGS, ...extraFlags] });
}

// A folder with the built page and `files` ({name: text}) beside it, served on 127.0.0.1.
export async function servePage(files = {}) {
  const dir = await mkdtemp(join(tmpdir(), 'wexolo-page-'));
  for (const name of await readdir(pageDir)) await symlink(join(pageDir, name), join(dir, name));
  for (const [name, text] of Object.entries(files)) await writeFile(join(dir, name), text);
  const server = await startServer(dir);
  return {
    url: server.url,
    async close() {
      await server.close();
      await rm(dir, { recursive: true, force: true });
    },
  };
}

// Opens the page with `query` and keeps every console line; waitFor(line) resolves when that line
// has been printed (or at once when it already was).
export async function openPage(context, url, query = '') {
  const page = await context.newPage();
  const lines = [];
  const waiting = [];
  page.on('console', (message) => {
    lines.push(message.text());
    for (const w of waiting.splice(0)) {
      if (!w.test(message.text())) waiting.push(w);
    }
  });
  page.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  await page.goto(url + query);
  const waitFor = (wanted, timeoutMs = 60000) => new Promise((resolveWait, reject) => {
    const matches = (text) => (typeof wanted === 'string' ? text === wanted : wanted.test(text));
    if (lines.some(matches)) return resolveWait();
    const timer = setTimeout(() => reject(new Error(`no console line ${wanted} in:\n${lines.join('\n')}`)), timeoutMs);
    waiting.push({ test: (text) => (matches(text) ? (clearTimeout(timer), resolveWait(), true) : false) });
  });
  return { page, lines, waitFor, hostCalls: () => lines.filter((line) => line.startsWith('host: ')) };
}

// The desktop game's standard output lines for `args`, headless and mute, in a scratch data folder.
export async function runDesktop(args, files = {}) {
  const dir = await mkdtemp(join(tmpdir(), 'wexolo-desktop-'));
  try {
    for (const [name, text] of Object.entries(files)) await writeFile(join(dir, name), text);
    const { stdout } = await run(desktopGame, ['--headless', '--mute', '--data-dir', join(dir, 'data'), ...args],
      { cwd: dir, maxBuffer: 1 << 24, env: { ...process.env, MESA_SHADER_CACHE_DISABLE: 'true' } });
    return { lines: stdout.split('\n').filter(Boolean), dir, cleanup: () => rm(dir, { recursive: true, force: true }) };
  } catch (error) {
    await rm(dir, { recursive: true, force: true });
    throw error;
  }
}

export const hostCallsOf = (lines) => lines.filter((line) => line.startsWith('host: '));

// The touch that clears stage N, from its map's "solution" property (window units).
export async function stageSolution(stage) {
  const map = await readFile(join(root, `Resources/data/stage_${String(stage).padStart(2, '0')}.tmx`), 'utf8');
  const found = /<property name="solution" value="([^"]*)"/.exec(map);
  if (!found) throw new Error(`stage ${stage} has no "solution" property`);
  return found[1].split(',').map(Number);
}

// Started with its help picture: a touch closes the help and starts play, then the solution's.
export async function solutionScript(stage) {
  const [x, y] = await stageSolution(stage);
  return ['20 down 160 300', '22 up 160 300', `60 down ${x} ${y}`, `62 up ${x} ${y}`].join('\n') + '\n';
}

// How many pixels of two PNG files differ by more than `fuzz` (ImageMagick's compare).
export async function differingPixels(a, b, fuzz = '6%') {
  try {
    await run('compare', ['-metric', 'AE', '-fuzz', fuzz, a, b, 'null:']);
    return 0;
  } catch (error) {
    const count = Number(String(error.stderr).trim().split(/\s/)[0]);
    if (Number.isNaN(count)) throw new Error(`compare failed: ${error.stderr}`);
    return count;
  }
}

// One browser and one served page for a test file, made before its tests and closed after them;
// `files` (name to text) are served beside the page, made when the tests start and kept in `files`.
export function sharedBrowserAndSite(files = async () => ({})) {
  const shared = {};
  before(async () => {
    shared.files = await files();
    shared.site = await servePage(shared.files);
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

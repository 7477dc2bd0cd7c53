// The web version's goals, measured in Debian's headless chromium on this machine (docs/performance.md):
//   start      navigation to the first drawn title frame, cold cache (median of the runs)
//   bytes      bytes sent (compressed) before the first frame
//   play       frames per second and main-thread work per frame in stage play after a blast
// Run by `bash scripts/bench-web` after `bash scripts/build-web`.
import { launchBrowser, servePage, stageSolution } from '../../tests/web/harness.mjs';

const RUNS = Number(process.env.WEXOLO_BENCH_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const [x, y] = await stageSolution(11);
const site = await servePage({ 'play.txt': `20 down 160 300\n22 up 160 300\n60 down ${x} ${y}\n62 up ${x} ${y}\n` });
const browser = await launchBrowser();
try {
  const starts = [], bytes = [];
  for (let run = 0; run < RUNS; ++run) {
    const context = await browser.newContext({ viewport: { width: 360, height: 780 }, deviceScaleFactor: 3 });
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => performance.getEntriesByName('wexolo-first-frame').length > 0, null, { timeout: 30000 });
    const measured = await page.evaluate(() => {
      const first = performance.getEntriesByName('wexolo-first-frame')[0].startTime;
      const resources = performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first);
      const navigation = performance.getEntriesByType('navigation')[0];
      const sent = resources.reduce((sum, r) => sum + r.transferSize, navigation.transferSize);
      return { first, sent };
    });
    starts.push(measured.first);
    bytes.push(measured.sent);
    await context.close();
  }

  // Stage 11 at a phone's frame, at 60 a second: the bomb goes off near frame 175; game frames 200 to
  // 500 are the balls rolling after the blast. The page's loop runs game frames by the clock, so an
  // animation frame may run none (a display faster than 60 a second) or several (one that came late):
  // frames a second and the work of a game frame count the game's frames, and each animation frame's
  // main-thread time is its callbacks'.
  const context = await browser.newContext({ viewport: { width: 360, height: 780 }, deviceScaleFactor: 3 });
  await context.addInitScript(() => {
    window.wexoloFrames = [];
    window.wexoloGameFrames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      window.wexoloFrames.push([start, performance.now() - start, window.wexoloGameFrames]);
    });
  });
  const page = await context.newPage();
  await page.goto(site.url + '?stage=11&script=play.txt&frames=520');
  await page.waitForFunction(() => window.wexoloGameFrames >= 520, null, { timeout: 60000 });
  const play = await page.evaluate(() => {
    const all = window.wexoloFrames;
    const first = all.findIndex((f) => f[2] >= 200);
    const last = all.findIndex((f) => f[2] >= 500);
    const worked = [];
    for (let i = first + 1; i <= last; ++i) {
      if (all[i][2] > all[i - 1][2])
        worked.push(all[i]);
    }
    const gameFrames = all[last][2] - all[first][2];
    const seconds = (all[last][0] - all[first][0]) / 1000;
    const work = worked.map((f) => f[1]).sort((a, b) => a - b);
    return {
      fps: gameFrames / seconds,
      mean: work.reduce((a, b) => a + b, 0) / gameFrames,
      p95: work[Math.floor(work.length * 0.95)],
    };
  });
  await context.close();

  console.log(`start: navigation to the first title frame, cold cache: median ${median(starts).toFixed(0)} ms ` +
    `(runs: ${starts.map((t) => t.toFixed(0)).join(', ')}; goal <= 300 ms)`);
  console.log(`bytes: sent before the first frame, compressed: ${(median(bytes) / 1e6).toFixed(2)} MB (goal <= 3 MB)`);
  console.log(`play: stage 11 after the blast: ${play.fps.toFixed(1)} frames a second (goal 60), main-thread ` +
    `work ${play.mean.toFixed(2)} ms a game frame on average, ${play.p95.toFixed(2)} ms at the 95th percentile of the animation frames that ran one (goal <= 2 ms)`);
} finally {
  await browser.close();
  await site.close();
}

// Every stage's solution, played into the page as a script in fast mode, clears the stage with the
// same host calls, in the same order, as the desktop game makes for the same script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hostCallsOf, openPage, runDesktop, sharedBrowserAndSite, solutionScript } from './harness.mjs';

const STAGES = Array.from({ length: 50 }, (_, i) => i + 1);
const FRAMES = 1000;  // the slowest solution's result screen comes by frame 900
const SIZE = { width: 225, height: 400 };  // the desktop's 450x800 shape, a quarter of its pixels to draw

const scripts = {};
const shared = sharedBrowserAndSite(async () => {
  for (const stage of STAGES) scripts[`stage${stage}.txt`] = await solutionScript(stage);
  return scripts;
});

test('every solution clears its stage in the page with the desktop\'s host calls', async (t) => {
  for (const stage of STAGES) {
    await t.test(`stage ${stage}`, async () => {
      const name = `stage${stage}.txt`;
      const desktop = runDesktop(['--stage', String(stage), '--trace-host', '--size', `${SIZE.width}x${SIZE.height}`,
        '--frames', String(FRAMES), '--script', name], { [name]: scripts[name] });
      const context = await shared.browser.newContext({ viewport: SIZE });
      try {
        const run = await openPage(context, shared.site.url, `?stage=${stage}&script=${name}&fast&trace=host&frames=${FRAMES}`);
        await run.waitFor('wexolo: done');
        const expected = await desktop;
        await expected.cleanup();
        const wanted = hostCallsOf(expected.lines);
        assert.ok(wanted.includes(`host: rankingReportScore(${stage}, 1)`), `the desktop did not clear stage ${stage}`);
        assert.deepEqual(run.hostCalls(), wanted);
      } finally {
        await context.close();
      }
    });
  }
});

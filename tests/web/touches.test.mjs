// Real touches and clicks on the page lead where the same points lead on the desktop: START to stage
// select, stage 1 to its game scene, at a phone's frame and in a desktop browser window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { hostCallsOf, openPage, runDesktop, sharedBrowserAndSite } from './harness.mjs';

const CASES = [
  { label: 'phone, touch', context: { viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
  { label: 'desktop window, mouse', context: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 } },
];

// Window units of the buttons for a window `height` units tall (320 wide): the title's start button
// and stage select's first stage, from the screens' layouts.
const start = (height) => [84, height * 0.3];
const stageOne = (height) => [36, height * 0.5 + 111.5];

const shared = sharedBrowserAndSite();

// The calls up to and including the game scene's report.
const untilGame = (calls) => calls.slice(0, calls.indexOf('host: onSceneEnter(0)') + 1);

for (const c of CASES) {
  test(`START and stage 1 lead where they lead on the desktop (${c.label})`, async () => {
    const context = await shared.browser.newContext(c.context);
    try {
      const run = await openPage(context, shared.site.url, '?trace=host');
      await run.waitFor('host: onSceneEnter(1)');
      const box = await run.page.locator('#canvas').boundingBox();
      const scale = box.width / 320;
      const height = box.height / scale;
      const toPage = ([x, y]) => [box.x + x * scale, box.y + box.height - y * scale];
      const press = async (point) => {
        const [x, y] = toPage(point);
        if (c.context.hasTouch) await run.page.touchscreen.tap(x, y);
        else await run.page.mouse.click(x, y);
      };
      // A screen takes touches once its fade is over, which a slow software GL stretches in wall time:
      // a press that found the fade still running is pressed again.
      const pressUntil = async (point, line) => {
        for (let attempt = 0; attempt < 8; ++attempt) {
          await run.page.waitForTimeout(700);
          await press(point);
          try {
            return await run.waitFor(line, 1500);
          } catch {
            // not yet
          }
        }
        assert.fail(`no '${line}' after pressing ${point}:\n${run.lines.join('\n')}`);
      };
      await pressUntil(start(height), 'host: onSceneEnter(5)');
      await pressUntil(stageOne(height), 'host: onSceneEnter(0)');

      const script = [start(height), stageOne(height)].map(([x, y], i) =>
        `${30 + 100 * i} down ${x} ${y}\n${32 + 100 * i} up ${x} ${y}\n`).join('');
      const desktop = await runDesktop(['--trace-host', '--size', `${Math.round(box.width)}x${Math.round(box.height)}`,
        '--frames', '300', '--script', 'touches.txt'], { 'touches.txt': script });
      await desktop.cleanup();
      const wanted = untilGame(hostCallsOf(desktop.lines));
      assert.ok(wanted.length > 0, 'the desktop did not reach the game scene');
      assert.deepEqual(untilGame(run.hostCalls()), wanted);
    } finally {
      await context.close();
    }
  });
}

// The title's first frame in the page matches the desktop game's first frame at the same frame size,
// at a phone's frame (1080x2340, pixel ratio 3) and a desktop window's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { differingPixels, launchBrowser, openPage, runDesktop, sharedBrowserAndSite } from './harness.mjs';

const CASES = [
  { label: 'phone', viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, frame: '1080x2340' },
  { label: 'desktop window', viewport: { width: 450, height: 800 }, deviceScaleFactor: 1, frame: '450x800' },
];

const shared = sharedBrowserAndSite();

for (const c of CASES) {
  test(`the first title frame matches the desktop's (${c.label})`, async () => {
    const desktop = await runDesktop(['--frames', '1', '--size', c.frame, '--screenshot', 'first.png']);
    const context = await shared.browser.newContext({ viewport: c.viewport, deviceScaleFactor: c.deviceScaleFactor });
    try {
      const run = await openPage(context, shared.site.url, '?frames=1');
      await run.waitFor('wexolo: done');
      const shot = join(desktop.dir, 'page.png');
      await run.page.locator('#canvas').screenshot({ path: shot });
      const [width, height] = c.frame.split('x').map(Number);
      assert.deepEqual(run.lines.filter((line) => line.startsWith('pageerror')), []);
      const differing = await differingPixels(join(desktop.dir, 'first.png'), shot);
      // Edges of antialiased text and sprites may round differently between two GL drivers.
      assert.ok(differing <= width * height * 0.01, `${differing} of ${width * height} pixels differ`);
    } finally {
      await context.close();
      await desktop.cleanup();
    }
  });
}

test('a browser without WebGL gets a message that says so, and no game', async () => {
  const plain = await launchBrowser(['--disable-webgl']);
  try {
    const page = await plain.newPage();
    await page.goto(shared.site.url);
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await message.textContent(), /needs WebGL/);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  } finally {
    await plain.close();
  }
});

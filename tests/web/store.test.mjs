// Progress survives a reload and a tab closed in the middle of copying the store out; an installed
// page reloads and plays with the server gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openPage, servePage, sharedBrowserAndSite, stageSolution } from './harness.mjs';

const SIZE = { width: 225, height: 400 };  // 320 x 569 window units, as the desktop's 450x800

const shared = sharedBrowserAndSite(async () => {
  const [x, y] = await stageSolution(1);
  return {
    // title -> START -> stage 1 -> tap to start -> its solution
    'road.txt': `30 down 84 171\n32 up 84 171\n100 down 36 396\n102 up 36 396\n170 down 160 300\n172 up 160 300\n200 down ${x} ${y}\n202 up ${x} ${y}\n`,
    // title -> START -> stage 2, which only an unlocked stage 2 answers
    'stage2.txt': '30 down 84 171\n32 up 84 171\n100 down 98 396\n102 up 98 396\n',
  };
});

const ROAD = '?script=road.txt&fast&trace=host&frames=700';
const STAGE_TWO = '?script=stage2.txt&fast&trace=host&frames=200';

async function clearStageOne(context) {
  const run = await openPage(context, shared.site.url, ROAD);
  await run.waitFor('wexolo: done');
  assert.ok(run.hostCalls().includes('host: rankingReportScore(1, 1)'), 'stage 1 was not cleared');
  await run.page.evaluate(() => Module.wexoloStoreSaved());
  return run;
}

async function stageTwoOpens(context) {
  const run = await openPage(context, shared.site.url, STAGE_TWO);
  await run.waitFor('wexolo: done');
  await run.page.close();
  assert.ok(!run.lines.some((line) => /userdefault:.*(damaged|corrupt)/.test(line)), run.lines.join('\n'));
  return run.hostCalls().includes('host: onSceneEnter(0)');
}

test('a cleared stage is still cleared after a reload, and only then', async () => {
  const fresh = await shared.browser.newContext({ viewport: SIZE });
  const played = await shared.browser.newContext({ viewport: SIZE });
  try {
    assert.equal(await stageTwoOpens(fresh), false, 'stage 2 opened without stage 1 cleared');
    const run = await clearStageOne(played);
    await run.page.reload();
    await run.waitFor('wexolo: done');
    await run.page.close();
    assert.equal(await stageTwoOpens(played), true, 'the cleared stage 1 was lost');
  } finally {
    await fresh.close();
    await played.close();
  }
});

test('a tab closed in the middle of copying the store out loses nothing saved before', async () => {
  const context = await shared.browser.newContext({ viewport: SIZE });
  try {
    (await clearStageOne(context)).page.close();
    // The next page stops dead after the first write of its first copy has been issued, and is closed.
    const page = await context.newPage();
    let closedMidCopy = false;
    await page.exposeBinding('wexoloTestCloseMe', () => {
      closedMidCopy = true;
      page.close().catch(() => {});
    });
    await page.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function(...args) {
        const request = put.apply(this, args);
        window.wexoloTestCloseMe();
        const until = Date.now() + 20000;
        while (Date.now() < until) { /* the tab is closed while the copy is half done */ }
        return request;
      };
    });
    await page.goto(shared.site.url + '?trace=host');
    await page.waitForEvent('close', { timeout: 30000 });
    assert.ok(closedMidCopy, 'the page made no copy to close it in');
    assert.equal(await stageTwoOpens(context), true, 'the close lost the cleared stage 1');
  } finally {
    await context.close();
  }
});

test('the installed page reloads and plays with the server gone', async () => {
  const offline = await servePage(shared.files);
  const context = await shared.browser.newContext({ viewport: SIZE });
  try {
    const run = await openPage(context, offline.url, '?frames=10');
    await run.waitFor('wexolo: done');
    const kept = await run.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const cache = await caches.open('wexolo-v1');
      return (await cache.keys()).length;
    });
    assert.ok(kept >= 9, `only ${kept} files kept for offline play`);
    await offline.close();
    await run.page.close();
    const again = await openPage(context, offline.url, '?stage=1&fast&trace=host&frames=200');
    await again.waitFor('wexolo: done');
    assert.ok(again.hostCalls().includes('host: onSceneEnter(0)'), again.lines.join('\n'));
  } finally {
    await context.close();
  }
});

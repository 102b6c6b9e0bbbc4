// The page played as a phone plays it: 390 x 844 CSS pixels at a device pixel ratio of 3, by touch, from
// boot through level 1's two parts; then a reload keeps level 2 and the tickets. The no-internet panel
// comes while the page is offline and goes when it is back. Screenshots of the menu and of level 1 are
// kept in build/web-test/ to be looked at.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { LaunchChromium, kPhone } from './lib/browser.mjs';
import { PlayMoves, SolutionMoves, StoredRecord, TapLayout, Trace } from './lib/game.mjs';
import { PageFolder, Serve, kRepo } from './lib/server.mjs';

const kShots = join(kRepo, 'build/web-test');
let browser, server;

before(async () => {
    mkdirSync(kShots, { recursive: true });
    server = await Serve(PageFolder());
    browser = await LaunchChromium();
});
after(async () => {
    await browser?.close();
    server?.close();
});

async function OpenGame(context) {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    const trace = new Trace(page);
    await page.goto(`${server.url}index.html?trace`);
    return { page, trace, errors };
}

test('a phone plays level 1 by touch, and a reload keeps level 2 and the tickets', async () => {
    const context = await browser.newContext(kPhone);
    let { page, trace, errors } = await OpenGame(context);
    await trace.Panel('MainPanel', 60000);
    await page.waitForTimeout(500);
    await page.screenshot({ path: join(kShots, 'menu.png') });

    await TapLayout(page, 360, 620);  // Play
    await trace.Wait(l => l.ev === 'part_made' && l.layout === 'level_001.json');
    await page.waitForTimeout(1200);
    await page.screenshot({ path: join(kShots, 'level1.png') });
    await PlayMoves(page, SolutionMoves('easy/level_001.json'));
    await trace.Wait(l => l.ev === 'panel_shown' && l.panel === 'PartCompletePanel');
    const hard = await trace.Wait(l => l.ev === 'panel_hidden' && l.panel === 'HardLevelPanel', 15000);
    assert.ok(hard);
    await page.waitForTimeout(300);
    await PlayMoves(page, SolutionMoves('hard/level_001.json'));
    await trace.Wait(l => l.ev === 'panel_shown' && l.panel === 'CompletePanel', 15000);
    await page.waitForTimeout(1000);

    await TapLayout(page, 360, 720);  // Next
    await trace.Wait(l => l.ev === 'panel_shown' && l.panel === 'RateUsPanel', 5000);
    await page.waitForTimeout(800);
    await TapLayout(page, 360, 800);  // Later, on the rating prompt
    await trace.Wait(l => l.ev === 'panel_hidden' && l.panel === 'RateUsPanel', 5000);
    await page.waitForTimeout(300);
    await TapLayout(page, 360, 720);  // Collect, on the level reward
    await trace.Wait(l => l.ev === 'panel_hidden' && l.panel === 'RewardPanel', 5000);
    await page.waitForTimeout(1500);
    assert.deepEqual(errors, []);

    const lines = trace.lines.length;
    await page.reload();
    ({ page, trace, errors } = { page, trace: new Trace(page), errors });
    await trace.Panel('MainPanel', 60000);
    const stored = await StoredRecord(page);
    assert.equal(stored.currentLevelNo, 2, 'level 2 is the current level after the reload');
    assert.equal(stored.Coins, 1, 'the level reward\'s ticket is kept');
    await TapLayout(page, 360, 620);  // Play
    const start = await trace.Wait(l => l.ev === 'analytics_event' && l.name === 'Level_Start', 5000);
    assert.equal(start.param, 'Level_2');
    assert.ok(lines > 0);
    await context.close();
});

test('offline at the first start the no-internet panel shows, and the game starts when the network is back', async () => {
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    const trace = new Trace(page);
    await page.goto(`${server.url}index.html?trace`);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'));
    await context.setOffline(true);
    await trace.Wait(l => l.ev === 'panel_shown' && l.panel === 'InternetPanel', 30000);
    await page.waitForTimeout(1500);
    assert.equal(trace.lines.some(l => l.ev === 'screen_loaded' && l.name === 'GamePlay'), false,
                 'the game waits behind the panel');
    await context.setOffline(false);
    await trace.Wait(l => l.ev === 'screen_loaded' && l.name === 'GamePlay', 15000);
    await context.close();
});

// The settings' Privacy Policy control in the page: one new tab at the build's policy page, without a
// handle on the game's page, and the trace saying the page's browser was asked.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { LaunchChromium, kPhone } from './lib/browser.mjs';
import { TapLayout, Trace } from './lib/game.mjs';
import { PageFolder, Serve } from './lib/server.mjs';

let browser, server;

before(async () => {
    server = await Serve(PageFolder());
    browser = await LaunchChromium();
});
after(async () => {
    await browser?.close();
    server?.close();
});

test('the Privacy Policy control opens the policy page in one new tab', async () => {
    const context = await browser.newContext(kPhone);
    // The policy page is not fetched from outside: a stand-in page answers for its address.
    await context.route(url => !url.href.startsWith(server.url),
                        route => route.fulfill({ contentType: 'text/html', body: '<p>Privacy policy</p>' }));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    const trace = new Trace(page);
    await page.goto(`${server.url}index.html?trace`);
    await trace.Panel('MainPanel', 60000);
    await page.waitForTimeout(500);
    await TapLayout(page, 360, 900);  // Settings
    await trace.Wait(l => l.ev === 'panel_shown' && l.panel === 'SettingPanel', 5000);
    await page.waitForTimeout(300);
    const tabs = [];
    context.on('page', p => tabs.push(p));
    await TapLayout(page, 360, 805);  // Privacy Policy
    const opened = await trace.Wait(l => l.ev === 'open_url', 5000);
    assert.equal(opened.opened, true);
    assert.equal(opened.browser, true);
    assert.match(opened.url, /^https:\/\//);
    await page.waitForTimeout(1000);
    assert.equal(tabs.length, 1, 'one new tab');
    assert.equal(tabs[0].url(), opened.url);
    assert.equal(await tabs[0].evaluate(() => window.opener), null, 'the tab has no handle on the game');
    assert.deepEqual(errors, []);
    await context.close();
});

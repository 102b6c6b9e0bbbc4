// The headless driver inside the page gives the native program's trace, line for line, for the same
// script, seed and stand-ins (the calendar clock set, so nothing comes from the machine's own clock).
import assert from 'node:assert/strict';
import { copyFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { LaunchChromium } from './lib/browser.mjs';
import { Comparable, ExpandScript, NativeTrace, ScriptNames, kScriptDir } from './lib/scripts.mjs';
import { PageFolder, Serve } from './lib/server.mjs';

const kSeed = 7;
let browser, server, folder;

before(async () => {
    folder = PageFolder();
    server = await Serve(folder);
    browser = await LaunchChromium();
});
after(async () => {
    await browser?.close();
    server?.close();
});

async function PageTrace(script) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(`${server.url}index.html?script=${script}&seed=${kSeed}&stand-ins=stand-ins.json`);
    await page.waitForFunction(() => window.plankfallExitStatus !== undefined || window.plankfallAborted,
                               null, { timeout: 120000 });
    const result = await page.evaluate(() => ({ status: window.plankfallExitStatus, aborted: window.plankfallAborted,
                                                trace: window.plankfallTrace || '' }));
    await page.close();
    assert.deepEqual(errors, [], 'the page raised no error');
    assert.equal(result.aborted, undefined, `the program did not abort (${result.aborted})`);
    return result;
}

for (const name of ScriptNames()) {
    test(`the page's trace of ${name} is the native one`, async () => {
        const text = ExpandScript(name);
        writeFileSync(join(folder, name), text);
        copyFileSync(join(kScriptDir, 'stand-ins.json'), join(folder, 'stand-ins.json'));
        const native = Comparable(NativeTrace(join(folder, name), { seed: kSeed, standIns: join(folder, 'stand-ins.json') }));
        const web = await PageTrace(name);
        assert.equal(web.status, 0, 'the driver in the page ended well');
        const inPage = Comparable(web.trace);
        assert.ok(native.length > 100, `the native run wrote its trace (${native.length} lines)`);
        const first = native.findIndex((line, i) => line !== inPage[i]);
        assert.equal(first === -1 && native.length === inPage.length ? -1 : first, -1,
                     `first difference at line ${first + 1}:\n native: ${native[first]}\n page:   ${inPage[first]}`);
    });
}

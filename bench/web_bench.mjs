// The web build's figures, in headless Chromium on 127.0.0.1 (a benchmark, not a test):
//   bytes to download (each file raw and gzip -9, as a compressing host sends it);
//   navigation to the first frame presented and to the main menu (median, min, max of --runs starts);
//   frames a second and the frame callback's time on level 1 and on the largest shipped board, on a
//   phone-sized page (390 x 844, device pixel ratio 3), with the processor time Chromium's processes
//   spent meanwhile (Linux: from /proc), which shows the browser's own work (compositing, the canvas's
//   fill) on a machine whose load moves the frame rate.
// Usage: node bench/web_bench.mjs [--runs N] [--seconds S]   after scripts/web and a native build in
// build/dev (for the level checker's solutions); scripts/web-test installs playwright-core.
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { LaunchChromium, kPhone } from '../tests/web/lib/browser.mjs';
import { PlayMoves, SolutionMoves, TapLayout, Trace } from '../tests/web/lib/game.mjs';
import { PageFolder, Serve, kRepo } from '../tests/web/lib/server.mjs';

const arg = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const kRuns = arg('--runs', 5), kSeconds = arg('--seconds', 5);

function Stats(values) {
    const v = [...values].sort((a, b) => a - b);
    const at = q => v[Math.min(v.length - 1, Math.floor(q * v.length))];
    return { median: at(0.5), p95: at(0.95), min: v[0], max: v[v.length - 1] };
}
const ms = x => `${x.toFixed(1)} ms`;

function Sizes() {
    const dir = join(kRepo, 'build/web');
    const rows = readdirSync(dir).filter(f => statSync(join(dir, f)).isFile()).map(f => {
        const bytes = readFileSync(join(dir, f));
        return { file: f, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    });
    rows.push({ file: 'all', raw: rows.reduce((a, r) => a + r.raw, 0), gzip: rows.reduce((a, r) => a + r.gzip, 0) });
    return rows;
}

// The numbered part with the most pieces (planks, holes and screws).
function LargestPart() {
    let best = null;
    for (const kind of ['easy', 'hard']) {
        const dir = join(kRepo, 'assets/levels', kind);
        for (const f of readdirSync(dir)) {
            const m = /^level_(\d+)\.json$/.exec(f);
            if (!m) continue;
            const layout = JSON.parse(readFileSync(join(dir, f), 'utf8'));
            const pieces = ['planks', 'holes', 'screws'].reduce((a, k) => a + (layout[k]?.length ?? 0), 0);
            if (!best || pieces > best.pieces) best = { kind, level: Number(m[1]), file: f, pieces };
        }
    }
    return best;
}

async function Start(browser, url) {
    const context = await browser.newContext(kPhone);
    const page = await context.newPage();
    await page.goto(`${url}index.html?trace&stamp-first-frame`);
    await page.waitForFunction(() => window.plankfallMarks && window.plankfallMarks.menu, null, { timeout: 60000 });
    const marks = await page.evaluate(() => window.plankfallMarks);
    await context.close();
    return marks;
}

// Milliseconds of processor time used so far by the browser's processes (every descendant of this one
// but the page's server), per kind (browser, renderer, gpu-process...); null without /proc.
function BrowserCpu() {
    if (!existsSync('/proc/self/stat')) return null;
    const tick = 100;  // USER_HZ on Linux
    const stat = {}, children = {};
    for (const pid of readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
        try {
            const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
            stat[pid] = f;
            (children[f[1]] ||= []).push(pid);
        } catch {
            // gone meanwhile
        }
    }
    const out = {};
    const todo = [...(children[String(process.pid)] || [])];
    while (todo.length) {
        const pid = todo.pop();
        todo.push(...(children[pid] || []));
        let cmd = '';
        try {
            cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        } catch {
            continue;
        }
        if (cmd.includes('serve.mjs')) continue;
        const kind = /--type=([a-z-]+)/.exec(cmd)?.[1] ?? 'browser';
        out[kind] = (out[kind] ?? 0) + ((Number(stat[pid][11]) + Number(stat[pid][12])) * 1000) / tick;
    }
    return out;
}

// Frames a second over `seconds` of the browser's own frames, and the time each frame callback took.
async function Frames(page, seconds) {
    return page.evaluate(seconds => new Promise(resolve => {
        const M = window.Module, spans = [];
        let begun = 0;
        M.preMainLoop = () => { begun = performance.now(); };
        M.postMainLoop = () => { spans.push(performance.now() - begun); };
        const t0 = performance.now();
        setTimeout(() => {
            const elapsed = performance.now() - t0;
            M.preMainLoop = M.postMainLoop = undefined;
            resolve({ frames: spans.length, seconds: elapsed / 1000, spans });
        }, seconds * 1000);
    }), seconds);
}

function FrameRow(name, f) {
    const s = Stats(f.spans);
    const cpu = kind => (f.cpu ? `${((f.cpu[kind] ?? 0) / f.frames).toFixed(1)} ms` : '-');
    const all = f.cpu ? { all: Object.values(f.cpu).reduce((a, v) => a + v, 0) } : null;
    return `| ${name} | ${(f.frames / f.seconds).toFixed(1)} | ${ms(s.median)} | ${ms(s.p95)} | ${ms(s.max)} | ` +
           `${cpu('gpu-process')} | ${all ? `${(all.all / f.frames).toFixed(1)} ms` : '-'} |`;
}

function CpuSince(before) {
    const now = BrowserCpu();
    if (!before || !now) return null;
    const out = {};
    for (const k of Object.keys(now)) out[k] = now[k] - (before[k] ?? 0);
    return out;
}

// The frames of the main menu (menu), of level 1 (largest null) or of the largest board.
async function Play(browser, url, largest, menu = false) {
    const context = await browser.newContext(kPhone);
    if (largest) {
        // The record of a player at that level, as the page's journal holds a last save (docs/web.md).
        const record = JSON.stringify({ GameData: JSON.stringify({ currentLevelNo: largest.level, currentLevel: largest.level - 1 }) });
        await context.addInitScript(([text]) => {
            if (localStorage.getItem('plankfall-data-journal')) return;
            localStorage.setItem('plankfall-data-journal', JSON.stringify({
                version: 1, files: { '/data/prefs.json': { mtime: Date.now(), data: btoa(text) } } }));
        }, [record]);
    }
    const page = await context.newPage();
    const trace = new Trace(page);
    await page.goto(`${url}index.html?trace`);
    await trace.Panel('MainPanel', 60000);
    await page.waitForTimeout(500);
    if (menu) return Measure(page, context);
    await TapLayout(page, 360, 620);  // Play
    const want = largest ? largest.file : 'level_001.json';
    const first = await trace.Wait(l => l.ev === 'part_made', 10000);
    if (largest && largest.kind === 'hard') {
        await page.waitForTimeout(1200);
        await PlayMoves(page, SolutionMoves(`easy/${first.layout}`));
        await trace.Wait(l => l.ev === 'panel_hidden' && l.panel === 'HardLevelPanel', 20000);
    }
    const made = trace.lines.filter(l => l.ev === 'part_made').pop();
    if (made.layout !== want) throw new Error(`the page plays ${made.layout}, not ${want}`);
    return Measure(page, context);
}

async function Measure(page, context) {
    await page.waitForTimeout(1000);
    const cpu = BrowserCpu();
    const f = await Frames(page, kSeconds);
    f.cpu = CpuSince(cpu);
    await context.close();
    return f;
}

const sizes = Sizes();
const folder = PageFolder();
const server = await Serve(folder);
const browser = await LaunchChromium();
try {
    console.log(`Chromium ${browser.version()}, headless, ${kPhone.viewport.width} x ${kPhone.viewport.height} at ratio ${kPhone.deviceScaleFactor}\n`);
    console.log('| File | Raw bytes | gzip -9 |\n|---|---|---|');
    for (const r of sizes) console.log(`| ${r.file} | ${r.raw.toLocaleString('en')} | ${r.gzip.toLocaleString('en')} |`);

    const starts = [];
    for (let i = 0; i < kRuns; ++i) starts.push(await Start(browser, server.url));
    const ff = Stats(starts.map(s => s.firstFrame)), menu = Stats(starts.map(s => s.menu));
    console.log(`\n| From navigation to | Median | Min | Max |\n|---|---|---|---|`);
    console.log(`| the first frame | ${ms(ff.median)} | ${ms(ff.min)} | ${ms(ff.max)} |`);
    console.log(`| the main menu | ${ms(menu.median)} | ${ms(menu.min)} | ${ms(menu.max)} |`);
    console.log(`(${kRuns} starts, each in a new browser context: nothing cached)`);

    const largest = LargestPart();
    console.log(`\n| Board (${kSeconds} s) | Frames a second | Frame callback, median | p95 | max | GPU process's CPU a frame | All of Chromium's CPU a frame |\n|---|---|---|---|---|---|---|`);
    console.log(FrameRow('the main menu (still)', await Play(browser, server.url, null, true)));
    console.log(FrameRow('level 1, easy part', await Play(browser, server.url, null)));
    console.log(FrameRow(`largest: level ${largest.level}, ${largest.kind} part (${largest.pieces} pieces)`,
                         await Play(browser, server.url, largest)));
} finally {
    await browser.close();
    server.close();
}

// A player's view of the page: the game's trace lines as the page logs them (`?trace`), taps at points of
// the 720 x 1280 layout or of the board's world turned into the canvas's CSS pixels, and the record as the
// browser stored it in IndexedDB.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { kRepo } from './server.mjs';

const kNativeDir = process.env.PLANKFALL_NATIVE_DIR || join(kRepo, 'build/dev');

export class Trace {
    constructor(page) {
        this.lines = [];
        this.waiters = [];
        page.on('console', msg => {
            const text = msg.text();
            if (!text.startsWith('{"')) return;
            let line;
            try {
                line = JSON.parse(text);
            } catch {
                return;
            }
            this.lines.push(line);
            this.waiters = this.waiters.filter(w => !w(line));
        });
    }

    // The first line from `from` on that matches, waited for up to `ms` of real time.
    Wait(match, ms = 30000, from = 0) {
        const found = this.lines.slice(from).find(match);
        if (found) return Promise.resolve(found);
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`no trace line matched ${match} within ${ms} ms`)), ms);
            this.waiters.push(line => {
                if (!match(line)) return false;
                clearTimeout(timer);
                resolve(line);
                return true;
            });
        });
    }

    Panel(name, ms) {
        return this.Wait(l => l.ev === 'panel_shown' && l.panel === name, ms, this.lines.length);
    }
}

export async function TapLayout(page, x, y) {
    const r = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(r.x + (x / 720) * r.width, r.y + (y / 1280) * r.height);
}

// World units, y up, the camera 10 units tall around the origin: 128 layout pixels a unit.
export function TapWorld(page, x, y) {
    return TapLayout(page, 360 + x * 128, 640 - y * 128);
}

// The moves of a shipped part's solution, as the level checker prints them: screw, then hole, then the
// frames to wait until the board is at rest again.
export function SolutionMoves(part) {
    const out = execFileSync(join(kNativeDir, 'plankfall-levels'), ['solve', join('assets/levels', part)],
                             { cwd: kRepo, encoding: 'utf8' });
    const steps = [];
    for (const line of out.split('\n')) {
        let m = /^tapw (\S+) (\S+)/.exec(line);
        if (m) steps.push({ tap: [Number(m[1]), Number(m[2])] });
        m = /^frames (\d+)/.exec(line);
        if (m) steps.push({ frames: Number(m[1]) });
    }
    return steps;
}

export async function PlayMoves(page, steps) {
    for (const s of steps) {
        if (s.tap) {
            await TapWorld(page, ...s.tap);
            await page.waitForTimeout(120);
        } else {
            await page.waitForTimeout((s.frames / 60) * 1000 + 300);
        }
    }
}

// The record the page stored: `GameData` of prefs.json in the data folder's IndexedDB database.
export function StoredRecord(page) {
    return page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/data');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.json');
            get.onsuccess = () => {
                db.close();
                if (!get.result) return resolve(null);
                const prefs = JSON.parse(new TextDecoder().decode(get.result.contents));
                resolve(JSON.parse(prefs.GameData));
            };
            get.onerror = () => reject(get.error);
        };
    }));
}

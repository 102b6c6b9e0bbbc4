// Debian's Chromium driven by playwright-core, for the web build's tests and benchmark. The browser is the
// one on PATH (or PLANKFALL_CHROMIUM); Playwright downloads none. The flags keep it off the network, which
// is closed here: without them it keeps trying to reach its update and sync services.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';

export function FindChromium() {
    const named = process.env.PLANKFALL_CHROMIUM;
    if (named) {
        if (!existsSync(named)) throw new Error(`PLANKFALL_CHROMIUM names ${named}, which does not exist`);
        return named;
    }
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            // not this one
        }
    }
    throw new Error('No Chromium on PATH (scripts/web installs Debian\'s chromium); or set PLANKFALL_CHROMIUM');
}

export async function LaunchChromium() {
    const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--no-first-run', '--disable-quic'];
    // Playwright passes --no-sandbox itself; said again only for root, where Chromium refuses to start without.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return chromium.launch({ executablePath: FindChromium(), headless: true, args });
}

// A phone: 390 x 844 CSS pixels at a device pixel ratio of 3, touch.
export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

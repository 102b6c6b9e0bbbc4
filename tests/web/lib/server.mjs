// Serves a folder with the page's own static server (web/serve.mjs) on a free port of 127.0.0.1: plain
// headers, no cross-origin isolation, as any static host.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const kRepo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');

// A copy of build/web in a folder of its own, so a test can put scripts and settings beside the page.
export function PageFolder() {
    const dir = mkdtempSync(join(tmpdir(), 'plankfall-page-'));
    cpSync(join(kRepo, 'build/web'), dir, { recursive: true });
    return dir;
}

export function Serve(dir) {
    return new Promise((resolvePromise, reject) => {
        const child = spawn(process.execPath, [join(kRepo, 'web/serve.mjs'), dir, '0'],
                            { stdio: ['ignore', 'pipe', 'inherit'] });
        let out = '';
        child.stdout.on('data', chunk => {
            out += chunk;
            const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
            if (m) resolvePromise({ url: m[1], close: () => child.kill() });
        });
        child.on('exit', code => reject(new Error(`the page's server ended (status ${code}) before it served`)));
    });
}

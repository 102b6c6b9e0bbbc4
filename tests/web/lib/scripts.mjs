// The driver scripts that the page and the native program both run. A line `@solve PART` stands for the
// moves of that shipped part's solution, as the level checker prints them, so a script keeps winning when
// the layouts are made again.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { kRepo } from './server.mjs';

export const kScriptDir = join(kRepo, 'tests/web/scripts');
const kNativeDir = process.env.PLANKFALL_NATIVE_DIR || join(kRepo, 'build/dev');

export function ScriptNames() {
    return readdirSync(kScriptDir).filter(f => f.endsWith('.txt')).sort();
}

function SolutionMoves(part) {
    const out = execFileSync(join(kNativeDir, 'plankfall-levels'), ['solve', join('assets/levels', part)],
                             { cwd: kRepo, encoding: 'utf8' });
    return out.split('\n').filter(l => /^(tapw|tap|frames|wait) /.test(l)).map(l => l.replace(/\s+#.*$/, ''));
}

export function ExpandScript(name) {
    const lines = readFileSync(join(kScriptDir, name), 'utf8').split('\n');
    return lines.flatMap(l => (l.startsWith('@solve ') ? SolutionMoves(l.slice(7).trim()) : [l])).join('\n');
}

// The native program's trace for a script, run from the repository as the tests run it.
export function NativeTrace(scriptPath, { seed, standIns }) {
    const data = mkdtempSync(join(tmpdir(), 'plankfall-native-'));
    return execFileSync(join(kNativeDir, 'plankfall'),
                        ['--headless', scriptPath, '--seed', String(seed), '--stand-ins', standIns,
                         '--data-dir', data],
                        { cwd: kRepo, encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
                          maxBuffer: 256 << 20, stdio: ['ignore', 'pipe', 'ignore'] });
}

// Fields read from the wall clock rather than from the game's own frames: a search's duration.
const kWallClockFields = new Set(['ms']);

export function Comparable(trace) {
    return trace.split('\n').filter(Boolean).map(line => {
        let value;
        try {
            value = JSON.parse(line);
        } catch {
            return line;
        }
        for (const f of kWallClockFields) delete value[f];
        return JSON.stringify(value);
    });
}

// The page around the program: the canvas sized to the screen (portrait, letterboxed, sharp at any
// device pixel ratio), the loading bar while the files download, and the headless driver's output.
// plankfall.js reads the Module object made here.
(function () {
    'use strict';
    var canvas = document.getElementById('canvas');
    var bar = document.getElementById('loading-bar');
    var barText = document.getElementById('loading-text');
    var loading = document.getElementById('loading');
    var headless = new URLSearchParams(location.search).has('script');
    var ASPECT = 720 / 1280;

    // The largest 9:16 box the viewport holds, centred, in whole CSS pixels. SDL reads this size on the
    // window's resize event and sizes the backing store to it times devicePixelRatio.
    function fit() {
        var vw = window.innerWidth, vh = window.innerHeight;
        var w = Math.min(vw, Math.floor(vh * ASPECT));
        var h = Math.min(vh, Math.floor(w / ASPECT));
        w = Math.floor(w);
        canvas.style.setProperty('width', w + 'px', 'important');
        canvas.style.setProperty('height', h + 'px', 'important');
        canvas.style.left = Math.floor((vw - w) / 2) + 'px';
        canvas.style.top = Math.floor((vh - h) / 2) + 'px';
    }
    // Registered before the program's own listeners, so the size is set when SDL looks at it.
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', function () {
        fit();
        // Some browsers report the new viewport only after the rotation's own resize.
        setTimeout(function () {
            fit();
            window.dispatchEvent(new Event('resize'));
        }, 250);
    });
    // A change of devicePixelRatio (zoom, a move to another screen) fires no resize everywhere.
    function watchRatio() {
        if (!window.matchMedia) return;
        var q = window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
        var again = function () {
            window.dispatchEvent(new Event('resize'));
            watchRatio();
        };
        if (q.addEventListener) q.addEventListener('change', again, {once: true});
    }
    fit();
    watchRatio();

    function progress(fraction, text) {
        var pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
        bar.style.width = pct + '%';
        loading.setAttribute('aria-valuenow', String(pct));
        if (text) barText.textContent = text;
    }

    var trace = [], errors = [];
    var marks = window.plankfallMarks = {};
    var Module = {
        canvas: canvas,
        print: function (line) {
            if (headless) {
                trace.push(line);
                console.log(line);
            } else {
                // Moments for the page's benchmark, on the page's clock (milliseconds from navigation):
                // the first frame presented (?stamp-first-frame) and the main menu shown (?trace).
                if (!marks.firstFrame && line.indexOf('first_present_ns') === 0) marks.firstFrame = performance.now();
                if (!marks.menu && line.indexOf('"panel":"MainPanel"') > 0 && line.indexOf('"panel_shown"') > 0)
                    marks.menu = performance.now();
                console.log(line);
            }
        },
        printErr: function (line) {
            errors.push(line);
            console.warn(line);
        },
        // Emscripten reports the data package's download as "Downloading data... (loaded/total)".
        setStatus: function (text) {
            var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
            if (m) progress(0.1 + 0.85 * (Number(m[1]) / Number(m[2])), 'Downloading');
            else if (text) barText.textContent = text.replace(/\.\.\.$/, '');
        },
        monitorRunDependencies: function (left) {
            if (left === 0) progress(1, 'Starting');
        },
        onRuntimeInitialized: function () {
            progress(1, 'Starting');
            if (!headless) {
                loading.classList.add('done');
                canvas.focus();
            }
        },
        onAbort: function (what) {
            barText.textContent = 'The game stopped: ' + what;
            window.plankfallAborted = String(what);
        },
        // Called when main returns as well (the page's game goes on then, its frames called by the
        // browser); for the driver it is the end, also when it ended at once (`kill`).
        quit: function (status, toThrow) {
            if (headless) Module.onPlankfallExit(status);
            throw toThrow;
        },
        onPlankfallExit: function (status) {
            if (window.plankfallExitStatus !== undefined) return;
            window.plankfallExitStatus = status;
            if (!headless) {
                // The player quit (or the game could not go on): say so over the last frame.
                barText.textContent = status === 0 ? 'Plankfall has closed. Reload the page to play again.'
                                                   : 'Plankfall stopped (status ' + status + '). Reload the page to try again.';
                bar.parentNode.hidden = true;
                loading.classList.remove('done');
                return;
            }
            var text = trace.join('\n') + (trace.length ? '\n' : '');
            window.plankfallTrace = text;
            document.getElementById('trace').textContent = text;
            document.getElementById('errors').textContent = errors.join('\n');
            document.getElementById('headless-status').textContent = 'Done: status ' + status;
            var link = document.getElementById('trace-download');
            link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
            link.hidden = false;
            document.title = 'Plankfall: done ' + status;
        },
    };
    if (headless) {
        loading.classList.add('done');
        document.getElementById('headless').hidden = false;
        document.getElementById('stage').hidden = true;
    }
    progress(0.05, 'Downloading');
    window.Module = Module;
})();

// Runs inside the program's module before it starts (linked with --pre-js): the command line from the
// page's query, the data folder on IndexedDB, the files a headless run reads, and the page's events.
(function () {
    var query = new URLSearchParams(location.search);
    var args = [];
    var headless = query.has('script');
    // Query values as the program's options: ?seed=7&network=off&start=GamePlay&memory=3072...
    [['seed', '--seed'], ['start', '--start'], ['memory', '--memory'], ['network', '--network'],
     ['frames', '--frames']].forEach(function (o) {
        if (query.has(o[0])) args.push(o[1], query.get(o[0]));
    });
    if (query.has('play')) args.push('--play');
    if (query.has('stamp-first-frame')) args.push('--stamp-first-frame');
    // ?trace: the game's trace lines, as the headless driver writes them, to the console (one a line).
    if (query.has('trace') && !headless) args.push('--trace', '/dev/stdout');
    // Files named by address are fetched into the program's file system first.
    var fetches = [];
    function fetchInto(url, path) {
        fetches.push({url: url, path: path});
    }
    if (query.has('stand-ins')) {
        fetchInto(query.get('stand-ins'), '/run/stand-ins.json');
        args.push('--stand-ins', '/run/stand-ins.json');
    }
    if (headless) {
        fetchInto(query.get('script'), '/run/script.txt');
        // A fresh data folder in memory, as a native run in a new folder.
        args.unshift('--headless', '/run/script.txt', '--data-dir', '/run/data');
    } else {
        args.push('--data-dir', '/data');
    }
    Module['arguments'] = args;
    Module['plankfallHeadless'] = headless;

    Module['describeStorageError'] = function (err) {
        if (!err) return '';
        if (err.name && err.message) return err.name + ': ' + err.message;
        if (err.errno !== undefined) return 'file system error ' + err.errno + (err.code ? ' (' + err.code + ')' : '');
        return String(err);
    };

    // The journal: a page that is closed or reloaded gets no time for IndexedDB, whose copy of the folder
    // (FS.syncfs) is asynchronous and is dropped with the page. What the game saved at that last moment
    // (hidden, pagehide) is therefore also written at once to localStorage, which stores synchronously;
    // at the next start each journalled file newer than the one IndexedDB gave back replaces it, and the
    // game's next copy stores it in IndexedDB. Small files only: the record and its companions, not the
    // event log.
    var kJournalKey = 'plankfall-data-journal';
    var kJournalFileBytes = 256 * 1024;
    function toBase64(bytes) {
        var out = '';
        for (var i = 0; i < bytes.length; i += 0x8000)
            out += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(out);
    }
    function fromBase64(text) {
        var bin = atob(text), bytes = new Uint8Array(bin.length);
        for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
        return bytes;
    }
    function writeJournal() {
        if (headless || !runtimeInitialized || Module['plankfallStorageError']) return;
        var files = {};
        try {
            FS.readdir('/data').forEach(function (name) {
                var path = '/data/' + name, st = FS.stat(path);
                if (!FS.isFile(st.mode) || st.size > kJournalFileBytes) return;
                files[path] = {mtime: st.mtime.getTime(), data: toBase64(FS.readFile(path))};
            });
            localStorage.setItem(kJournalKey, JSON.stringify({version: 1, files: files}));
        } catch (e) {
            // Quota or storage refused: IndexedDB's last copy is what the next start finds.
            console.warn('The page could not keep its last save in localStorage: ' + e);
        }
    }
    function restoreJournal() {
        var journal;
        try {
            journal = JSON.parse(localStorage.getItem(kJournalKey) || 'null');
        } catch (e) {
            console.warn('The page\'s journal of its last save cannot be read; IndexedDB\'s copy is used: ' + e);
            return;
        }
        if (!journal || journal.version !== 1 || typeof journal.files !== 'object') return;
        var restored = [];
        Object.keys(journal.files).forEach(function (path) {
            var f = journal.files[path];
            if (path.indexOf('/data/') !== 0 || path.indexOf('/', 6) !== -1 || typeof f.data !== 'string' ||
                typeof f.mtime !== 'number')
                return;
            var have = null;
            try {
                have = FS.stat(path);
            } catch (e) {
                // not in IndexedDB's copy
            }
            if (have && (!FS.isFile(have.mode) || have.mtime.getTime() >= f.mtime)) return;
            try {
                FS.writeFile(path, fromBase64(f.data));
                FS.utime(path, f.mtime, f.mtime);
                restored.push(path.slice(6));
            } catch (e) {
                console.warn('The page could not restore ' + path + ' from its journal: ' + e);
            }
        });
        if (restored.length)
            console.log('The page restored its last save from its journal: ' + restored.join(', '));
    }

    Module['preRun'] = Module['preRun'] || [];
    Module['preRun'].push(function () {
        FS.mkdir('/run');
        if (fetches.length) {
            addRunDependency('plankfall-files');
            Promise.all(fetches.map(function (f) {
                return fetch(f.url).then(function (r) {
                    if (!r.ok) throw new Error(f.url + ': ' + r.status + ' ' + r.statusText);
                    return r.arrayBuffer();
                }).then(function (bytes) {
                    FS.writeFile(f.path, new Uint8Array(bytes));
                });
            })).then(function () {
                removeRunDependency('plankfall-files');
            }, function (e) {
                // The program starts anyway and says which file it cannot read.
                err('Cannot fetch ' + e.message);
                removeRunDependency('plankfall-files');
            });
        }
        if (headless) return;
        // The saves: the data folder lives in IndexedDB and is read in before the program starts.
        FS.mkdir('/data');
        try {
            FS.mount(IDBFS, {}, '/data');
        } catch (e) {
            Module['plankfallStorageError'] = Module['describeStorageError'](e);
            return;
        }
        addRunDependency('plankfall-data');
        FS.syncfs(true, function (e) {
            // Private browsing or a refused database: the game runs on an empty folder in memory and
            // says so; nothing it writes is reported as stored.
            if (e) Module['plankfallStorageError'] = Module['describeStorageError'](e);
            restoreJournal();
            removeRunDependency('plankfall-data');
        });
    });

    // The page's events reach the program once it runs (the headless driver has none).
    function call(name, value) {
        if (headless || !runtimeInitialized || !Module['_' + name]) return;
        Module['_' + name](value);
    }
    document.addEventListener('visibilitychange', function () {
        var hidden = document.visibilityState === 'hidden';
        call('pf_web_visibility', hidden ? 0 : 1);
        if (hidden) writeJournal();
    });
    window.addEventListener('pagehide', function () {
        call('pf_web_pagehide', 0);
        writeJournal();
    });
    window.addEventListener('pageshow', function (e) {
        if (e.persisted) call('pf_web_visibility', 1);
    });
    window.addEventListener('online', function () {
        call('pf_web_online', 1);
    });
    window.addEventListener('offline', function () {
        call('pf_web_online', 0);
    });
    // The back gesture: one history entry of our own is kept on top, so going back stays on the page and
    // is the phone's back key.
    if (!headless && window.history && history.pushState) {
        history.replaceState({plankfall: 'base'}, '');
        history.pushState({plankfall: 'top'}, '');
        window.addEventListener('popstate', function () {
            history.pushState({plankfall: 'top'}, '');
            call('pf_web_back', 0);
        });
    }
})();

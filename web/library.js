// The browser's side of platform/web, linked into the program with --js-library: the functions the
// C++ code calls (pf_web_*). The page's own events are wired in web/pre.js.
mergeInto(LibraryManager.library, {
    // The ratio SDL sizes the canvas's backing store by (in place of emscripten's own): the device's,
    // but no more than brings the canvas to the layout's 1280 pixels of height. Pictures and texts are
    // painted at most at the layout's size, so more pixels would add no detail, only fill: on a phone of
    // ratio 3, 2.6 times the pixels per frame.
    emscripten_get_device_pixel_ratio: function () {
        var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
        var canvas = Module['canvas'];
        var height = canvas ? canvas.getBoundingClientRect().height : 0;
        if (height > 0) ratio = Math.min(ratio, Math.max(1, 1280 / height));
        return ratio;
    },

    pf_web_report_exit: function (status) {
        if (Module['onPlankfallExit']) Module['onPlankfallExit'](status);
    },

    pf_web_storage_open_error: function () {
        var text = Module['plankfallStorageError'];
        if (!text) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var p = _malloc(size);
        stringToUTF8(text, p, size);
        return p;
    },

    pf_web_online_now: function () {
        return navigator.onLine ? 1 : 0;
    },

    pf_web_open_tab: function (url) {
        var address = UTF8ToString(url);
        // Only https reaches here (the device checked it); the new tab gets no handle on this page, so
        // window.open returns null even when it opened: a blocked tab is not told apart.
        if (address.indexOf('https://') !== 0) return 0;
        window.open(address, '_blank', 'noopener,noreferrer');
        if (Module['onPlankfallOpen']) Module['onPlankfallOpen'](address);
        return 1;
    },

    // Copies the data folder to IndexedDB and tells the storage object how that went.
    pf_web_store__deps: ['$FS'],
    pf_web_store: function (storage) {
        FS.syncfs(false, function (err) {
            var reason = '';
            if (err) {
                reason = Module['describeStorageError'] ? Module['describeStorageError'](err) : String(err);
            }
            var size = lengthBytesUTF8(reason) + 1;
            var p = _malloc(size);
            stringToUTF8(reason, p, size);
            Module['_pf_web_storage_finished'](storage, err ? 0 : 1, p);
            _free(p);
        });
    },
});

#include "platform/backends/web/web_page.hpp"

#include <emscripten.h>

namespace {

std::function<void()>& backHandler() {
    static std::function<void()> handler;
    return handler;
}

// JavaScript, which the formatter would break.
// clang-format off

// The page keeps the list of stand-ins (web/page/content.js) and fetches on demand.
EM_JS(int, afterhours_page_file_arrived, (const char* path, int needed), {
    return Module.afterhoursContent ? Module.afterhoursContent.arrived(UTF8ToString(path), needed) : 1;
});
EM_JS(int, afterhours_page_preview_of, (const char* path, char* out, int capacity), {
    const preview = Module.afterhoursContent ? Module.afterhoursContent.previewOf(UTF8ToString(path)) : '';
    if (!preview || lengthBytesUTF8(preview) + 1 > capacity) return 0;
    stringToUTF8(preview, out, capacity);
    return 1;
});

// One flush at a time; a write during a flush is flushed again right after. Before the flush
// starts, the changed file is copied into localStorage (written before this returns), and any
// kept copy whose file is gone (moved aside) is dropped; the page restores those copies when it
// starts (main_web.cpp), so a write is kept even when the tab closes before IndexedDB has it.
EM_JS(void, afterhours_page_flush, (const char* changed, const char* folder), {
    const prefix = 'afterhours-file:' + UTF8ToString(folder) + '/';
    const path = UTF8ToString(changed);
    try {
        if (path.startsWith(prefix.slice('afterhours-file:'.length))) {
            localStorage.setItem('afterhours-file:' + path, FS.readFile(path, {encoding: 'utf8'}));
        }
    } catch (error) {
        // A copy that could not be updated must not win over the newer file later.
        try { localStorage.removeItem('afterhours-file:' + path); } catch (ignored) {}
        console.warn('Save not kept in the page storage: ' + error);
    }
    try {
        for (let i = localStorage.length - 1; i >= 0; --i) {
            const key = localStorage.key(i);
            if (key && key.startsWith(prefix) && !FS.analyzePath(key.slice('afterhours-file:'.length)).exists) {
                localStorage.removeItem(key);
            }
        }
    } catch (ignored) {}
    const state = Module.afterhoursStorage || (Module.afterhoursStorage = {busy: false, again: false});
    function run() {
        state.busy = true;
        FS.syncfs(false, function(error) {
            if (error) console.error('Save not kept in the browser storage: ' + error);
            state.busy = false;
            if (Module.onStorageFlushed) Module.onStorageFlushed(!error);
            if (state.again) {
                state.again = false;
                run();
            }
        });
    }
    if (state.busy) {
        state.again = true;
    } else {
        run();
    }
});

// Safari asks the player before a page may read the motion sensors, and only within a gesture:
// the page asks at the next touch once the game wants them.
EM_JS(void, afterhours_page_want_orientation, (int wanted), {
    Module.afterhoursWantsOrientation = !!wanted;
});
EM_JS(int, afterhours_page_open, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});

EM_JS(void, afterhours_page_unlock_audio, (), {
    function unlock() {
        const context = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
        if (context && context.state !== 'running') context.resume();
    }
    ['touchend', 'mouseup', 'keydown', 'click'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
    });
});

// Each worker loads aside and joins the thread pool only once it has loaded, so that a thread is
// never handed one that is still loading (it would start only when the page's thread is next
// free).
EM_JS(void, afterhours_page_add_thread_workers, (int count), {
    for (let i = 0; i < count; ++i) {
        PThread.allocateUnusedWorker();
        const worker = PThread.unusedWorkers.pop();
        PThread.loadWasmModuleToWorker(worker, () => PThread.unusedWorkers.push(worker));
    }
});

// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void afterhours_back() {
    if (backHandler()) {
        backHandler()();
    }
}

namespace engine::web {

bool fileArrived(const std::string& path) {
    return afterhours_page_file_arrived(path.c_str(), 1);
}

bool fileArrivedOrExpect(const std::string& path) {
    return afterhours_page_file_arrived(path.c_str(), 0);
}

std::string previewOf(const std::string& path) {
    char preview[1024];
    return afterhours_page_preview_of(path.c_str(), preview, sizeof preview) ? preview : "";
}
void flushStorage(const std::string& changedPath, const std::string& dataDir) {
    afterhours_page_flush(changedPath.c_str(), dataDir.c_str());
}
void wantDeviceOrientation(bool wanted) {
    afterhours_page_want_orientation(wanted);
}

bool openPage(const std::string& url) {
    return afterhours_page_open(url.c_str());
}
void unlockAudioOnFirstGesture() {
    afterhours_page_unlock_audio();
}
void onBackKey(std::function<void()> handler) {
    backHandler() = std::move(handler);
}
void addThreadWorkers(int count) {
    afterhours_page_add_thread_workers(count);
}

} // namespace engine::web

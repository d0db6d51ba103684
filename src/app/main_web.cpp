// The web edition's entry: the page passes the command line (web/page/ builds it from the
// address's query), and the browser's animation frames drive the game one frame at a time.
#include "app/game_app.hpp"
#include "platform/backends/web/web_backend.hpp"
#include "platform/log.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<app::SteppedGame> game;

// JavaScript, which the formatter would break.
// clang-format off

// The page reads a few settings that are no options of the desktop's command line.
EM_JS(double, afterhours_page_fixed_step, (), {
    return (Module.afterhoursOptions && Module.afterhoursOptions.fixedStep) || 0;
});

EM_JS(void, afterhours_page_ended, (int exitCode), {
    if (Module.onGameEnded) Module.onGameEnded(exitCode);
});

EM_JS(void, afterhours_page_started, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});

// The data folder is the browser's storage (IndexedDB) seen as files; its content is copied in
// before the game starts, so that the menu already knows the saved game. The copies kept in
// localStorage at each write (web_page.cpp) are newer than IndexedDB's when the tab closed before
// its flush ended: they are put back and flushed.
EM_JS(void, afterhours_page_mount_storage, (const char* folder), {
    const path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) {
        if (error) console.warn('The saved game could not be read from the browser storage: ' + error);
        const prefix = 'afterhours-file:' + path + '/';
        let restored = 0;
        try {
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (!key || !key.startsWith(prefix)) continue;
                const file = key.slice('afterhours-file:'.length);
                const text = localStorage.getItem(key);
                const found = FS.analyzePath(file);
                if (!found.exists || FS.readFile(file, {encoding: 'utf8'}) !== text) {
                    FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
                    FS.writeFile(file, text);
                    ++restored;
                }
            }
        } catch (restoreError) {
            console.warn('The copies in the page storage could not be read: ' + restoreError);
        }
        if (restored > 0) {
            console.info('Restored ' + restored + ' file(s) written just before the page closed');
            FS.syncfs(false, function() {});
        }
        _afterhours_begin();
    });
});

// clang-format on

std::vector<std::string> arguments;

std::unique_ptr<engine::Backend> webBackend(const engine::DesktopOptions&) {
    engine::WebOptions options;
    options.fixedFrameStep = static_cast<float>(afterhours_page_fixed_step());
    return engine::makeWebBackend(options);
}

EM_BOOL playOneFrame(double, void*) {
    if (engine::webGamePaused() || engine::webWaitsForFirstPictures(game->runtime())) {
        return EM_TRUE;
    }
    if (game->playFrame()) {
        return EM_TRUE;
    }
    int exitCode = game->finish();
    game.reset();
    afterhours_page_ended(exitCode);
    return EM_FALSE;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void afterhours_begin() {
    int exitCode = 0;
    game = app::startSteppedGame(arguments, &webBackend, exitCode);
    if (!game) {
        afterhours_page_ended(exitCode);
        return;
    }
    engine::webAskForFirstPictures(game->runtime());
    afterhours_page_started();
    emscripten_request_animation_frame_loop(&playOneFrame, nullptr);
}

int main(int argc, char** argv) {
    arguments.assign(argv + 1, argv + argc);
    const std::string dataDir = "/data";
    arguments.insert(arguments.end(), {"--data-dir", dataDir, "--content", "/content"});
    afterhours_page_mount_storage(dataDir.c_str());
    return 0;
}

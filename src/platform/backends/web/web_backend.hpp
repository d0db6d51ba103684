#pragma once

#include "platform/backends/backend.hpp"

#include <memory>

namespace engine {

struct WebOptions {
    // The canvas selector the game draws into and takes its touches from.
    const char* canvas = "#canvas";
    // Above 0, every frame advances game time by exactly this much (a scripted run from the
    // page); otherwise by the time between animation frames.
    float fixedFrameStep = 0;
    // The drawing buffer follows devicePixelRatio up to this ratio, and never holds more pixels
    // than this, so that a large tablet does not drown its GPU.
    double maxPixelRatio = 3;
    long maxDrawingPixels = 2560L * 1440L;
    bool sound = true;
};

// The browser as the game's host: WebGL through the shared GLES2 renderer, the page's touch,
// mouse and key events, OpenAL on the browser's audio, pictures and sounds fetched as they are
// needed, the save in the browser's storage. nullptr (after one warning) without WebGL.
std::unique_ptr<Backend> makeWebBackend(const WebOptions& options);

// The page drives the loop (one call per animation frame) and skips frames while this says the
// game is paused (the page is hidden or has lost the focus).
bool webGamePaused();

// Before the first frame, once the first scene is loaded: starts fetching and decoding the
// pictures the first frame will show.
void webAskForFirstPictures(Runtime& runtime);
// The page skips frames while this says the first frame still waits for its pictures (for a
// second at most).
bool webWaitsForFirstPictures(Runtime& runtime);

} // namespace engine

#pragma once

#include "platform/backends/gles2/draw_list.hpp"
#include "platform/backends/gles2/frame_renderer.hpp"

#include <string>

namespace engine::gles2 {

// Draws `frame` again into the back buffer (the one shown is gone after the swap) and writes it
// to `path` as a PNG before anything else draws. False, with a warning naming the cause, when the
// file could not be written.
bool saveFrameScreenshot(FrameRenderer& renderer, const FrameDrawList& frame, int width, int height,
                         const std::string& path);

} // namespace engine::gles2

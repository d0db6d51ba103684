#pragma once

#include "platform/backends/gles2/frame_renderer.hpp"

#include <memory>
#include <string>

namespace engine::gles2 {

// The frame renderer on a fresh GL context, with the interface font: null, with the reason in
// `whyNot`, when the font is missing or the renderer cannot start (a shader the driver refuses).
// Each backend says what it then does without one.
std::unique_ptr<FrameRenderer> startFrameRenderer(const GlApi& gl, std::string& whyNot);

} // namespace engine::gles2

/*
 * Looks up the font, builds the renderer with it and turns a std::exception from the constructor
 * into a null result with a message; on success `whyNot` is left as it was.
 */
#include "platform/backends/gles2/renderer_start.hpp"

#include "platform/backends/gles2/font.hpp"

#include <exception>

namespace engine::gles2 {

std::unique_ptr<FrameRenderer> startFrameRenderer(const GlApi& gl, std::string& whyNot) {
    std::string font = defaultFontPath();
    if (font.empty()) {
        whyNot = "the interface font (DejaVu Sans) is missing";
        return nullptr;
    }
    try {
        return std::make_unique<FrameRenderer>(gl, font);
    } catch (const std::exception& error) {
        whyNot = std::string("the renderer cannot start: ") + error.what();
        return nullptr;
    }
}

} // namespace engine::gles2

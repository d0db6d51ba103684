/*
 * Redraws a frame and stores the default framebuffer's content as a PNG.
 */
#include "platform/backends/gles2/frame_screenshot.hpp"

#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/log.hpp"

namespace engine::gles2 {

bool saveFrameScreenshot(FrameRenderer& renderer, const FrameDrawList& frame, int width, int height,
                         const std::string& path) {
    renderer.draw(frame, width, height);
    try {
        // Only an ImageError becomes a false result; another exception, or one thrown while
        // drawing, reaches the caller.
        writePng(path, renderer.readPixels(width, height));
    } catch (const ImageError& error) {
        Log::warning(std::string("Screenshot not saved: ") + error.what());
        return false;
    }
    return true;
}

} // namespace engine::gles2

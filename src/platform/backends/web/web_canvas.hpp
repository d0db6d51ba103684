#pragma once

#include "platform/backends/gles2/gl_api.hpp"
#include "platform/backends/web/web_input.hpp"

#include <emscripten/html5_webgl.h>

#include <memory>
#include <string>

namespace engine::web {

// The canvas the game draws into: its WebGL context and a drawing buffer sized to the canvas's
// CSS box times devicePixelRatio, within a ratio cap and a pixel budget.
class WebCanvas {
public:
    // nullptr with `whyNot` filled when the browser gives no WebGL.
    static std::unique_ptr<WebCanvas> open(const char* selector, double maxPixelRatio,
                                           long maxPixels, std::string& whyNot);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Follows the page's layout (a resize, a turned phone, a new pixel ratio); true when the
    // drawing buffer changed size.
    bool fit();
    const CanvasMetrics& metrics() const { return metrics_; }
    const gles2::GlApi& gl() const { return gl_; }
    std::string description() const;

private:
    WebCanvas(std::string selector, double maxPixelRatio, long maxPixels)
        : selector_(std::move(selector)), maxPixelRatio_(maxPixelRatio), maxPixels_(maxPixels) {}

    std::string selector_;
    double maxPixelRatio_;
    long maxPixels_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    gles2::GlApi gl_;
    CanvasMetrics metrics_{0, 0, 0, 0, 0, 0}; // nothing laid out yet
};

// The drawing-buffer size for a CSS box at a device pixel ratio: the ratio capped, then scaled
// down evenly when the pixels pass the budget.
void drawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio,
                       double maxPixelRatio, long maxPixels, int& width, int& height);

} // namespace engine::web

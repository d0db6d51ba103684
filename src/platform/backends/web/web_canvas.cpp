#include "platform/backends/web/web_canvas.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine::web {

namespace {
// clang-format off
EM_JS(void, afterhours_canvas_place, (const char* selector, double* left, double* top), {
    const box = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[left >> 3] = box.left;
    HEAPF64[top >> 3] = box.top;
});
// clang-format on
} // namespace

void drawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio,
                       double maxPixelRatio, long maxPixels, int& width, int& height) {
    double ratio = std::clamp(devicePixelRatio, 1.0, std::max(1.0, maxPixelRatio));
    double w = std::max(1.0, cssWidth * ratio);
    double h = std::max(1.0, cssHeight * ratio);
    if (w * h > static_cast<double>(maxPixels)) {
        double shrink = std::sqrt(static_cast<double>(maxPixels) / (w * h));
        w *= shrink;
        h *= shrink;
    }
    width = std::max(1, static_cast<int>(std::lround(w)));
    height = std::max(1, static_cast<int>(std::lround(h)));
}

std::unique_ptr<WebCanvas> WebCanvas::open(const char* selector, double maxPixelRatio,
                                           long maxPixels, std::string& whyNot) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas(selector, maxPixelRatio, maxPixels));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The renderer draws back to front into an opaque buffer: no alpha, depth or stencil, and
    // no multisampling, which a software rasteriser pays for on every pixel.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // Only the extension the renderer uses is turned on (below): turning on every one the
    // browser offers held up the start by tens of milliseconds of the page's thread.
    attributes.enableExtensionsByDefault = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // Sized first: a context made on the page's default canvas would get its drawing buffer made
    // again at once, a dozen milliseconds of the page's thread.
    canvas->fit();
    canvas->context_ = emscripten_webgl_create_context(selector, &attributes);
    if (canvas->context_ <= 0) {
        whyNot = "the browser gives no WebGL context";
        return nullptr;
    }
    emscripten_webgl_make_context_current(canvas->context_);
    emscripten_webgl_enable_extension(canvas->context_, "OES_vertex_array_object");
    std::string missing = gles2::loadGlApi(
        canvas->gl_, reinterpret_cast<gles2::GlProcLoader>(&emscripten_webgl_get_proc_address),
        gles2::GlFlavour::Es2);
    if (!missing.empty()) {
        whyNot = "WebGL has no " + missing;
        return nullptr;
    }
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) {
        emscripten_webgl_destroy_context(context_);
    }
}

bool WebCanvas::fit() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) {
        return false; // not laid out (hidden): keep the last real size
    }
    int width = 0, height = 0;
    drawingBufferSize(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), maxPixelRatio_,
                      maxPixels_, width, height);
    // The safe area moves the canvas off the page's corner.
    afterhours_canvas_place(selector_.c_str(), &metrics_.cssLeft, &metrics_.cssTop);
    metrics_.cssWidth = cssWidth;
    metrics_.cssHeight = cssHeight;
    if (width == metrics_.pixelWidth && height == metrics_.pixelHeight) {
        return false;
    }
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
    metrics_.pixelWidth = width;
    metrics_.pixelHeight = height;
    return true;
}

std::string WebCanvas::description() const {
    const char* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    return std::string("WebGL 1 on ") + (renderer ? renderer : "an unknown renderer") + ", " +
           std::to_string(metrics_.pixelWidth) + "x" + std::to_string(metrics_.pixelHeight) +
           " pixels for " + std::to_string(static_cast<int>(metrics_.cssWidth)) + "x" +
           std::to_string(static_cast<int>(metrics_.cssHeight)) + " CSS pixels";
}

} // namespace engine::web

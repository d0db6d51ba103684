#include "platform/backends/headless/headless_backend.hpp"

#include "platform/content/scene_loader.hpp"
#include "platform/runtime.hpp"

#include <stdexcept>
#include <string>

namespace engine {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(options) {
    if (options_.framesPerSecond <= 0) {
        throw std::invalid_argument("headless frame rate must be positive, got " +
                                    std::to_string(options_.framesPerSecond));
    }
    if (options_.screenWidth <= 0 || options_.screenHeight <= 0) {
        throw std::invalid_argument("headless screen size must be positive");
    }
    step_ = 1.0f / static_cast<float>(options_.framesPerSecond);
}

void HeadlessBackend::attach(Runtime& runtime) {
    runtime.app().platformName = platformName();
    runtime.app().openUrlHandler = nullptr; // opening a page is only logged
    runtime.input().screenWidth = options_.screenWidth;
    runtime.input().screenHeight = options_.screenHeight;
    // The application clock follows the frames, never the wall clock.
    runtime.clock().applicationTimeFromHost = false;
    runtime.scenes().setDeterministic(true);
}

bool HeadlessBackend::beginFrame(Runtime&) {
    // Nothing outside can end a headless run; the game quits or the run reaches its length.
    return true;
}

void HeadlessBackend::endFrame(Runtime&) {}

} // namespace engine

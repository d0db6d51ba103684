#pragma once

#include "platform/backends/backend.hpp"

namespace engine {

struct HeadlessOptions {
    int framesPerSecond = 60;
    int screenWidth = 1280;
    int screenHeight = 720;
};

// No window, no sound device: a fixed frame step of 1/fps and a virtual screen, so that the same
// seed and the same scripted input give the same run, frame for frame. Audio sources still play
// by game time in the engine's audio model; nothing reaches a device.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});

    std::string platformName() const override { return "Headless"; }
    void attach(Runtime& runtime) override;
    bool beginFrame(Runtime& runtime) override;
    float frameStep() override { return step_; }
    void endFrame(Runtime& runtime) override;

private:
    HeadlessOptions options_;
    float step_;
};

} // namespace engine

#pragma once

#include "platform/content/field.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/operations.hpp"
#include "support/engine_fixture.hpp"

#include <string>
#include <vector>

namespace ui_testing {

// A behaviour with operations that content binds to widgets; it records every call.
class UiProbe : public engine::Behaviour {
public:
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Named(std::string name) { calls.push_back("Named " + name); }
    void Flag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
    void Amount(float amount) { calls.push_back("Amount " + std::to_string(amount)); }
    void Count(int count) { calls.push_back("Count " + std::to_string(count)); }
    void Fail() { throw std::runtime_error("the operation failed"); }
    engine::Sequence Later() {
        co_await engine::nextFrame();
        calls.push_back("Later");
    }
};

// A screen-space interface at the reference resolution 1280 x 720, with its children.
inline nlohmann::json canvas(const std::string& name, nlohmann::json children, int sortOrder = 0) {
    return {{"name", name},
            {"layer", 5},
            {"components", {{{"type", "Canvas"}, {"sortOrder", sortOrder}}}},
            {"children", std::move(children)}};
}

// A widget object on the interface layer with a rectangle: a centred box of `size` at
// `position` (canvas units from the parent's centre), and the given components.
inline nlohmann::json widget(const std::string& name, std::vector<float> position,
                             std::vector<float> size, nlohmann::json components,
                             nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json all = nlohmann::json::array();
    all.push_back({{"type", "RectLayout"}, {"sizeDelta", size}});
    for (auto& c : components) {
        all.push_back(c);
    }
    return {{"name", name},
            {"layer", 5},
            {"position", {position[0], position[1], 0}},
            {"components", all},
            {"children", std::move(children)}};
}

inline nlohmann::json probeObject(const std::string& name = "Probe") {
    return {{"name", name}, {"components", {{{"type", "UiProbe"}}}}};
}

class UiTest : public testing_support::EngineTest {
public:
    UiProbe& probe(const std::string& name = "Probe") {
        return *runtime.world().findByName(name)->getComponent<UiProbe>();
    }
    // One finger's tap: down in one frame, up in the next.
    void tap(engine::Vec2 at, int finger = 0) {
        runtime.input().touchDown(finger, at);
        runFrames(1);
        runtime.input().touchUp(finger, at);
        runFrames(1);
    }
    void press(engine::Vec2 at, int finger = 0) {
        runtime.input().touchDown(finger, at);
        runFrames(1);
    }
    void moveTo(engine::Vec2 at, int finger = 0) {
        runtime.input().touchMove(finger, at);
        runFrames(1);
    }
    void release(engine::Vec2 at, int finger = 0) {
        runtime.input().touchUp(finger, at);
        runFrames(1);
    }
};

} // namespace ui_testing

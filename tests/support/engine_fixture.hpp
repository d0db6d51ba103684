#pragma once

#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/behaviour.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

namespace testing_support {

// A fresh engine per test, with the test content root and the log captured.
class EngineTest : public ::testing::Test {
public:
    explicit EngineTest(std::string contentRoot = AFTERHOURS_TEST_CONTENT)
        : runtime(engine::RuntimeOptions{std::move(contentRoot), 1}) {
        runtime.scenes().framesRunning = true;
    }

    // Runs frames of a fixed step (60 per second unless told otherwise).
    void runFrames(int count, float deltaTime = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            runtime.runFrame(deltaTime);
        }
    }
    // Runs frames until game time has passed `seconds` more.
    void runSeconds(double seconds, float deltaTime = 1.0f / 60.0f) {
        double until = runtime.clock().time + seconds - 1e-9;
        while (runtime.clock().time < until) {
            runtime.runFrame(deltaTime);
        }
    }

    engine::SceneObject& makeObject(const std::string& name,
                                    engine::SceneObject* parent = nullptr) {
        return runtime.world().createObject(name, parent);
    }
    // Builds objects from inline JSON, as a template would be.
    engine::SceneObject& build(const nlohmann::json& description,
                               engine::SceneObject* parent = nullptr) {
        return engine::buildObject(runtime, description, "inline.json", parent);
    }

    // A failed test shows what the game logged, which usually says why.
    void TearDown() override {
        if (HasFailure()) {
            for (const auto& line : log.lines()) {
                std::cerr << "  log: " << line.text << '\n';
            }
        }
    }

    engine::LogCapture log;
    engine::Runtime runtime;
};

} // namespace testing_support

#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

// Tells the player, once, that progress is not being saved (a read-only or full disk): a banner
// across the top of the screen for a few seconds, over every other interface, in either scene.
// It lives on an object kept across scene loads, which addSaveWarning creates.
class SaveWarning : public engine::Behaviour {
public:
    float showSeconds = 8.0f;

    void tick() override;

    // The text the player was shown this run, or empty.
    static const std::string& shownText();

private:
    void show(const std::string& text);

    engine::Ref<engine::SceneObject> banner_;
    float shownAt_ = 0;
};

// Creates the banner's holder for the whole run.
void addSaveWarning(engine::Runtime& runtime);

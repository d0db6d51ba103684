#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

// What the start button says: "Continue" while an unfinished save waits, with a "New game" button
// beside it (which asks first, since it replaces the save); "New game" alone on a first run and
// after the ending. The button's job stays the same: it resumes from the save file.
class StartChoice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::SceneObject> newGameButton;
    std::string continueText = "Continue";
    std::string newGameText = "New game";

    void onFirstFrame() override;
};

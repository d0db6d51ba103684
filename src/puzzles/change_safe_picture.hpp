#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {
class SpriteRenderer;
} // namespace engine

// The painting in front of the safe: shows from the saved safe state whether it has been cut and
// whether the light near it is on.
class ChangeSafePicture : public engine::Behaviour {
public:
    // Draws the cut painting; hidden until the cut.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SceneObject> light;

    void onFirstFrame() override;

    void cutPicture();
    void onLight();

private:
    engine::SpriteRenderer& renderer();
};

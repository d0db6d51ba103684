#pragma once

#include "platform/scene/scene_object.hpp"
#include "platform/scene/transform.hpp"

// The menu's pictures read their place from the local horizontal position and move along the
// world's horizontal axis.
inline float localX(const engine::SceneObject& object) {
    return object.transform().localPosition().x;
}

inline void moveWorldX(engine::SceneObject& object, float dx) {
    engine::Transform& transform = object.transform();
    engine::Vec3 position = transform.position();
    position.x += dx;
    transform.setPosition(position);
}

#pragma once

#include <vector>

namespace engine {

class BlurEffect;
class Renderer;
class World;

// What a backend draws this frame, read from the scene as plain state.

// Every visible renderer (enabled, object active in the hierarchy), in drawing order: ascending
// drawOrder, and the scene tree's order among equals.
std::vector<const Renderer*> visibleRenderers(const World& world);

// The first blur effect that applies (enabled, on an active object, with a positive size), or
// none.
const BlurEffect* appliedBlur(const World& world);

} // namespace engine

#pragma once

namespace engine {

class Runtime;

// Runs one frame of the engine in the one fixed order the game relies on.
void runFrame(Runtime& runtime, float deltaTime);

} // namespace engine

#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/handle.hpp"

#include <vector>

namespace engine {
class SceneObject;
}

// The pool of effect sources that both sound managers keep on their own object: made at once, the
// first idle one lent to each effect, and stopped, paused or resumed together.
namespace source_pool {

using Sources = std::vector<engine::Ref<engine::AudioSource>>;

// A source on `object` that waits to be told to play.
engine::AudioSource& addSource(engine::SceneObject& object);
// `count` fresh sources on `object`, in place of whatever the pool held.
void fill(Sources& pool, engine::SceneObject& object, int count);
// The first source that is not playing, or nullptr when all are busy.
engine::AudioSource* firstFree(const Sources& pool);
void stopAll(const Sources& pool);
void pauseAll(const Sources& pool);
// Only the paused ones go on: a stopped source stays stopped.
void resumePaused(const Sources& pool);

} // namespace source_pool

/*
 * Makes the sources of an effect pool and works on them as a group. The caller owns the list and
 * passes it in; nothing is kept here between calls. Empty references in a list are passed over.
 */
#include "audio/source_pool.hpp"

#include "platform/scene/scene_object.hpp"

namespace source_pool {

engine::AudioSource& addSource(engine::SceneObject& object) {
    engine::AudioSource& source = object.addComponent<engine::AudioSource>();
    // Otherwise a source could start by itself instead of waiting for a request.
    source.setPlayOnAwake(false);
    return source;
}

void fill(Sources& pool, engine::SceneObject& object, int count) {
    pool.clear();
    for (int i = 0; i < count; ++i) {
        pool.emplace_back(addSource(object));
    }
}

// Picks by list order and does not reserve the source: until it is played, a second call returns
// the same one.
engine::AudioSource* firstFree(const Sources& pool) {
    for (const auto& source : pool) {
        if (source && !source->isPlaying()) {
            return source.get();
        }
    }
    return nullptr;
}

void stopAll(const Sources& pool) {
    for (const auto& source : pool) {
        if (source) {
            source->stop();
        }
    }
}

void pauseAll(const Sources& pool) {
    for (const auto& source : pool) {
        if (source) {
            source->pause();
        }
    }
}

void resumePaused(const Sources& pool) {
    for (const auto& source : pool) {
        // Tested first so that resume is not called on idle or stopped sources.
        if (source && source->isPaused()) {
            source->resume();
        }
    }
}

} // namespace source_pool

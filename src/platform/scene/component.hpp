#pragma once

#include "platform/handle.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Runtime;

// A part attached to a scene object. Engine kinds (colliders, widgets, audio sources) and the
// game's behaviours are components; the world calls the lifecycle steps below at fixed moments.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy: the condition for ticking.
    bool isActiveAndEnabled() const;

    // The registered type name (the name content uses), or the C++ name when unregistered.
    std::string typeName() const;

    // Lifecycle. onCreate runs once, when the component first finds itself on an object that is
    // active in the hierarchy (at once for content that starts active). onFirstFrame runs before
    // the first tick, in a later frame than the creation when created during a frame.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void tick() {}
    virtual void lateTick() {}
    virtual void fixedTick() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Ticks run in ascending order of this number, then in creation order. Content cannot change
    // it; a type sets it when it must act before or after others in the same phase.
    virtual int tickOrder() const { return 0; }

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    bool awaitingBatch_ = false;
    std::uint64_t creationSerial_ = 0;
    std::uint64_t createdInFrame_ = 0;
};

} // namespace engine

/*
 * Speaks a remark once the player looks closely enough at a named object. tick tests the record of
 * remarks said and whether the player is free before it measures the angle, which needs a search
 * of the world by name. Until all tests pass nothing is recorded, so the remark waits for a later
 * tick. The record goes by target name, so components with the same target share one remark.
 */
#include "world/look_remark.hpp"

#include "audio/sounds_manager.hpp"
#include "core/darkness_overlay.hpp"
#include "core/managers.hpp"
#include "core/player_view.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/physics/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/remark_line.hpp"

#include <algorithm>
#include <cmath>

namespace {

const engine::ComponentRegistration<LookRemark> registration("LookRemark", [](auto& f) {
    f.add("target", &LookRemark::target)
        .add("withinDegrees", &LookRemark::withinDegrees)
        .add("dialogRoom", &LookRemark::dialogRoom)
        .add("dialogNumber", &LookRemark::dialogNumber)
        .add("voiceGroup", &LookRemark::voiceGroup)
        .add("voiceNumber", &LookRemark::voiceNumber);
});

// Where a finger would tap the object: its first enabled collider's centre, else its position.
engine::Vec3 seenAt(const engine::SceneObject& object) {
    // Disabled colliders are passed over, and an object without an enabled one is judged by its
    // own position.
    for (engine::Collider* collider : object.getComponentsInChildren<engine::Collider>()) {
        if (collider->isActiveAndEnabled()) {
            return collider->worldCenter();
        }
    }
    return object.transform().position();
}

} // namespace

void LookRemark::tick() {
    RemarksSaid& remarked = RemarksSaid::of<LookRemark>();
    if (target.empty() || remarked.contains(target) || !playerFree()) {
        return;
    }
    const std::optional<float> angle = angleToTarget();
    if (!angle || *angle > withinDegrees) {
        return;
    }
    // Recorded first, so the next tick does not repeat the line while the player keeps looking.
    remarked.add(target);
    sayRemark({dialogRoom, dialogNumber, voiceGroup, voiceNumber},
              "LookRemark for '" + target + "'");
}

std::optional<float> LookRemark::angleToTarget() const {
    const engine::SceneObject* thing = runtime().world().findByName(target);
    const engine::Camera* camera = engine::gameCamera(runtime().world());
    if (thing == nullptr || !thing->activeInHierarchy() || camera == nullptr) {
        return std::nullopt;
    }
    const engine::Transform& eye = camera->object().transform();
    const engine::Vec3 towards = (seenAt(*thing) - eye.position()).normalized();
    // The dot product of two unit vectors is the cosine of the angle between them. Rounding can
    // push it just past 1, where acos gives no number, hence the clamp. The default 14 degrees
    // corresponds to a cosine of about 0.97.
    const float cosine = std::clamp(engine::dot(towards, eye.forward()), -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRadToDeg;
}

bool LookRemark::playerFree() const {
    engine::Ref<PlayerView> player = PlayerView::Instance();
    // A missing player counts as not free, as does any darkness above 0.01, so the remark waits
    // for the end of the fade.
    if (!player || !player->isAlive1() || DarknessOverlay::Instance().darkness() > 0.01f) {
        return false;
    }
    // Said over another line, neither would be heard.
    engine::Ref<SoundsManager> sounds = Managers::Sounds();
    const engine::AudioSource* speaking = sounds ? sounds->voiceSource.getIfAlive() : nullptr;
    // Without a sound manager or a live voice source nothing can be speaking, so the remark may go
    // ahead.
    return speaking == nullptr || !speaking->isPlaying();
}

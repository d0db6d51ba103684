/*
 * Carries the player through a door in a chain of sequences. Show stores the player and the
 * distance, then LookAtDoorSlow turns the view and picks the branch: Locked remarks on a shut door
 * and gives control back, while GoToDoor walks and darkens the screen before ChangePanorama swaps
 * the rooms. The later sequences read `player` and `distanceToTarget`, so they must not be started
 * before Show has run. Control stays off during the walk and is set again by the next room's
 * Panorama.
 */
#include "world/door_interactive.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/current_level.hpp"
#include "core/darkness_overlay.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/player_view.hpp"
#include "platform/content/field.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/runtime.hpp"
#include "world/dark_manager.hpp"
#include "world/panorama.hpp"

namespace {

// These declare the lines and clips that Locked uses by fixed number; a number changed there must
// be changed here too.
const RequiresDialogLines storageDoorLines("apt_1", {1, 2}, "the locked storage door");
const RequiresDialogLines wardrobeLines("apt_2", {3, 4}, "the locked wardrobe");
const RequiresDialogLines lockedDoorLine("apt_6", {2}, "the first locked door of apt_6");
const RequiresClips storageDoorVoices("LEVEL_1", {1, 2}, "the locked storage door");
const RequiresClips lockedRattle("LEVEL_SOUNDS", {0}, "a locked door's rattle");
const RequiresClips wardrobeVoices("LEVEL_2", {3, 4}, "the locked wardrobe");
const RequiresClips lockedDoorVoice("LEVEL_6", {2}, "the first locked door of apt_6");
// Brings an angle difference into -180..180, so a turn takes the short way round.
float shortestTurn(float degrees) {
    // One correction is enough for the difference of two angles from the same full circle: 350 -
    // 10 = 340 becomes -20.
    if (degrees > 180) {
        return degrees - 360;
    }
    if (degrees < -180) {
        return degrees + 360;
    }
    return degrees;
}

// Takes x as pitch, y as heading and z as roll, the order in which LookAtDoorSlow fills its turn.
engine::Vec3 addEuler(engine::Euler e, engine::Vec3 add) {
    return {e.pitch + add.x, e.heading + add.y, e.roll + add.z};
}
} // namespace

void DoorInteractive::Show() {
    // The walk takes seconds: time enough to have the next room's pictures ready on arrival. A
    // locked door leads nowhere: its room would only take memory.
    if (keyName.empty() || isMatchedKey()) {
        runtime().resources().lookAhead().expectTemplate(nextPanoramaName);
    }
    player = &PlayerView::Instance()->object();
    // Measured before the view turns or moves. GoToDoor covers 0.3 of it, so a door 10 away gives
    // 9 here and a walk of 2.7.
    distanceToTarget = 0.9f * (object().transform().position() - player->transform().position());
    startSequence("LookAtDoorSlow", LookAtDoorSlow(1));
}

// A door without a key gives false here, so callers test keyName.empty() first to let it open.
bool DoorInteractive::isMatchedKey() const {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    return !keyName.empty() && inventory && !inventory->equippedItem.empty() &&
           inventory->equippedItem == keyName;
}

engine::Sequence DoorInteractive::LookAtDoorSlow(float duration) {
    co_await engine::nextFrame();
    engine::Transform& view = player->transform();
    const engine::Euler start = view.localEuler();
    // lookAt serves only to read the angles that face the door; the starting angles are put back
    // before the next wait, so the view does not jump.
    view.lookAt(object().transform().position());
    const engine::Euler towards = view.localEuler();
    // Only the heading aims at the door, while pitch and roll return to level. From heading 350 to
    // 10 the difference of -340 becomes a turn of +20.
    const engine::Vec3 turn{shortestTurn(-start.pitch),
                            shortestTurn(towards.heading - start.heading),
                            shortestTurn(-start.roll)};
    view.setLocalEuler(start);
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::nextFrame();
        elapsed += frameTime();
        engine::Transform& t = player->transform();
        // The turn is applied as a rate per second, so it adds up to the full angle because Show
        // passes a duration of 1. The last frame may carry it slightly past.
        t.setLocalEuler(engine::Euler::fromVec3(addEuler(t.localEuler(), turn * frameTime())));
    }
    // The key is tested again after the turn, so what is equipped now decides; the test in Show
    // only governs the early loading.
    if (keyName.empty() || isMatchedKey()) {
        startSequence("GoToDoor", GoToDoor());
    } else {
        Locked();
    }
}

void DoorInteractive::Locked() {
    ++tryCount;
    // Given back before any remark, so a locked door in a room without a case below still returns
    // control.
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
    const std::string room = Panorama::currentName();
    DialogLines lines = DialogsManager::GetDialogs(room);
    // A missing sound manager was reported by the start-up; the lines still show.
    engine::Ref<SoundsManager> sounds = Managers::Sounds();
    if (room == "apt_1") {
        int index = tryCount % 3 != 0 ? 1 : 2;
        Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[index]);
        if (sounds) {
            sounds->PlayCharacterVoice(CURRENT_LEVEL::LEVEL_1, index, 0);
            sounds->PlaySound(CURRENT_LEVEL::LEVEL_SOUNDS, 0, false, 1.0f, false);
        }
    }
    if (room == "apt_2") {
        int index = tryCount % 3 != 0 ? 4 : 3;
        Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[index]);
        if (sounds) {
            sounds->PlayCharacterVoice(CURRENT_LEVEL::LEVEL_2, index, 0);
        }
    }
    // showDoor lets this door speak once; later tries just give control back.
    if (room == "apt_6" && !showDoor) {
        showDoor = true;
        Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[2]);
        if (sounds) {
            sounds->PlayCharacterVoice(CURRENT_LEVEL::LEVEL_6, 2, 0);
        }
    }
}

engine::Sequence DoorInteractive::GoToDoor() {
    std::vector<engine::SceneObject*> glows = runtime().world().findAllWithTag("DoorLight");
    Messenger<>::Broadcast(GameEvent::DIALOG_DISABLE);
    for (engine::SceneObject* glow : glows) {
        glow->setActive(false);
    }
    PlayAllAudioSources();
    if (characterSpeack) {
        AudioManager::Instance()->PlayCharacterVoice(characterSpeachType, -1, 0);
    }
    // Ends a running flicker, so that it does not compete with the darkness set at each step.
    DarknessOverlay::Instance()->StopAll();
    // Also guards the divisions by stepCount below. Such a door plays its sounds and returns
    // control without changing the room.
    if (stepCount <= 0) {
        Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
        co_return;
    }
    PlayerView* viewer = player->getComponent<PlayerView>();
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    co_await engine::nextFrame();

    engine::Vec3 step = distanceToTarget * (0.3f / static_cast<float>(stepCount));
    // Keeps the camera at its height even when the door's position is higher or lower.
    step.y = 0;
    for (int i = 0; i < stepCount; ++i) {
        for (auto& hidden : disableOnChangePanoram) {
            if (hidden) {
                hidden->setActive(false);
            }
        }
        // With four steps the darkness goes 0.475, 0.65, 0.825 and 1, so the screen is black
        // before the rooms are swapped.
        DarknessOverlay::Instance()->SetDarcScreen(0.3f +
                                                   0.7f * static_cast<float>(i + 1) / stepCount);
        // A rocking gait: half a sway first, then full sways from side to side.
        float roll =
            i == 0 ? -0.5f * maxStepRotation : (i % 2 == 1 ? maxStepRotation : -maxStepRotation);
        // The roll is added to the current one: with maxStepRotation 10 the changes -5, +10, -10,
        // +10 tilt a level view to -5, 5, -5, 5.
        engine::Transform& t = player->transform();
        engine::Euler e = t.localEuler();
        e.roll += roll;
        t.setLocalEuler(e);
        t.setPosition(t.position() + step);
        if (viewer) {
            viewer->ShakePlayer(0.1f);
        }
        co_await engine::waitSeconds(timeForStep);
    }
    startSequence("ChangePanorama", ChangePanorama(1));
}

engine::Sequence DoorInteractive::ChangePanorama(float duration) {
    // Everything up to the wait happens in this one frame, while the screen is fully dark: the
    // next room's pictures are only named here, never decoded, so the change does not stall.
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->StopAllSounds();
    }
    // This door belongs to the room it is leaving, so the old room is destroyed only after the new
    // one and the camera are set up.
    engine::SceneObject& oldRoom = object().root();
    if (DarkManager* blinking = oldRoom.getComponent<DarkManager>()) {
        blinking->StopBlinking();
    }
    if (!nextPanoramaName.empty()) {
        engine::SceneObject& next = engine::instantiate(runtime(), nextPanoramaName);
        // Panorama::currentName returns this object name, and dialog lists and voice groups are
        // chosen by it, so it must equal the template name exactly.
        next.setName(nextPanoramaName);
    }
    engine::Transform& t = player->transform();
    // Undoes the offset and sway of the walk, so the next room is seen from the origin. Heading
    // comes from cameraAngleAfterDoor, pitch and roll from the x and z of cameraAngleAfterDoor_.
    t.setPosition({0, 0, 0});
    t.setEuler({cameraAngleAfterDoor_.x, cameraAngleAfterDoor, cameraAngleAfterDoor_.z});
    t.setLocalScale({1, 1, 1});
    for (auto& hidden : disableOnChangePanoram) {
        if (hidden) {
            hidden->setActive(false);
        }
    }
    // Takes the old room away from the origin, where the camera now stands beside the new one.
    oldRoom.transform().setPosition({-1000, -1000, 0});
    if (duration > 0) {
        float accumulated = 0;
        while (accumulated < duration) {
            accumulated += frameTime();
            DarknessOverlay::Instance()->SetDarcScreen(1 - accumulated / duration);
        }
    }
    runtime().world().destroy(oldRoom);
    if (PlayerView* viewer = player->getComponent<PlayerView>()) {
        viewer->levelView();
    }
    co_await engine::nextFrame();
}

namespace {
// distanceToTarget, player, tryCount and showDoor are left out because they are working state,
// filled while the door is used.
const engine::ComponentRegistration<DoorInteractive> registration("DoorInteractive", [](auto& f) {
    describeBaseInteractiveObj(f);
    f.addTemplateName("nextPanoramaName", &DoorInteractive::nextPanoramaName)
        .add("timeForStep", &DoorInteractive::timeForStep)
        .add("stepCount", &DoorInteractive::stepCount)
        .add("maxStepRotation", &DoorInteractive::maxStepRotation)
        .add("doorTarget", &DoorInteractive::doorTarget)
        .add("cameraAngleAfterDoor", &DoorInteractive::cameraAngleAfterDoor)
        .add("cameraAngleAfterDoor_", &DoorInteractive::cameraAngleAfterDoor_)
        .add("characterSpeachType", &DoorInteractive::characterSpeachType)
        .add("characterSpeack", &DoorInteractive::characterSpeack)
        .add("disableOnChangePanoram", &DoorInteractive::disableOnChangePanoram)
        .add("keyName", &DoorInteractive::keyName);
});
} // namespace

/*
 * Starts a room and makes it the current one. On its first frame it blackens the screen and begins
 * the fade, sets control and music, then publishes itself as a service and reports its name to the
 * save manager. currentName and the "room" state key read that service, so until the first frame
 * has run they do not yet give this room.
 */
#include "world/panorama.hpp"

#include "core/darkness_overlay.hpp"
#include "core/game_events.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"
#include "world/darkness_fade.hpp"

engine::Ref<Panorama> Panorama::lastLoadablePanorama() {
    return engine::Runtime::current().services().find<Panorama>();
}

void Panorama::onCreate() {
    // onDestroy removes the listener with the same event and method; the two must stay matched, or
    // the messenger would keep a destroyed room.
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this, &Panorama::ItemLis);
}

void Panorama::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this, &Panorama::ItemLis);
}

void Panorama::ItemLis(std::string itemName) {
    (void)itemName;
}

void Panorama::onFirstFrame() {
    if (isFadeEnable) {
        engine::SceneObject* overlay = runtime().world().findWithTag("DarckScreenImage");
        // May be null when no tagged overlay exists; SetDarcScreen then does nothing and the fade
        // runs without effect.
        image = overlay ? overlay->getComponent<engine::Image>() : nullptr;
        // Black at once, because the fade sets its first value only after a frame has passed.
        DarknessOverlay::Instance()->SetDarcScreen(1);
        startSequence("Fade", Fade(fadeOutTime, 1, 0));
    }
    // Ends the state in which a door's walk left control off, unless this room asks to keep it
    // off.
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, isControlActive);
    // A negative number means that this room starts no music of its own.
    if (soundNumber >= 0) {
        AudioManager::Instance()->PlayMusic(soundOnAwakeType, soundNumber);
    }
    PlaySoundIfFirst();
    PendingLevel::set(currentlevel); // LevelScenario::SetCurrentlevel
    // A missing inventory has been reported by the start-up; the room still starts.
    if (engine::Ref<InventoryManager> inventory = Managers::Inventory()) {
        inventory->EquipItem("Phone");
    }
    // From here on remarks, pick-ups and doors that ask for the current room get this one.
    runtime().services().publish<Panorama>(*this);
    SaveManager::getInstance().updateAptName(resourceAptName);
}

engine::Sequence Panorama::Fade(float duration, float _from, float to) {
    // Despite its name, deltaTime holds the time elapsed since the fade began. The lambda and the
    // references use this object, so the sequence must not outlive the room.
    co_await fadeDarkness(*this, deltaTime, duration, _from, to,
                          [this](float dark) { SetDarcScreen(dark); });
}

void Panorama::SetDarcScreen(float dark) {
    if (engine::Image* overlay = image.getIfAlive()) {
        overlay->color = {0, 0, 0, dark};
    }
}

void Panorama::PlaySoundIfFirst() {
    if (disposableSoundNumber >= 0) {
        AudioManager::Instance()->PlayCharacterVoice(AudioManager::eSound::APT_DISPOSABLE,
                                                     disposableSoundNumber, 0);
    }
}

// Empty when no room is alive, so callers need no null check but must accept a name that matches
// no room.
std::string Panorama::currentName() {
    Panorama* room = lastLoadablePanorama().getIfAlive();
    return room ? room->object().name() : std::string();
}

namespace {

const engine::RequiresTag overlayTag("Apartment", "DarckScreenImage",
                                     "a room fades in through the darkness overlay's image");
const engine::ComponentRegistration<Panorama> registration("Panorama", [](auto& f) {
    f.add("soundOnAwakeType", &Panorama::soundOnAwakeType)
        .add("soundNumber", &Panorama::soundNumber)
        .add("disposableSoundNumber", &Panorama::disposableSoundNumber)
        .add("currentlevel", &Panorama::currentlevel)
        .add("isControlActive", &Panorama::isControlActive)
        .add("fadeOutTime", &Panorama::fadeOutTime)
        .add("isFadeEnable", &Panorama::isFadeEnable)
        .add("resourceAptName", &Panorama::resourceAptName);
});

const engine::StateKeys roomKey("room", [](engine::Runtime&) -> nlohmann::json {
    // Gives a JSON null rather than an empty string when there is no live room.
    Panorama* room = Panorama::lastLoadablePanorama().getIfAlive();
    return room ? nlohmann::json(room->object().name()) : nlohmann::json(nullptr);
});
} // namespace

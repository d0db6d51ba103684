/*
 * Derives the next puzzle step from the save and gives its hint once that step has stayed the same
 * for delaySeconds of counted time. tick reads the save at intervals, restarts the count when the
 * step changes, and speaks only if hintsWanted and playerFree agree. The numeric value of a Step
 * is the index into both hints and voices, so the enum and the two lists have to keep the same
 * order.
 */
#include "story/idle_hint.hpp"

#include "audio/sounds_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/player_view.hpp"
#include "core/save_data.hpp"
#include "core/save_manager.hpp"
#include "core/settings.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cstddef>

namespace {

const engine::ComponentRegistration<IdleHint> registration("IdleHint", [](auto& f) {
    f.add("delaySeconds", &IdleHint::delaySeconds)
        .add("hints", &IdleHint::hints)
        .add("voices", &IdleHint::voices)
        .add("idleSeconds", &IdleHint::idleSeconds);
});

constexpr float kReadInterval = 1.0f;

bool everHeld(const Save& save, const char* item) {
    return std::any_of(save.equpeditemsList.begin(), save.equpeditemsList.end(),
                       [item](const InventoryItem& held) { return held.itemName == item; });
}

// An open safe counts too; without that, a save with the safe open and another tempState would
// fall back to FUSE_BOARD and not reach END_DOOR.
bool boardDone(const Save& save) {
    return save.safeState == SafeState::CLOSE_SAFE_LIGHT ||
           save.safeState == SafeState::OPEN_SAFE || save.tempState == SafeState::CLOSE_SAFE_LIGHT;
}

} // namespace

// The tests run in chain order and the first one not met decides. A save with "Flashlight" and
// "Charge" but no "Knife" therefore gives KNIFE, although a later step is already done.
IdleHint::Step IdleHint::nextStep(const Save& save) {
    if (save.apt7IsLoad || save.finished) {
        return Step::DONE;
    }
    if (save.aptName.empty() || save.aptName == "apt_0_0") {
        return Step::ENTER_FLAT;
    }
    if (!everHeld(save, "Flashlight")) {
        return Step::FLASHLIGHT;
    }
    if (!everHeld(save, "Knife")) {
        return Step::KNIFE;
    }
    if (!everHeld(save, "Charge")) {
        return Step::CHARGER;
    }
    // An index of 0 still needs charging, 1 needs unlocking, and from 2 on the phone is done.
    if (save.phoneImageIndex < 1) {
        return Step::CHARGE_PHONE;
    }
    if (save.phoneImageIndex < 2) {
        return Step::UNLOCK_PHONE;
    }
    if (!boardDone(save)) {
        return Step::FUSE_BOARD;
    }
    if (save.safeState != SafeState::OPEN_SAFE) {
        return Step::OPEN_SAFE;
    }
    return Step::END_DOOR;
}

void IdleHint::onFirstFrame() {
    engine::AudioSource& own = object().addComponent<engine::AudioSource>();
    own.setPlayOnAwake(false);
    voice_ = own;
}

void IdleHint::tick() {
    sinceRead_ += frameTime();
    // The first tick reads at once. Otherwise step_ would keep its initial DONE, which silences
    // hints, until the interval had passed.
    if (!knowStep_ || sinceRead_ >= kReadInterval) {
        sinceRead_ = 0;
        const Step now = nextStep(SaveManager::getInstance().read());
        if (!knowStep_ || now != step_) {
            step_ = now;
            knowStep_ = true;
            idleSeconds = 0;
        }
    }
    // Holding the count at 0 means that switching hints on again starts a full delay instead of
    // releasing a hint at once.
    if (step_ == Step::DONE || !hintsWanted()) {
        idleSeconds = 0;
        return;
    }
    idleSeconds += frameTime();
    // A hint waits for the player to be free to hear it; the wait does not start over.
    if (idleSeconds >= delaySeconds && playerFree()) {
        idleSeconds = 0;
        say(step_);
    }
}

bool IdleHint::hintsWanted() const {
    const Settings* settings = Settings::Find(runtime().world());
    // Without a Settings object hints count as wanted.
    return settings == nullptr || settings->hints;
}

bool IdleHint::playerFree() const {
    engine::Ref<PlayerView> player = PlayerView::Instance();
    if (!player || !player->isAlive1()) {
        return false;
    }
    // A missing sound manager or voice source counts as silence and does not hold the hint back.
    engine::Ref<SoundsManager> sounds = Managers::Sounds();
    const engine::AudioSource* speaking = sounds ? sounds->voiceSource.getIfAlive() : nullptr;
    return speaking == nullptr || !speaking->isPlaying();
}

void IdleHint::say(Step step) {
    const auto index = static_cast<std::size_t>(step);
    // tick has already reset the count, so a missing hint is warned about once per delay, not in
    // every frame.
    if (index >= hints.size()) {
        engine::Log::warning("IdleHint on '" + object().name() + "' has no hint for step " +
                             std::to_string(index));
        return;
    }
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, hints[index]);
    engine::AudioSource* source = voice_.getIfAlive();
    // The voice is optional: with a short list or an empty entry the text has still been sent.
    if (source != nullptr && index < voices.size() && voices[index]) {
        source->setClip(voices[index]);
        source->play();
    }
}

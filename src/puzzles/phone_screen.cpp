/*
 * Slides the phone panel in and out on a click, and keeps the picture on the phone's screen in
 * step with the saved progress index. The panel and the screen do not call each other: the screen
 * follows UPDATE_PHONE, which the keypad broadcasts on unlocking, and reads the save on its first
 * frame. A click takes control from the player for two frames while the slide starts.
 */
#include "puzzles/phone_screen.hpp"

#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "core/player_view.hpp"
#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/position_tween.hpp"

#include <stdexcept>
#include <string>

void InteractiveMobile::OnClick() {
    engine::Ref<PlayerView> player = PlayerView::Instance();
    // The click is dropped when there is no player view, while the slow-snow flag is up, or when
    // the player has no control.
    if (!player || player->slowSnowActive() || !player->isAlive1()) {
        return;
    }
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    startSequence("WaitAndSetActive", WaitAndSetActive());
    if (isShowed) {
        Hide();
    } else {
        Show();
    }
}

void InteractiveMobile::Show() {
    PlayAllAudioSources();
    // The flag changes as the slide starts, not when it ends, so the next accepted click reverses
    // a panel that is still moving.
    isShowed = true;
    panelTween().playForward();
}

void InteractiveMobile::Hide() {
    panelTween().playReverse();
    isShowed = false;
}

engine::Sequence InteractiveMobile::WaitAndSetActive() {
    // A tap lasts until the end of the frame after its release. Waiting two frames lets it run
    // out; with control back sooner, the viewer could pass the same tap on to the room.
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
}

engine::PositionTween& InteractiveMobile::panelTween() const {
    engine::PositionTween* tween =
        mobilePhone ? mobilePhone->getComponent<engine::PositionTween>() : nullptr;
    if (!tween) {
        throw std::runtime_error(mobilePhone ? "the phone panel '" + mobilePhone->name() +
                                                   "' has no position tween to slide it"
                                             : std::string("the phone has no panel (mobilePhone)"));
    }
    return *tween;
}

void PhoneImages::onCreate() {
    // Listening starts at creation rather than on the first frame, so an update sent in between is
    // not missed. onDestroy must remove the same object and method pair, or the messenger would
    // keep a listener that is gone.
    Messenger<int>::AddListener(GameEvent::UPDATE_PHONE, this, &PhoneImages::OnUpdate);
}

void PhoneImages::onDestroy() {
    Messenger<int>::RemoveListener(GameEvent::UPDATE_PHONE, this, &PhoneImages::OnUpdate);
}

void PhoneImages::onFirstFrame() {
    showIndex(SaveManager::getInstance().getPhoneIndex());
}

void PhoneImages::OnUpdate(int index) {
    // The index is passed to the save before it is drawn. The keypad's unlock sends 2, which then
    // shows sprites[2], so the list needs at least three sprites.
    SaveManager::getInstance().updatePhoneIndex(index);
    showIndex(index);
}

void PhoneImages::showIndex(int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        throw std::out_of_range("the phone screen '" + object().name() + "' has " +
                                std::to_string(sprites.size()) +
                                " sprites, none for progress index " + std::to_string(index));
    }
    engine::Image* screen = object().getComponent<engine::Image>();
    if (!screen) {
        throw std::runtime_error("the phone screen '" + object().name() + "' has no image");
    }
    screen->sprite = sprites[index];
    // Index 1 brings the number keys up, and no index hides them here: the keypad switches off its
    // own keys before it broadcasts 2.
    if (index == 1) {
        for (const auto& key : numbers) {
            if (key) {
                key->setActive(true);
            }
        }
    }
}

namespace {
const engine::ComponentRegistration<InteractiveMobile> mobile("InteractiveMobile", [](auto& f) {
    describeBaseInteractiveObj(f);
    f.add("mobilePhone", &InteractiveMobile::mobilePhone)
        .add("isShowed", &InteractiveMobile::isShowed);
});
const engine::OperationRegistration<InteractiveMobile> mobileOperations([](auto& ops) {
    // Show and Hide called as operations skip OnClick's checks and its two-frame hold on control.
    ops.add("Show", &InteractiveMobile::Show)
        .add("Hide", &InteractiveMobile::Hide)
        .add("OnClick", &InteractiveMobile::OnClick);
});
const engine::ComponentRegistration<PhoneImages> screen("PhoneImages", [](auto& f) {
    f.add("sprites", &PhoneImages::sprites).add("numbers", &PhoneImages::numbers);
});
} // namespace

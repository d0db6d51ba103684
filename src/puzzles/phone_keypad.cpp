/*
 * Takes the phone's passcode one key at a time and lights a dot for each key. The dot row sets the
 * length of an entry: index counts the keys taken, and once it reaches the number of circles
 * further keys are ignored until a reset. The keypad keeps the typed text beside that count, so
 * the two have to grow and be cleared together. A match hides the keys and dots and broadcasts the
 * phone's new progress.
 */
#include "puzzles/phone_keypad.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"

namespace {

const RequiresClips keyClick("INVENTORY_SOUNDS", {7}, "the phone unlocking");

void setActive(const engine::Ref<engine::Image>& widget, bool active) {
    if (widget) {
        widget->object().setActive(active);
    }
}

// The dots' operations, bound on each kind of dot row.
template <class T> void addDotOperations(typename engine::OperationRegistration<T>::Adder& ops) {
    // The casts turn pointers to EntryDots members into pointers to members of T, the registered
    // class, since the plain expression has the base class's type even when written through T.
    ops.add("increaseIndex", static_cast<void (T::*)()>(&EntryDots::increaseIndex))
        .add("resetIndex", static_cast<void (T::*)()>(&EntryDots::resetIndex));
}

} // namespace

void EntryDots::increaseIndex() {
    // A row without circles is full from the start (0 >= 0), so this check also keeps the index
    // below from running past an empty list.
    if (full()) {
        return;
    }
    // The dot is lit before the count moves on: with index 0 this lights circles[0] and leaves
    // index at 1.
    setActive(circles[static_cast<std::size_t>(index)], true);
    ++index;
}

void EntryDots::resetIndex() {
    index = 0;
    for (const auto& circle : circles) {
        setActive(circle, false);
    }
}

std::string PhonePassword::passcode() {
    return password.empty() ? PuzzleAnswers::read(runtime().resources()).passcode : password;
}

void PhonePassword::updatePassword(std::string number) {
    // Checked before the click, so a key pressed on a full row makes no sound and adds nothing.
    if (full()) {
        return;
    }
    playClick();
    increaseIndex();
    // One call lights one dot however long number is, so the dots match the text only when each
    // key sends a single character.
    currentValue += number;
    // The match is tested before the full row. With four dots and a four-digit code, the fourth
    // key makes index 4: the right code unlocks, a wrong one plays the error and returns index to
    // 0.
    if (currentValue == passcode()) {
        unlock();
    } else if (full()) {
        if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
            sounds->PlaySound(CURRENT_LEVEL::INVENTORY_SOUNDS, 7, false, 1.0f, false);
        }
        clearPassword();
    }
}

void PhonePassword::clearPassword() {
    // Dots and text go together; with old text left behind, the next digits would be added to it
    // and the comparison would fail.
    resetIndex();
    currentValue.clear();
}

void PhonePassword::unlock() {
    for (const auto& key : numbers) {
        setActive(key, false);
    }
    for (const auto& circle : circles) {
        setActive(circle, false);
    }
    // The entry stays full, so keys pressed from now on are ignored.
    Messenger<int>::Broadcast(GameEvent::UPDATE_PHONE, 2);
}

void PhonePassword::playClick() {
    const std::vector<engine::AudioSource*> sources = object().getComponents<engine::AudioSource>();
    // The first click uses source 0, the next source 1, and so on in turn. The flag flips even
    // when the source is missing, so with a single source every second click is silent, and the
    // warning is logged once.
    const std::size_t next = switchAudio ? 1 : 0;
    if (next < sources.size()) {
        sources[next]->play();
    } else if (!warnedAboutClicks_) {
        warnedAboutClicks_ = true;
        engine::Log::warning("The keypad '" + object().name() + "' has " +
                             std::to_string(sources.size()) +
                             " audio sources; its key clicks take turns on two");
    }
    switchAudio = !switchAudio;
}

void PhoneNumber::playClick() {
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->play();
    }
}

namespace {
const engine::ComponentRegistration<PhonePassword> keypad("PhonePassword", [](auto& f) {
    f.add("password", &PhonePassword::password)
        .add("circles", &PhonePassword::circles)
        .add("numbers", &PhonePassword::numbers);
});
const engine::OperationRegistration<PhonePassword> keypadOperations([](auto& ops) {
    ops.add("updatePassword", &PhonePassword::updatePassword)
        .add("clearPassword", &PhonePassword::clearPassword);
    addDotOperations<PhonePassword>(ops);
});
const engine::ComponentRegistration<Passcode> dots("Passcode", [](auto& f) {
    f.add("circles", &Passcode::circles);
});
const engine::OperationRegistration<Passcode> dotsOperations([](auto& ops) {
    addDotOperations<Passcode>(ops);
});
const engine::ComponentRegistration<PhoneNumber> key("PhoneNumber");
const engine::OperationRegistration<PhoneNumber> keyOperations([](auto& ops) {
    ops.add("playClick", &PhoneNumber::playClick);
});
} // namespace

/*
 * Plays a button's click on an audio source that the component adds to its object on the first
 * frame. Each request picks a clip by whether the shared counter is odd or even, plays it at the
 * stored effects volume and then advances the counter.
 */
#include "audio/click_sound.hpp"

#include "core/settings_file.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

namespace {

const engine::ComponentRegistration<ClickSound> registration("ClickSound", [](auto& f) {
    f.add("sound1", &ClickSound::sound1).add("sound2", &ClickSound::sound2);
});

const engine::OperationRegistration<ClickSound> operations([](auto& ops) {
    ops.add("PlaySound", &ClickSound::PlaySound);
});

// Starts at 1 because odd numbers choose sound1: clicks 1, 2, 3 play sound1, sound2, sound1.
struct NextClick {
    int number = 1;
};

} // namespace

int& ClickSound::count() {
    return engine::Runtime::current().services().value<NextClick>().number;
}

void ClickSound::onFirstFrame() {
    engine::AudioSource& own = object().addComponent<engine::AudioSource>();
    // Keeps the new source silent until PlaySound asks for a click.
    own.setPlayOnAwake(false);
    own.setClip(sound1);
    source_ = own;
}

void ClickSound::PlaySound() {
    engine::AudioSource* target = source();
    if (target == nullptr) {
        return; // asked before its first frame made the source
    }
    const engine::ClipRef& clip = count() % 2 != 0 ? sound1 : sound2;
    target->setClip(clip);
    // The menu's clicks are effects: they follow the effects volume of the settings panel.
    target->setVolume(SettingsFile::current().effectsVolume);
    target->playOneShot(clip);
    // Advanced after the click is played, so a request that came too early does not use up a
    // clip's turn.
    ++count();
}

#include "audio/click_sound.hpp"

#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"

namespace {

const engine::ComponentRegistration<ClickSound> registration("ClickSound", [](auto& f) {
    f.add("sound1", &ClickSound::sound1).add("sound2", &ClickSound::sound2);
});

} // namespace

int ClickSound::count = 1;

engine::AudioSource* ClickSound::source() const {
    return object().getComponent<engine::AudioSource>();
}

void ClickSound::onFirstFrame() {
    object().addComponent<engine::AudioSource>();
    engine::AudioSource* first = source();
    first->setClip(sound1);
    first->setPlayOnAwake(false);
}

void ClickSound::PlaySound() {
    engine::AudioSource* target = source();
    if (target == nullptr) {
        return; // asked before its first frame made the source
    }
    const engine::ClipRef& clip = count % 2 != 0 ? sound1 : sound2;
    target->setClip(clip);
    target->playOneShot(clip);
    ++count;
}

/*
 * Shows darkness as the alpha of a black image. FadeOut and StartBlinking each stop the running
 * sequence before starting their own, because both kinds use deltaTime as their clock and write
 * the same image through SetDarcScreen. While the image is unset, writes are dropped and the
 * darkness reads as 0.
 */
#include "story/darkness_screen_effect.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/state_dump.hpp"
#include "world/darkness_fade.hpp"

namespace {

const engine::ComponentRegistration<DarcScreenEffect> registration("DarcScreenEffect", [](auto& f) {
    f.add("image", &DarcScreenEffect::image).add("deltaTime", &DarcScreenEffect::deltaTime);
});

// A missing overlay is dumped as null, which keeps it apart from an overlay with darkness 0.
const engine::StateKeys darknessKey("darkness", [](engine::Runtime&) -> nlohmann::json {
    DarknessOverlay* overlay = DarknessOverlay::Instance().get();
    return overlay ? nlohmann::json(overlay->darkness()) : nlohmann::json(nullptr);
});

} // namespace

void DarcScreenEffect::onCreate() {
    // The first overlay stays the only one; a destroyed one counts as absent.
    if (!becomeTheOverlay()) {
        runtime().world().destroy(object());
        return;
    }
    // Replaces any image that content put into the field.
    image = engine::Ref<engine::Image>(object().getComponent<engine::Image>());
}

void DarcScreenEffect::SetDarcScreen(float dark) {
    if (image) {
        image->color = engine::Color{0, 0, 0, dark};
    }
}

float DarcScreenEffect::darkness() const {
    return image ? image->color.a : 0.0f;
}

void DarcScreenEffect::FadeOut(float duration, float _from, float to) {
    StopAll();
    startSequence("Fade", Fade(duration, _from, to));
}

void DarcScreenEffect::StartBlinking(float duration) {
    StopAll();
    startSequence("IE_Lighter", IE_Lighter(duration));
}

void DarcScreenEffect::StopAll() {
    stopAllSequences();
}

engine::Sequence DarcScreenEffect::Fade(float duration, float _from, float to) {
    co_await fadeDarkness(*this, deltaTime, duration, _from, to,
                          [this](float dark) { SetDarcScreen(dark); });
}

engine::Sequence DarcScreenEffect::IE_Lighter(float duration) {
    // The sound starts once with the flicker; the flicker does not stop it.
    if (auto* sound = object().getComponent<engine::AudioSource>()) {
        sound->play();
    } else {
        engine::Log::warning("The darkness overlay " + object().name() +
                             " has no audio source for its flicker sound");
    }
    engine::Random& random = runtime().random();
    // The clock adds up the drawn waits, not measured frame time. With waits of 0.06 to 0.11
    // seconds, a duration of 1 takes between 10 and 17 changes, and the sum passes the duration by
    // no more than one wait. A duration of 0 skips the loop but still plays the sound.
    deltaTime = 0;
    while (deltaTime < duration) {
        const float wait = random.range(0.06f, 0.11f);
        co_await engine::waitSeconds(wait);
        deltaTime += wait;
        SetDarcScreen(random.range(0.0f, 0.8f));
    }
    SetDarcScreen(0);
}

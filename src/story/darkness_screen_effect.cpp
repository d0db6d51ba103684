#include "story/darkness_screen_effect.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/state_dump.hpp"

namespace {

const engine::ComponentRegistration<DarcScreenEffect> registration("DarcScreenEffect", [](auto& f) {
    f.add("image", &DarcScreenEffect::image).add("deltaTime", &DarcScreenEffect::deltaTime);
});

const engine::StateKeys darknessKey("darkness", [](engine::Runtime&) -> nlohmann::json {
    DarcScreenEffect* overlay = DarcScreenEffect::Instance().get();
    return overlay ? nlohmann::json(overlay->darkness()) : nlohmann::json(nullptr);
});

constexpr char kCannotStop[] = "Coroutines can't be stopped.";

} // namespace

engine::Ref<DarcScreenEffect> DarcScreenEffect::instance;

DarcScreenEffect::Access DarcScreenEffect::Instance() {
    return Access(instance);
}

void DarcScreenEffect::onCreate() {
    // The first overlay stays the only one; a destroyed one counts as absent.
    if (instance && instance.get() != this) {
        runtime().world().destroy(object());
        return;
    }
    image = engine::Ref<engine::Image>(object().getComponent<engine::Image>());
    instance = engine::Ref<DarcScreenEffect>(this);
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
    deltaTime = 0;
    const float delta = to - _from;
    while (deltaTime < duration) {
        deltaTime += frameTime();
        co_await engine::nextFrame();
        // Not clamped: the last step may pass `to` by one frame's share.
        SetDarcScreen(_from + delta * deltaTime / duration);
    }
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
    deltaTime = 0;
    while (deltaTime < duration) {
        const float wait = random.range(0.06f, 0.11f);
        co_await engine::waitSeconds(wait);
        deltaTime += wait;
        SetDarcScreen(random.range(0.0f, 0.8f));
    }
    SetDarcScreen(0);
}

void DarcScreenEffect::Access::SetDarcScreen(float dark) {
    if (DarcScreenEffect* overlay = get()) {
        overlay->SetDarcScreen(dark);
    }
}

void DarcScreenEffect::Access::FadeOut(float duration, float _from, float to) {
    if (DarcScreenEffect* overlay = get()) {
        overlay->FadeOut(duration, _from, to);
    } else {
        engine::Log::warning(kCannotStop);
    }
}

void DarcScreenEffect::Access::StartBlinking(float duration) {
    if (DarcScreenEffect* overlay = get()) {
        overlay->StartBlinking(duration);
    } else {
        engine::Log::warning(kCannotStop);
    }
}

void DarcScreenEffect::Access::StopAll() {
    if (DarcScreenEffect* overlay = get()) {
        overlay->StopAll();
    } else {
        engine::Log::warning(kCannotStop);
    }
}

float DarcScreenEffect::Access::darkness() const {
    DarcScreenEffect* overlay = get();
    return overlay ? overlay->darkness() : 0.0f;
}

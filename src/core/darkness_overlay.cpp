/*
 * Hands callers the running darkness overlay and forwards their calls to it. An overlay registers
 * itself with the runtime's services through becomeTheOverlay, and Instance wraps what it finds
 * there in an Access. Each forwarding call checks again that the overlay is alive, so an Access
 * kept past its destruction falls into the absent case.
 */
#include "core/darkness_overlay.hpp"

#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace {
constexpr char kCannotStop[] = "Coroutines can't be stopped.";
} // namespace

DarknessOverlay::Access DarknessOverlay::Instance() {
    return Access(engine::Runtime::current().services().find<DarknessOverlay>());
}

bool DarknessOverlay::becomeTheOverlay() {
    engine::Services& services = runtime().services();
    engine::Ref<DarknessOverlay> running = services.find<DarknessOverlay>();
    // An overlay that is already published may call this again and still gets true; a second one
    // gets false and leaves the first in place.
    if (running && running.get() != this) {
        return false;
    }
    services.publish<DarknessOverlay>(*this);
    return true;
}

void DarknessOverlay::Access::SetDarcScreen(float dark) {
    if (DarknessOverlay* overlay = get()) {
        overlay->SetDarcScreen(dark);
    }
}

void DarknessOverlay::Access::FadeOut(float duration, float _from, float to) {
    if (DarknessOverlay* overlay = get()) {
        overlay->FadeOut(duration, _from, to);
    } else {
        engine::Log::warning(kCannotStop);
    }
}

void DarknessOverlay::Access::StartBlinking(float duration) {
    if (DarknessOverlay* overlay = get()) {
        overlay->StartBlinking(duration);
    } else {
        engine::Log::warning(kCannotStop);
    }
}

void DarknessOverlay::Access::StopAll() {
    if (DarknessOverlay* overlay = get()) {
        overlay->StopAll();
    } else {
        engine::Log::warning(kCannotStop);
    }
}

float DarknessOverlay::Access::darkness() const {
    DarknessOverlay* overlay = get();
    return overlay ? overlay->darkness() : 0.0f;
}

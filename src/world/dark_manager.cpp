/*
 * Decides on create whether this room's lamp flickers and, if so, starts a sequence that waits and
 * then calls the overlay. The sequence id in `blinking` doubles as the mark that a flicker was
 * planned, which StopBlinking relies on.
 */
#include "world/dark_manager.hpp"

#include "core/darkness_overlay.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"

namespace {

const engine::ComponentRegistration<DarkManager> registration("DarkManager", [](auto& f) {
    f.add("delay", &DarkManager::delay)
        .add("from_", &DarkManager::from_)
        .add("to", &DarkManager::to)
        .add("duration", &DarkManager::duration)
        .add("percentGoodLamp", &DarkManager::percentGoodLamp);
});

} // namespace

void DarkManager::onCreate() {
    engine::Random& random = runtime().random();
    // With percentGoodLamp at 50 a draw of 49 leaves the lamp steady and a draw of 50 goes on to
    // the flicker.
    if (random.range(0, 100) < percentGoodLamp) {
        return;
    }
    delay = random.range(from_, to);
    blinking = startSequence("WaitAnddStartBlinking", WaitAnddStartBlinking(duration, delay));
}

// A flicker still waiting must not outlive its room.
void DarkManager::onDestroy() {
    StopBlinking();
}

void DarkManager::StopBlinking() {
    if (!blinking) {
        return;
    }
    stopSequence(blinking);
    // Also when the delay has run out: whatever the overlay runs now stops, whoever started it.
    DarknessOverlay::Instance()->StopAll();
}

engine::Sequence DarkManager::WaitAnddStartBlinking(float duration_, float delay_) {
    co_await engine::waitSeconds(delay_);
    DarknessOverlay::Instance()->StartBlinking(duration_);
}

/*
 * Keeps the player's slow snow on from this object's first frame until its destruction, and reacts
 * to Show according to buttonType. One type hides the interactive object beside it; the other
 * darkens the screen, waits for that fade, creates the next object from its template and removes
 * its own, which also switches the snow off.
 */
#include "world/button_slow_snow.hpp"

#include "core/darkness_overlay.hpp"
#include "core/player_view.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/operations.hpp"
#include "world/ui_interactive_object.hpp"

void ButtonSlowSnow::onFirstFrame() {
    if (engine::Ref<PlayerView> viewer = PlayerView::Instance()) {
        viewer->setSlowSnowActive(true);
    }
}

void ButtonSlowSnow::onDestroy() {
    if (engine::Ref<PlayerView> viewer = PlayerView::Instance()) {
        viewer->setSlowSnowActive(false);
    }
}

void ButtonSlowSnow::Show() {
    switch (buttonType) {
    case eType::nextPonoramaName:
        // Announced before the fade so that the template's content can be prepared during the
        // wait, not at the moment it is instantiated.
        runtime().resources().lookAhead().expectTemplate(nextPonoramaName);
        DarknessOverlay::Instance()->FadeOut(duration, _from, to);
        startSequence("WaitAndLoad", WaitAndLoad(duration));
        break;
    case eType::INTERACTIVE_OBJECT:
        if (auto* view = object().getComponent<UIInteractiveObject>()) {
            view->Hide();
        }
        break;
    }
}

engine::Sequence ButtonSlowSnow::WaitAndLoad(float wait) {
    // The wait equals the fade's duration, so the exchange happens once the screen has reached its
    // target darkness. The way back starts from 1, so a value of to other than 1 would show as a
    // jump.
    co_await engine::waitSeconds(wait);
    engine::SceneObject& next = engine::instantiate(runtime(), nextPonoramaName);
    next.setName(nextPonoramaName);
    DarknessOverlay::Instance()->FadeOut(wait, 1, 0);
    // Destroying the own object comes last because the steps above still read this behaviour's
    // fields.
    runtime().world().destroy(object());
}

namespace {
const engine::EnumRegistration<ButtonSlowSnow::eType>
    types("ButtonSlowSnow.eType",
          {{"INTERACTIVE_OBJECT", ButtonSlowSnow::eType::INTERACTIVE_OBJECT},
           {"nextPonoramaName", ButtonSlowSnow::eType::nextPonoramaName}});
const engine::OperationRegistration<ButtonSlowSnow> operations([](auto& ops) {
    ops.add("OnClick", &ButtonSlowSnow::OnClick).add("Show", &ButtonSlowSnow::Show);
});
const engine::ComponentRegistration<ButtonSlowSnow> registration("ButtonSlowSnow", [](auto& f) {
    describeBaseInteractiveObj(f);
    f.add("duration", &ButtonSlowSnow::duration)
        .add("_from", &ButtonSlowSnow::_from)
        .add("to", &ButtonSlowSnow::to)
        .addTemplateName("nextPonoramaName", &ButtonSlowSnow::nextPonoramaName)
        .add("buttonType", &ButtonSlowSnow::buttonType);
});
} // namespace

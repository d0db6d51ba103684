/*
 * Asks once, on the first frame, whether a save can be continued, and sets both the start label
 * and the new-game button's visibility from that single answer.
 */
#include "frontend/start_choice.hpp"

#include "frontend/load_last.hpp"
#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace {

const engine::ComponentRegistration<StartChoice> registration("StartChoice", [](auto& f) {
    f.add("label", &StartChoice::label)
        .add("newGameButton", &StartChoice::newGameButton)
        .add("continueText", &StartChoice::continueText)
        .add("newGameText", &StartChoice::newGameText);
});

} // namespace

void StartChoice::onFirstFrame() {
    const bool resumes = LoadLast::canContinue();
    // Either link may be left unset; the other is still updated.
    if (label) {
        label->text = resumes ? continueText : newGameText;
    }
    if (newGameButton) {
        newGameButton->setActive(resumes);
    }
}

/*
 * Opens and closes the electrical board over the HUD, and tests its switches against the answer
 * pattern. The opener swaps two sets of objects: the board with its backgrounds, and the HUD
 * objects it covers. The check runs only when checkTriggers is called; a match goes to the safe
 * manager and then to the sound manager, and a mismatch changes nothing.
 */
#include "puzzles/electr_board.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/managers.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/toggle.hpp"
#include "puzzles/safe_manager.hpp"

#include <stdexcept>
#include <string>

namespace {

const RequiresClips boardVoice("INVENTORY_SOUNDS", {8}, "the board coming back to life");

// Unset handles are skipped, so content may leave out a background or keep an empty entry in
// activeObjects.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

} // namespace

void ShowElectrBoard::show() {
    setActive(backElectBoard, true);
    setActive(blackBack, true);
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) {
        source->play();
    }
    setActive(electrBoard, true);
    for (const auto& hidden : activeObjects) {
        setActive(hidden, false);
    }
    // Only the image is disabled, not the whole object, whose audio sources have just been
    // started.
    setOwnImageEnabled(false);
}

void ShowElectrBoard::hide() {
    setActive(backElectBoard, false);
    setActive(blackBack, false);
    setActive(electrBoard, false);
    // Turns on every object in the list, including one that was already off before show: the
    // earlier state is not kept.
    for (const auto& hidden : activeObjects) {
        setActive(hidden, true);
    }
    setOwnImageEnabled(true);
}

bool ShowElectrBoard::isOpen() const {
    // A destroyed or unset board counts as closed, and so does one that is itself active under an
    // inactive parent.
    const engine::SceneObject* board = electrBoard.getIfAlive();
    return board != nullptr && board->activeInHierarchy();
}

void ShowElectrBoard::setOwnImageEnabled(bool enabled) {
    if (auto* image = object().getComponent<engine::Image>()) {
        image->setEnabled(enabled);
    }
}

void ElectBoardTriggerState::checkTriggers() {
    // A wrong number of switches raises an error here, while matchesPattern just answers false, so
    // a caller that only asks for the match gets no exception for it.
    if (toggles.size() != SwitchPattern::kSwitches) {
        throw std::runtime_error("the electrical board '" + object().name() + "' has " +
                                 std::to_string(toggles.size()) + " switches in toggles, and " +
                                 "its pattern needs " + std::to_string(SwitchPattern::kSwitches));
    }
    if (!matchesPattern()) {
        return;
    }
    // The two managers are looked up separately: without a safe manager the voice line still
    // plays, and the other way round.
    if (engine::Ref<SafeManager> safe = Managers::Safe()) {
        safe->enableSafe();
    }
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->PlayCharacterVoice(CURRENT_LEVEL::INVENTORY_SOUNDS, 8, 0);
    }
}

bool ElectBoardTriggerState::matchesPattern() const {
    if (toggles.size() != SwitchPattern::kSwitches) {
        return false;
    }
    // A pattern given in content wins; otherwise the answers are read again at each check.
    const SwitchPattern answer =
        pattern.given ? pattern : PuzzleAnswers::read(runtime().resources()).pattern;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        // Off positions count as much as on ones. If the answer starts on, off and the first two
        // switches are both on, the loop passes i = 0 and fails at i = 1. An unset switch also
        // fails the match.
        if (!toggles[i] || toggles[i]->isOn() != answer.on[i]) {
            return false;
        }
    }
    return true;
}

namespace {
const engine::ComponentRegistration<ShowElectrBoard> opener("ShowElectrBoard", [](auto& f) {
    f.add("electrBoard", &ShowElectrBoard::electrBoard)
        .add("activeObjects", &ShowElectrBoard::activeObjects)
        .add("blackBack", &ShowElectrBoard::blackBack)
        .add("backElectBoard", &ShowElectrBoard::backElectBoard);
});
const engine::OperationRegistration<ShowElectrBoard> openerOperations([](auto& ops) {
    ops.add("show", &ShowElectrBoard::show).add("hide", &ShowElectrBoard::hide);
});
const engine::ComponentRegistration<ElectBoardTriggerState>
    board("ElectBoardTriggerState", [](auto& f) {
        f.add("toggles", &ElectBoardTriggerState::toggles)
            .add("pattern", &ElectBoardTriggerState::pattern);
    });
const engine::OperationRegistration<ElectBoardTriggerState> boardOperations([](auto& ops) {
    ops.add("checkTriggers", &ElectBoardTriggerState::checkTriggers);
});
} // namespace

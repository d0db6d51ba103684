/*
 * Moves the menu's wide picture in two ways that take turns: a drift back and forth while movePano
 * is set, and a glide to one point run as a sequence. The button operations switch between them,
 * stopping the running sequence before they start another. After a glide the picture rests, since
 * movePano stays false until moveToBack or a second press of the same button sets it.
 */
#include "frontend/menu_pano.hpp"

#include "frontend/horizontal_move.hpp"
#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"

namespace {

const engine::ComponentRegistration<MenuPano> registration("MenuPano", [](auto& f) {
    f.add("regularSpeed", &MenuPano::regularSpeed)
        .add("moveToPointSpeed", &MenuPano::moveToPointSpeed)
        .add("rightBorderX", &MenuPano::rightBorderX)
        .add("leftBorderX", &MenuPano::leftBorderX)
        .add("gamePosition", &MenuPano::gamePosition)
        .add("aboutPosition", &MenuPano::aboutPosition)
        .add("settingsPosition", &MenuPano::settingsPosition)
        .add("aboutClicked", &MenuPano::aboutClicked)
        .add("settingClicked", &MenuPano::settingClicked)
        .add("moveToPointFlag", &MenuPano::moveToPointFlag)
        .add("rightBorder", &MenuPano::rightBorder)
        .add("movePano", &MenuPano::movePano);
});

const engine::OperationRegistration<MenuPano> operations([](auto& ops) {
    ops.add("moveToGame", &MenuPano::moveToGame)
        .add("moveToAbout", &MenuPano::moveToAbout)
        .add("moveToSetting", &MenuPano::moveToSetting)
        .add("moveToBack", &MenuPano::moveToBack);
});

// The drift turns at these, whatever rightBorderX and leftBorderX hold.
constexpr float kLeftTurn = -3700;
constexpr float kRightTurn = 3700;

} // namespace

float MenuPano::x() const {
    return localX(object());
}

void MenuPano::moveBy(float dx) {
    moveWorldX(object(), dx);
}

void MenuPano::onFirstFrame() {
    // Overrides whatever the content gave for movePano, so the menu starts out drifting.
    movePano = true;
}

void MenuPano::tick() {
    MovePano();
}

void MenuPano::MovePano() {
    if (!movePano) {
        return;
    }
    const float step = regularSpeed * frameTime();
    // rightBorder holds the direction: false drifts left, true drifts right. It changes only at a
    // turn, so the direction lasts between ticks.
    if (x() >= kLeftTurn && !rightBorder) {
        moveBy(-step);
    }
    if (x() <= kLeftTurn) {
        rightBorder = true;
    }
    // On the tick that reaches the left turn both moves run and cancel out: with a step of 10,
    // -3695 goes to -3705, the flag is set, and the picture is back at -3695. From the next tick
    // it goes right only.
    if (!(x() > kLeftTurn && !rightBorder)) {
        if (x() <= kRightTurn) {
            moveBy(step);
        }
    }
    if (x() >= kRightTurn) {
        rightBorder = false;
    }
}

engine::Sequence MenuPano::moveToPoint(float targetPosition) {
    const float start = x();
    if (targetPosition == start) {
        co_return;
    }
    // The side is fixed at the start, so the arrival test still works when a step jumps over the
    // target.
    const bool left = targetPosition < start;
    while (moveToPointFlag) {
        co_await engine::nextFrame();
        const float step = moveToPointSpeed * frameTime();
        moveBy(left ? -step : step);
        const float now = x();
        // The overshoot is not taken back: gliding left to 100 from 105 with a step of 8 rests at
        // 97.
        if (left ? targetPosition >= now : targetPosition <= now) {
            moveToPointFlag = false;
        }
    }
}

void MenuPano::moveToGame() {
    aboutClicked = false;
    settingClicked = false;
    // An earlier glide has to stop first: both would move the picture and share moveToPointFlag,
    // so the first to arrive would end the other.
    stopAllSequences();
    moveToPointFlag = true;
    movePano = false;
    startSequence("moveToPoint", moveToPoint(gamePosition));
}

void MenuPano::moveToAbout() {
    settingClicked = false;
    stopAllSequences();
    // The first press glides to the point and a second one resumes the drift. moveToSetting and
    // moveToGame clear aboutClicked, so a press after either glides again.
    if (aboutClicked) {
        movePano = true;
    } else {
        moveToPointFlag = true;
        movePano = false;
        startSequence("moveToPoint", moveToPoint(aboutPosition));
    }
    aboutClicked = !aboutClicked;
}

void MenuPano::moveToSetting() {
    aboutClicked = false;
    stopAllSequences();
    if (settingClicked) {
        movePano = true;
    } else {
        moveToPointFlag = true;
        movePano = false;
        startSequence("moveToPoint", moveToPoint(settingsPosition));
    }
    settingClicked = !settingClicked;
}

void MenuPano::moveToBack() {
    movePano = true;
    // Ends a glide still under way, which would otherwise move the picture along with the drift.
    stopAllSequences();
}

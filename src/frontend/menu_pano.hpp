#pragma once

#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

// The menu's wide panorama picture: it drifts slowly between two borders and glides to a fixed
// point when a menu section is chosen.
class MenuPano : public engine::Behaviour {
public:
    float regularSpeed = 50;
    float moveToPointSpeed = 2000;
    // Not read by the drift, which turns at its own borders of -3700 and 3700.
    float rightBorderX = -3700;
    float leftBorderX = 3700;
    float gamePosition = 700;
    float aboutPosition = -1600;
    float settingsPosition = 3700;
    bool aboutClicked = false;
    bool settingClicked = false;
    bool moveToPointFlag = true;
    // The drift's direction: false drifts left, true drifts right.
    bool rightBorder = false;
    bool movePano = false;

    void onFirstFrame() override;
    void tick() override;

    void moveToGame();
    void moveToAbout();
    void moveToSetting();
    void moveToBack();
    engine::Sequence moveToPoint(float targetPosition);
    void MovePano();

private:
    float x() const;
    void moveBy(float dx);
};

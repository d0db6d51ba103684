#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

#include <string>

class UIController;

// Switches a group of pictures while the flashlight is equipped: the light, the electrical
// board and the charger show, this object's own picture hides; any other item switches back.
class TurnLight : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> light;
    engine::Ref<engine::SceneObject> charge;
    engine::Ref<engine::SceneObject> electrBoard;

    void onCreate() override;
    void onDestroy() override;
    void TurnLightOn(std::string itemName);
};

// The wall socket: equipping the charger plugs it in, which uses the charger up, opens the phone
// panel, shows the plugged-in charger and tells the phone it is charged.
class ChargeOnWall : public engine::Behaviour {
public:
    // Whether the charger has been plugged in during this run of the application.
    static bool& chargeEquped();
    engine::Ref<UIController> uiController;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
    void TurnLightOn(std::string itemName);

private:
    void lookUpHud();
    void showPluggedCharger();
};

#pragma once

#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

#include <string>
#include <vector>

// The inventory window: one icon per held item, in pick-up order; clicking an icon equips it.
class InventoryPopup : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> itemIcons;
    std::vector<engine::Ref<engine::Button>> itemButton;
    std::string _curItem;
    engine::Ref<engine::SceneObject> myCamera;
    // How often the uncharged-phone remark has played in this run of the application.
    static int& pickCount();
    // Flips on every click on the flashlight, choosing its on or off sound.
    static bool& flashLightPick();
    std::vector<engine::SpriteRef> allSprites;
    bool charged = false;
    bool phonePicked = false;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void chargePhone(int index);
    void Refresh();
    void OnEquip() { Refresh(); }
    engine::SpriteRef getByName(const std::string& name) const;
    void OnItem(std::string item);
    engine::Sequence PlaySound(float delay, int soundNumber);
};

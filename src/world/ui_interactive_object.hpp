#pragma once

#include "core/base_interactive_obj.hpp"
#include "core/current_level.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/position_tween.hpp"
#include "platform/ui/texture_widget.hpp"

#include <string>
#include <vector>

// One close-up view: a picture slides in over the room, perhaps with a line, and shows a
// changed picture while the view's item is equipped. It uses the shared close-up panel (tagged
// "NewInteractiveObject") and its own panel (tagged "IUI", named like this view's object).
class UIInteractiveObject : public BaseInteractiveObj {
public:
    engine::Ref<engine::TextureWidget> uiTexture;
    std::string pazzleName;
    std::string changedPazzleName;
    int dialogNumber = -1;
    int voiceNumber = 0;
    std::string interactiveItemName;

    // The sprites a panel of the close-up views draws, from the path a room names it by: the
    // item sheet's picture of the panel's own name (a view's picture is named after it).
    static std::vector<std::string> spritesOfPanel(const std::string& path);

    void onCreate() override;
    void onDestroy() override;
    void Show() override;
    void Hide();
    void OnTextureUpdate(std::string itemName);

    engine::SpriteRef getSpriteImage(const std::string& spriteName) const;
    static CURRENT_LEVEL getCurrentLevel(const std::string& levelName);

    engine::Sequence WaitAndSetActive();
    engine::Sequence WaitAndDestroyTexture(float delay);

    // Whether a view's own panel is on screen (opened and not yet hidden), for the state dump.
    bool isOpen() const { return open_; }

private:
    engine::Ref<engine::PositionTween> tp;
    engine::Ref<engine::SceneObject> newInteractiveObject;
    engine::Ref<engine::PositionTween> newTweenPosition;
    engine::Ref<engine::Image> image;
    std::vector<engine::SpriteRef> allSprites;
    bool open_ = false;
};

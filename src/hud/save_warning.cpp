/*
 * Shows a warning from the save manager as a dark strip along the top of the screen and removes it
 * after showSeconds of game time. Each tick takes down an expired banner, then asks the manager
 * for a new warning and builds a canvas, a strip and a text for it. The last text is also kept in
 * a static string for the state dump and shownText(); it outlasts the banner until addSaveWarning
 * clears it.
 */
#include "hud/save_warning.hpp"

#include "core/save_manager.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"
#include "platform/state_dump.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
std::string& shown() {
    static std::string text;
    return text;
}

// Above the HUD and the menu's panels.
constexpr int kBannerSortOrder = 1000;

engine::SceneObject& interfaceObject(engine::World& world, const std::string& name,
                                     engine::SceneObject& parent) {
    engine::SceneObject& object = world.createObject(name, &parent);
    object.setLayer(engine::kInterfaceLayer);
    return object;
}

const engine::StateKeys warningKey("saveWarning", [](engine::Runtime&) -> nlohmann::json {
    return shown().empty() ? nlohmann::json(nullptr) : nlohmann::json(shown());
});

} // namespace

const std::string& SaveWarning::shownText() {
    return shown();
}

void SaveWarning::tick() {
    // Expiry is handled before a new warning is fetched, because show() replaces banner_ and
    // restarts the time.
    if (banner_ && gameTime() - shownAt_ >= showSeconds) {
        runtime().world().destroy(*banner_);
        banner_ = nullptr;
    }
    if (std::optional<std::string> text = SaveManager::getInstance().takePlayerWarning()) {
        show(*text);
    }
}

void SaveWarning::show(const std::string& text) {
    shown() = text;
    shownAt_ = gameTime();
    engine::World& world = runtime().world();
    engine::SceneObject& root = interfaceObject(world, "SaveWarningBanner", object());
    engine::Canvas& canvas = root.addComponent<engine::Canvas>();
    canvas.sortOrder = kBannerSortOrder;

    engine::SceneObject& strip = interfaceObject(world, "Strip", root);
    engine::RectLayout& stripLayout = strip.addComponent<engine::RectLayout>();
    // Anchored from the left to the right edge at the top, so a width delta of 0 means full width;
    // the pivot at the top makes the 64 units hang downwards.
    stripLayout.anchorMin = {0, 1};
    stripLayout.anchorMax = {1, 1};
    stripLayout.pivot = {0.5f, 1};
    stripLayout.sizeDelta = {0, 64};
    engine::Image& shade = strip.addComponent<engine::Image>();
    shade.color = {0, 0, 0, 0.75f};
    shade.raycastTarget = false; // the banner never takes a tap meant for the game

    engine::SceneObject& line = interfaceObject(world, "Text", strip);
    engine::Text& label = line.addComponent<engine::Text>();
    label.text = text;
    label.fontSize = 26;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.color = {1, 0.85f, 0.6f, 1};
    label.raycastTarget = false;
    banner_ = &root;
}

void addSaveWarning(engine::Runtime& runtime) {
    // The static text outlives a runtime, so a second one in the same process would otherwise
    // start with the old warning.
    shown().clear();
    engine::SceneObject& holder = runtime.world().createObject("SaveWarning");
    // Without this the holder would go away with its scene, and later warnings would have no one
    // to show them.
    holder.keepAcrossLoads();
    holder.addComponent<SaveWarning>();
}

// The tap path of the viewer: the interface widgets under the pointer, then the world's colliders
// through the viewer's camera; and the name of the current room.

#include "player/player_manager.hpp"

#include "core/base_interactive_obj.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/log.hpp"
#include "platform/physics/camera.hpp"
#include "platform/physics/raycast.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/widget_raycast.hpp"
#include "platform/ui/widget_raycaster.hpp"
#include "world/panorama.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

const engine::RequiresObjects tapWidgets("Apartment",
                                         {"Chapter", "HidePopupButton", "InventoryPopup",
                                          "Inventory", "Phone", "Settings"},
                                         "a tap on them is the interface's, not the world's");

// The chapter title lies over the whole view but never takes a tap from the world.
constexpr char kChapter[] = "Chapter";
constexpr char kHidePopupButton[] = "HidePopupButton";
// Widgets that keep the popups open although the hide button lies under them too.
constexpr const char* kPopupWidgets[] = {"InventoryPopup", "Inventory", "Phone", "Settings"};

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

PlayerManager::WidgetsUnderPointer PlayerManager::widgetsUnderPointer() {
    const engine::InputState& input = runtime().input();
    m_PointerEventData = engine::PointerEvent{};
    m_PointerEventData.position = pointerPosition();
    m_PointerEventData.pressPosition = m_PointerEventData.position;
    m_PointerEventData.screenWidth = input.screenWidth;
    m_PointerEventData.screenHeight = input.screenHeight;

    // The scene names the interface's ray caster; without one every canvas is asked.
    const std::vector<engine::WidgetHit> hits =
        m_Raycaster ? m_Raycaster->raycast(m_PointerEventData.position)
                    : engine::raycastWidgets(runtime().world(), m_PointerEventData.position);
    WidgetsUnderPointer under;
    for (const engine::WidgetHit& hit : hits) {
        under.names.push_back(hit.object->name());
        if (hit.layer() == engine::kInterfaceLayer && hit.object->name() != kChapter) {
            under.blocksWorld = true;
        }
    }
    return under;
}

void PlayerManager::tapPath() {
    const WidgetsUnderPointer under = widgetsUnderPointer();
    if (contains(under.names, kHidePopupButton) &&
        std::none_of(std::begin(kPopupWidgets), std::end(kPopupWidgets),
                     [&](const char* name) { return contains(under.names, name); })) {
        hidePopups();
    }
    // A tap that came down on an interface widget is the interface's even when the widget has
    // gone by its end (a close-up's pick-up closes the close-up): it never reaches the room behind.
    if (under.blocksWorld || gestureBeganOnWidget_) {
        return;
    }

    engine::Camera* camera = engine::firstCameraIn(object());
    if (camera == nullptr) {
        throw std::runtime_error("PlayerManager on '" + object().name() +
                                 "' has no camera on its object or children to tap through");
    }
    const std::optional<engine::RaycastHit> hit =
        engine::raycast(runtime().world(), camera->screenPointToRay(pointerPosition()));
    if (!hit) {
        return;
    }
    if (auto* tapped = hit->object->getComponent<BaseInteractiveObj>()) {
        // Control stays off until the tapped object's own flow gives it back.
        isAlive = false;
        tapped->Show();
    }
}

std::string PlayerManager::currentRoomName() {
    return Panorama::currentName();
}

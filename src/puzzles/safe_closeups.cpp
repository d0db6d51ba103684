// The close-up manager's five openings of the panel and its closing.

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/darkness_overlay.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"
#include "puzzles/safe_manager.hpp"

#include <stdexcept>

namespace {

const engine::RequiresSprites safePictures("safe/safe_atlas",
                                           {"safe_picture", "safe_light_off", "safe_light_on",
                                            "safe_open"},
                                           "the safe close-up's pictures, one per state");
const engine::RequiresSprites mirrorPictures("miror_pc_atlas", {"Mirror", "PC"},
                                             "the mirror and computer close-ups");
const engine::RequiresSprites boardPictures("Boards", {"Boards_0", "Boards_1"},
                                            "the electrical board close-up, dark and lit");
// The indexes here and in the voices below are the ones Show passes to sayLine and playVoice; a
// new remark there needs its number added here.
const RequiresDialogLines safeLines("apt_2", {1, 2, 9}, "the safe close-up's remarks");
const RequiresClips safeVoices("LEVEL_2", {1, 2, 7}, "the safe close-up's voices");

// The panel's pictures of each close-up and the pick-ups and switches drawn over them. The
// safe's panel changes picture with its state while it is open: all of them can be shown.
const std::vector<std::pair<std::string, std::vector<std::string>>> kCloseUpSprites = {
    {"Safe",
     {"safe/safe_atlas:safe_picture", "safe/safe_atlas:safe_light_off",
      "safe/safe_atlas:safe_light_on", "safe/safe_atlas:safe_open", "safe/safe_atlas:SafeKey"}},
    {"Mirror", {"miror_pc_atlas:Mirror", "interactive_item_atlas:Flashlight"}},
    {"PC", {"miror_pc_atlas:PC"}},
    {"Board", {"Boards:Boards_1"}},
    {"ElectBoard", {"Boards:Boards_0", "interactive_item_atlas:ElectBoardLit"}},
};

// Box and mesh colliders alike: a tagged object takes taps through whichever it has.
void setCollidersEnabled(engine::SceneObject& object, bool enabled) {
    for (engine::Collider* collider : object.getComponents<engine::Collider>()) {
        collider->setEnabled(enabled);
    }
}

void sayLine(const DialogLines& lines, std::size_t line) {
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[line]);
}

void playVoice(int clip) {
    // The voice is optional: without a sound manager the close-up still opens, silently.
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->PlayCharacterVoice(CURRENT_LEVEL::LEVEL_2, clip, 0);
    }
}

// Lets the openings and Hide treat the scene pieces as optional, since content may leave a
// reference unset.
void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

} // namespace

std::vector<std::string> SafeManager::spritesOfCloseUp(const std::string& closeUp) {
    for (const auto& [name, sprites] : kCloseUpSprites) {
        if (name == closeUp) {
            return sprites;
        }
    }
    return {};
}

// Draws the safe according to currentState. CutPicture and OpenSafe also call it on a panel that
// is already open, to redraw it after a state change, so each step here has to bear being
// repeated.
void SafeManager::Show() {
    // Comes first because it throws when the exit control is missing: the room's objects and doors
    // are then still untouched.
    setExitImageEnabled(true);
    setActiveInteractiveObjects(false);
    DialogLines lines = DialogsManager::GetDialogs("apt_2");
    dialogs = lines.list();
    setDoorCollidersEnabled(false);
    switch (currentState) {
    case SafeState::PICTURE:
        sayLine(lines, 1);
        playVoice(1);
        setPicture(getByName("safe_picture"));
        break;
    case SafeState::CLOSE_SAFE:
        sayLine(lines, 9);
        setPicture(getByName("safe_light_off"));
        break;
    case SafeState::CLOSE_SAFE_LIGHT:
        // The dials belong to the lit state alone, the same state OpenSafe insists on.
        setActive(safeNumbers, true);
        sayLine(lines, 2);
        playVoice(2);
        setPicture(getByName("safe_light_on"));
        break;
    case SafeState::OPEN_SAFE:
        playVoice(7);
        setPicture(getByName("safe_open"));
        // A key already picked up is not offered again when the open safe is revisited.
        if (!inventoryHolds("SafeKey")) {
            setActive(safeKey, true);
        }
        break;
    }
    finishOpening(true);
}

// Blocks the doors but leaves the objects tagged "InteractiveObject" as they are, unlike the other
// openings.
void SafeManager::ShowMirror() {
    setExitImageEnabled(true);
    setDoorCollidersEnabled(false);
    setPicture(getByNameMirror("Mirror"));
    if (!inventoryHolds("Flashlight")) {
        setActive(flashlight, true);
    }
    finishOpening(false);
}

// Leaves the door colliders alone; Hide enables them afterwards in either case.
void SafeManager::ShowPC() {
    setExitImageEnabled(true);
    setActiveInteractiveObjects(false);
    setPicture(getByNameMirror("PC"));
    finishOpening(false);
}

void SafeManager::ShowBoard() {
    setExitImageEnabled(true);
    setActiveInteractiveObjects(false);
    setPicture(getBoardByName("Boards_1"));
    finishOpening(false);
}

// Does not touch the exit control, so after Hide has switched it off, this view opens with
// isOpen() true and exitShown() false.
void SafeManager::ShowElectBoard() {
    setActiveInteractiveObjects(false);
    setPicture(getBoardByName("Boards_0"));
    finishOpening(false);
}

// Closes whichever view is open without asking which: it puts away the pieces of all of them.
// Objects and doors come back through sequences rather than at once, so they stay deaf to taps for
// kTapBlockAfterHide seconds after closing.
void SafeManager::Hide() {
    setExitImageEnabled(false);
    startSequence("EnableIntrObjects", EnableIntrObjects());
    startSequence("EnableDoor", EnableDoor());
    setActive(flashlight, false);
    setActive(safeNumbers, false);
    setActive(safeKey, false);
    setActive(cutControl, false);
    // From here CutPicture does nothing until Show opens the painting's view again, even with the
    // knife equipped.
    paintingOpen_ = false;
    DarknessOverlay::Instance()->SetDarcScreen(1);
    DarknessOverlay::Instance()->FadeOut(1, 1, 0);
    panel().transform().setLocalPosition(kPanelHidden);
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
}

bool SafeManager::isOpen() const {
    // Compares with the midpoint instead of testing for an exact position: (0 + -2500) / 2 is
    // -1250, so a panel at x = 0 counts as open and one at -2500 as closed. Without a panel the
    // answer is false.
    return safe && safe->transform().localPosition().x > (kPanelShown.x + kPanelHidden.x) / 2;
}

bool SafeManager::exitShown() const {
    // A missing exit control or image simply means not shown, whereas setExitImageEnabled throws
    // for the same cases.
    engine::Image* image = exitLeft ? exitLeft->getComponent<engine::Image>() : nullptr;
    return image != nullptr && image->enabled();
}

void SafeManager::finishOpening(bool painting) {
    paintingOpen_ = painting;
    // Assigned both ways, not just switched on: the Show that follows a cut runs with a state
    // other than PICTURE, and this is what takes the control away.
    setActive(cutControl, painting && currentState == SafeState::PICTURE);
    DarknessOverlay::Instance()->SetDarcScreen(1);
    DarknessOverlay::Instance()->FadeOut(1, 1, 0);
    panel().transform().setLocalPosition(kPanelShown);
}

void SafeManager::setActiveInteractiveObjects(bool active) {
    for (engine::SceneObject* object : runtime().world().findAllWithTag("InteractiveObject")) {
        // Switches the components and not the object, so the object itself stays active while it
        // can be neither tapped nor seen. The image is optional; an object with colliders only is
        // handled too.
        setCollidersEnabled(*object, active);
        if (auto* image = object->getComponent<engine::Image>()) {
            image->setEnabled(active);
        }
    }
}

void SafeManager::setDoorCollidersEnabled(bool enabled) {
    for (engine::SceneObject* door : runtime().world().findAllWithTag("Door")) {
        setCollidersEnabled(*door, enabled);
    }
}

engine::Sequence SafeManager::EnableIntrObjects() {
    co_await engine::waitSeconds(kTapBlockAfterHide);
    setActiveInteractiveObjects(true);
}

engine::Sequence SafeManager::EnableDoor() {
    co_await engine::waitSeconds(kTapBlockAfterHide);
    setDoorCollidersEnabled(true);
}

void SafeManager::setExitImageEnabled(bool enabled) {
    engine::Image* image = exitLeft ? exitLeft->getComponent<engine::Image>() : nullptr;
    // The message tells apart the two causes, no tagged object at all and a tagged object without
    // an image.
    if (!image) {
        throw std::runtime_error(exitLeft ? "the exit control (tag 'ExitLeft') has no image"
                                          : "close-ups need an exit control tagged 'ExitLeft', "
                                            "and there is none");
    }
    image->setEnabled(enabled);
}

void SafeManager::setPicture(const engine::SpriteRef& sprite) {
    if (!safeImage) {
        throw std::runtime_error("the close-up panel (tag 'HiddenInterectiveObject') needs an "
                                 "image for its picture, and has none");
    }
    safeImage->sprite = sprite;
}

// Turns the optional reference into one that can be used directly; openings and Hide go through
// it, so a scene without a panel fails with a message naming the tag.
engine::SceneObject& SafeManager::panel() const {
    if (!safe) {
        throw std::runtime_error("close-ups need a panel tagged 'HiddenInterectiveObject', and "
                                 "there is none");
    }
    return *safe;
}

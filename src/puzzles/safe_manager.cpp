// The close-up manager's start-up and the safe's story state: the cut, the light from the board
// and the combination. The openings and closing of the panel are in safe_closeups.cpp.

#include "puzzles/safe_manager.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "puzzles/change_safe_picture.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

const engine::RequiresTag safePanel("Apartment", "HiddenInterectiveObject",
                                    "the panel the safe, mirror, computer and board close-ups use");
const engine::RequiresTag exitButton("Apartment", "ExitLeft", "the button that leaves a close-up");
const RequiresClips cutClip("LEVEL_2", {12}, "cutting the painting with the knife");

// Skips empty references in the atlas before reading a name. An unknown name yields an empty
// reference, not an error.
engine::SpriteRef spriteNamed(const std::vector<engine::SpriteRef>& atlas,
                              const std::string& name) {
    auto found = std::find_if(atlas.begin(), atlas.end(),
                              [&](const engine::SpriteRef& s) { return s && s->name == name; });
    return found == atlas.end() ? engine::SpriteRef() : *found;
}

// The painting's behaviour, which the cut changes; the room holding the safe must have one.
ChangeSafePicture& safePicture(engine::World& world) {
    // The behaviour may sit on the named object or on one of its children. The two messages
    // separate a missing object from a missing behaviour.
    engine::SceneObject* picture = world.findByName("SafePicture");
    ChangeSafePicture* change =
        picture ? picture->getComponentInChildren<ChangeSafePicture>() : nullptr;
    if (!change) {
        throw std::runtime_error(picture ? "the object 'SafePicture' has no ChangeSafePicture"
                                         : "the painting needs an object named 'SafePicture' "
                                           "with a ChangeSafePicture, and there is none");
    }
    return *change;
}

} // namespace

SafeState SafeManager::getCurrentState() const {
    return SaveManager::getInstance().getSafeState();
}

// Has to run before any close-up opens: the sprites, the panel, its image and the exit control are
// looked up here once, and the openings use the stored references.
void SafeManager::Startup() {
    engine::ResourceStore& resources = runtime().resources();
    safeImages = resources.loadAllSprites("safe/safe_atlas");
    mirorPC = resources.loadAllSprites("miror_pc_atlas");
    boardImages = resources.loadAllSprites("Boards");
    engine::Log::info("Safe manager starting...");
    safe = runtime().world().findWithTag("HiddenInterectiveObject");
    // Without a panel the game still starts; the first opening names what is missing.
    safeImage = safe ? safe->getComponentInChildren<engine::Image>() : nullptr;
    safePosition = safe ? safe->getComponent<engine::RectLayout>() : nullptr;
    // Hidden until Show finds the safe in its lit state.
    if (safeNumbers) {
        safeNumbers->setActive(false);
    }
    setStatus(ManagerStatus::Started);
    exitLeft = runtime().world().findWithTag("ExitLeft");
    // Both states are restored because the light can precede the cut: with PICTURE and a temporary
    // CLOSE_SAFE_LIGHT saved, the next cut leads straight to the lit safe.
    currentState = SaveManager::getInstance().getSafeState();
    tempState = SaveManager::getInstance().getTempSafeState();
}

void SafeManager::CutPicture() {
    // The cut needs the painting in front of the player: anywhere else it does nothing.
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    // Only PICTURE and CLOSE_SAFE_LIGHT get past this test. A dark or an open safe has nothing
    // left for the knife to change.
    if (!paintingOpen_ || !inventory || inventory->equippedItem != "Knife" ||
        currentState == SafeState::CLOSE_SAFE || currentState == SafeState::OPEN_SAFE) {
        return;
    }
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->PlaySound(CURRENT_LEVEL::LEVEL_2, 12, false, 1.0f, false);
    }
    // Fetched before the state changes, since it throws when the room has no painting; nothing has
    // been saved at that point.
    ChangeSafePicture& picture = safePicture(runtime().world());
    // A second cut of the already cut painting keeps a light that came on after the first one:
    // only a painting that is still intact falls back to the dark safe.
    if (tempState == SafeState::CLOSE_SAFE_LIGHT || currentState == SafeState::CLOSE_SAFE_LIGHT) {
        // From PICTURE, a temporary state of CLOSE_SAFE_LIGHT gives the lit safe, and a temporary
        // state of PICTURE gives the dark one below. From CLOSE_SAFE_LIGHT the state stays the
        // same.
        currentState = SafeState::CLOSE_SAFE_LIGHT;
        picture.onLight();
    } else {
        currentState = SafeState::CLOSE_SAFE;
    }
    SaveManager::getInstance().updateSafeState(currentState);
    picture.cutPicture();
    // Redraws the panel, already open here, with the picture and remark of the new state.
    Show();
}

// Behind an intact painting the light is only remembered in tempState, because currentState must
// stay PICTURE until the cut. A dark safe becomes lit at once; a lit or open one is left
// unchanged. The panel is not redrawn here: the next Show picks up the new state.
void SafeManager::enableSafe() {
    if (currentState == SafeState::PICTURE) {
        setTempSafeState(SafeState::CLOSE_SAFE_LIGHT);
    } else if (currentState == SafeState::CLOSE_SAFE) {
        setSafeState(SafeState::CLOSE_SAFE_LIGHT);
    }
}

// Called by the dial controllers after their input, so it runs many times with a wrong or half-set
// combination and must then change nothing.
void SafeManager::OpenSafe() {
    // Only the lit safe has usable dials; the open one stays open.
    if (currentState != SafeState::CLOSE_SAFE_LIGHT || !dialsReadCombination()) {
        return;
    }
    setSafeState(SafeState::OPEN_SAFE);
    // Show turns the dials on for the lit state but does not turn them off for the open one, so
    // that happens here.
    if (safeNumbers) {
        safeNumbers->setActive(false);
    }
    if (safeKey) {
        safeKey->setActive(true);
    }
    Show();
}

bool SafeManager::dialsReadCombination() const {
    // The order is the link to the answer: entry 0 is checked against the combination's first
    // digit, and so on to entry 3.
    const std::array<const engine::Ref<engine::Text>*, SafeCombination::kDials> dials{
        &first, &second, &third, &fourth};
    // An answer given by content wins. Otherwise the answers are read anew on each check, and a
    // bad answers file raises its error from here.
    const SafeCombination answer =
        combination.given ? combination : PuzzleAnswers::read(runtime().resources()).combination;
    for (int dial = 0; dial < SafeCombination::kDials; ++dial) {
        const engine::Ref<engine::Text>& text = *dials[dial];
        // The whole text must equal the single digit: "2" matches while "02" does not. An unset
        // dial counts as wrong, so the safe stays shut.
        if (!text || text->text != answer.digit(dial)) {
            return false;
        }
    }
    return true;
}

// Changes the running state and the save together. Going through here keeps currentState equal to
// what getCurrentState reads back.
void SafeManager::setSafeState(SafeState state) {
    currentState = state;
    SaveManager::getInstance().updateSafeState(state);
}

// Kept apart from setSafeState because the painting is still whole: the view goes on showing
// PICTURE while the light is recorded.
void SafeManager::setTempSafeState(SafeState state) {
    tempState = state;
    SaveManager::getInstance().updateTempSafeState(state);
}

engine::SpriteRef SafeManager::getByName(const std::string& safeImageName) const {
    return spriteNamed(safeImages, safeImageName);
}
engine::SpriteRef SafeManager::getByNameMirror(const std::string& safeImageName) const {
    return spriteNamed(mirorPC, safeImageName);
}
engine::SpriteRef SafeManager::getBoardByName(const std::string& boardName) const {
    return spriteNamed(boardImages, boardName);
}

bool SafeManager::inventoryHolds(const std::string& item) {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    // Without an inventory nothing counts as held, so Show and ShowMirror offer their pick-ups.
    if (!inventory) {
        return false;
    }
    const std::vector<std::string>& items = inventory->GetData();
    return std::find(items.begin(), items.end(), item) != items.end();
}

namespace {
const engine::EnumRegistration<SafeState> states("SafeState",
                                                 {{"PICTURE", SafeState::PICTURE},
                                                  {"CLOSE_SAFE", SafeState::CLOSE_SAFE},
                                                  {"CLOSE_SAFE_LIGHT", SafeState::CLOSE_SAFE_LIGHT},
                                                  {"OPEN_SAFE", SafeState::OPEN_SAFE}});

// Only what content supplies is listed. The panel, its image and the exit control are found by tag
// in Startup, and the two states come from the save, so none of them is a field here.
const engine::ComponentRegistration<SafeManager> registration("SafeManager", [](auto& f) {
    f.add("safeNumbers", &SafeManager::safeNumbers)
        .add("safeKey", &SafeManager::safeKey)
        .add("flashlight", &SafeManager::flashlight)
        .add("cutControl", &SafeManager::cutControl)
        .add("first", &SafeManager::first)
        .add("second", &SafeManager::second)
        .add("third", &SafeManager::third)
        .add("fourth", &SafeManager::fourth)
        .add("combination", &SafeManager::combination);
});

// Content refers to these operations by the quoted names, so renaming a method is harmless but
// changing a string breaks the controls bound to it.
const engine::OperationRegistration<SafeManager> operations([](auto& ops) {
    ops.add("Show", &SafeManager::Show)
        .add("ShowMirror", &SafeManager::ShowMirror)
        .add("ShowPC", &SafeManager::ShowPC)
        .add("ShowBoard", &SafeManager::ShowBoard)
        .add("ShowElectBoard", &SafeManager::ShowElectBoard)
        .add("Hide", &SafeManager::Hide)
        .add("CutPicture", &SafeManager::CutPicture)
        .add("enableSafe", &SafeManager::enableSafe)
        .add("OpenSafe", &SafeManager::OpenSafe);
});
} // namespace

engine::Ref<SafeManager> Managers::Safe() {
    return published<SafeManager>(kSafe);
}

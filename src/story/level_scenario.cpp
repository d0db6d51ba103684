// The level dispatch of the story script: which room each level waits for, and the entry actions
// that run, once, in the tick in which that room is current.

#include "story/level_scenario.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/render/animator.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"
#include "world/panorama.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

// The entry line (line 0 and clip 0) of the rooms that say one, and the rooms' fixed lines.
const RequiresDialogLines entryLanding("apt_0_0", {0}, "the landing's entry line");
const RequiresDialogLines entryHall("apt_0", {0}, "the hall's entry line");
const RequiresDialogLines entryLiving("apt_1", {0}, "the living room's entry line");
const RequiresDialogLines entryBedroom("apt_2", {0, 6}, "waking up, and the recurring whisper");
const RequiresDialogLines entryWardrobe("apt_3_1", {0}, "the wardrobe's entry line");
const RequiresDialogLines entryMirror("apt_5", {1}, "the mirror room's entry line");
const RequiresClips voiceLanding("LEVEL_0_0", {0}, "the landing's entry voice");
const RequiresClips voiceHall("LEVEL_0", {0}, "the hall's entry voice");
const RequiresClips voiceLiving("LEVEL_1", {0}, "the living room's entry voice");
const RequiresClips voiceBedroom("LEVEL_2", {0, 8}, "waking up, and the recurring whisper");
const RequiresClips boardRoomBuzz("LEVEL_3", {2}, "the board room's buzz on every entry");
// Clips 0 and 1 belong to the first visit, clip 2 to the later ones.
const RequiresClips wardrobeEffects("LEVEL_3_1", {0, 1, 2}, "the wardrobe's creak and thud");
const RequiresClips voiceMirror("LEVEL_5", {1}, "the mirror room's entry voice");

const engine::ComponentRegistration<LevelScenario> registration("LevelScenario", [](auto& f) {
    f.add("gameCamera", &LevelScenario::gameCamera)
        .add("hud", &LevelScenario::hud)
        .add("hiddenObject", &LevelScenario::hiddenObject)
        .add("currentSphere", &LevelScenario::currentSphere)
        .add("fixedTime", &LevelScenario::fixedTime)
        .add("chapter", &LevelScenario::chapter);
});

// The sequences and operations content may start; those taking more than one argument cannot be
// bound to a widget.
const engine::OperationRegistration<LevelScenario> operations([](auto& ops) {
    ops.add("HideDialog", &LevelScenario::HideDialog)
        .add("EndLevel", &LevelScenario::EndLevel)
        .add("CameraZoom", &LevelScenario::CameraZoom)
        .add("PlayBedroomSound", &LevelScenario::PlayBedroomSound)
        .add("StartEnterAnimation", &LevelScenario::StartEnterAnimation)
        .add("StartApt2Animation", &LevelScenario::StartApt2Animation)
        .add("StartApt7Animation", &LevelScenario::StartApt7Animation)
        .add("StartApt8Animation", &LevelScenario::StartApt8Animation);
});

// The bedroom line comes first two minutes after the first entry into the bedroom, then every
// eight minutes.
constexpr double kBedroomLineFirst = 120;
constexpr double kBedroomLineInterval = 480;

// Ends the pending level when the entry actions finish, even when one of them fails: a failing
// branch must not run again in every frame.
class PendingLevelEnd {
public:
    PendingLevelEnd() = default;
    PendingLevelEnd(const PendingLevelEnd&) = delete;
    PendingLevelEnd& operator=(const PendingLevelEnd&) = delete;
    // This overwrites anything the entry actions wrote to currentlevel, so an action cannot choose
    // the next level by setting it.
    ~PendingLevelEnd() { LevelScenario::currentlevel = CURRENT_LEVEL::LEVEL_END; }
};

} // namespace

// An empty name means that the level waits for no room. LEVEL_END falls under this, which is how
// tick idles once the entry actions are done.
std::string LevelScenario::roomOf(CURRENT_LEVEL level) {
    switch (level) {
    case CURRENT_LEVEL::LEVEL_0_0:
        return "apt_0_0";
    case CURRENT_LEVEL::LEVEL_0:
        return "apt_0";
    case CURRENT_LEVEL::LEVEL_1:
        return "apt_1";
    case CURRENT_LEVEL::LEVEL_2:
        return "apt_2";
    case CURRENT_LEVEL::LEVEL_3:
        return "apt_3";
    case CURRENT_LEVEL::LEVEL_4:
        return "apt_4";
    case CURRENT_LEVEL::LEVEL_5:
        return "apt_5";
    case CURRENT_LEVEL::LEVEL_6:
        return "apt_6";
    case CURRENT_LEVEL::LEVEL_3_1:
        return "apt_3_1";
    case CURRENT_LEVEL::LEVEL_7:
        return "apt_7";
    case CURRENT_LEVEL::LEVEL_6_1:
        return "apt_6_1";
    case CURRENT_LEVEL::LEVEL_8:
        return "apt_8";
    default:
        return {};
    }
}

// The camera and its Animator are demanded here, so a wrong setup fails at the start. The sound
// manager may still be absent, since sounds() looks for it again when needed.
void LevelScenario::onFirstFrame() {
    cachedLevel.clear();
    soundsManager = engine::Ref<SoundsManager>(Managers::Sounds());
    animator = engine::Ref<engine::Animator>(
        required(gameCamera, "gameCamera").getComponent<engine::Animator>());
    if (!animator) {
        throw std::runtime_error("LevelScenario on '" + object().name() + "': gameCamera '" +
                                 gameCamera->name() + "' has no Animator");
    }
}

void LevelScenario::fixedTick() {
    fixedTime += fixedDeltaTime();
}

// Polls until the room of the pending level is the current one. While no room is alive, or another
// one is current, the level stays pending and is tried again in the next frame.
void LevelScenario::tick() {
    const std::string room = roomOf(currentlevel);
    if (room.empty()) {
        return;
    }
    Panorama* current = Panorama::lastLoadablePanorama().getIfAlive();
    if (current == nullptr || current->object().name() != room) {
        return;
    }
    runEntryActions(currentlevel);
}

void LevelScenario::runEntryActions(CURRENT_LEVEL level) {
    // Declared first so that it ends the level only after the actions have run. Until then
    // currentlevel still holds this level, and PlayDialog and the sound calls below rely on that.
    const PendingLevelEnd end;
    switch (level) {
    case CURRENT_LEVEL::LEVEL_0_0:
        // A missing title costs only the title: the enter animation and the dialog follow either
        // way. This is the one room whose branch here does not switch the camera's animator off.
        if (engine::Text* title = chapter ? chapter->getComponent<engine::Text>() : nullptr) {
            startSequence("FadeTextToFullAlpha", FadeTextToFullAlpha(3, title));
        } else {
            engine::Log::warning("LevelScenario on '" + object().name() +
                                 "': chapter has no Text, so the chapter title is not shown");
        }
        startSequence("StartEnterAnimation", StartEnterAnimation());
        PlayDialog(3, 3);
        break;
    case CURRENT_LEVEL::LEVEL_0:
    case CURRENT_LEVEL::LEVEL_1:
        animatorOff();
        PlayDialog(3, 3);
        break;
    case CURRENT_LEVEL::LEVEL_2:
        enterBedroom();
        break;
    case CURRENT_LEVEL::LEVEL_3:
        animatorOff();
        broadcastControl(true);
        sounds().PlaySound(currentlevel, 2, false, 1, false);
        break;
    case CURRENT_LEVEL::LEVEL_4:
        animatorOff();
        break;
    case CURRENT_LEVEL::LEVEL_5:
        animatorOff();
        broadcastControl(true);
        setCameraPose(0, 105, 0);
        startSequence("ShowDialogs", ShowDialogs(0, 1));
        sounds().PlayCharacterVoice(currentlevel, 1, 0);
        break;
    case CURRENT_LEVEL::LEVEL_6:
    case CURRENT_LEVEL::LEVEL_6_1:
        animatorOff();
        broadcastControl(true);
        break;
    case CURRENT_LEVEL::LEVEL_3_1:
        enterWardrobe();
        break;
    case CURRENT_LEVEL::LEVEL_7:
        enterHiddenRoom();
        break;
    case CURRENT_LEVEL::LEVEL_8:
        enterEnding();
        break;
    default:
        break;
    }
}

void LevelScenario::enterBedroom() {
    // Read before setLoaded below, which would make the first visit look like a later one.
    const bool visited = SaveManager::getInstance().isLoaded();
    animatorOff();
    if (visited) {
        return;
    }
    startSequence("StartApt2Animation", StartApt2Animation());
    // Has to come before currentlevel changes below, because PlayDialog takes the level for its
    // list and for the voice from there.
    PlayDialog(3, 3);
    // Fires 120, 600, 1080 and so on seconds after this call. Only the first visit gets here, so
    // coming back does not start a second timer; enterHiddenRoom cancels it.
    invokeRepeating(
        "PlayBedroomSound", [this] { PlayBedroomSound(); }, kBedroomLineFirst,
        kBedroomLineInterval);
    currentlevel = CURRENT_LEVEL::LEVEL_END;
    // Marked last: if a step above throws, the save does not yet count the bedroom as visited.
    SaveManager::getInstance().setLoaded();
}

// The first visit shows the entry line and plays clips 0 and 1; later visits play clip 2 alone.
// The visit flag is separate from those of the bedroom and the hidden room.
void LevelScenario::enterWardrobe() {
    animatorOff();
    if (SaveManager::getInstance().isLoaded3()) {
        sounds().PlaySound(currentlevel, 2, false, 1, false);
        return;
    }
    startSequence("ShowDialogs", ShowDialogs(0, 0));
    sounds().PlaySound(currentlevel, 0, false, 1, false);
    // Clip 1 follows two seconds later: the thud after the creak.
    sounds().PlaySound(currentlevel, 1, false, 1, true);
    SaveManager::getInstance().setLoaded3();
}

void LevelScenario::enterHiddenRoom() {
    // The whisper stops for good in the hidden room.
    cancelInvokes();
    animatorOff();
    broadcastControl(true);
    // Only the animation is limited to the first visit. Cancelling the timer, switching the
    // animator off and enabling control happen on each entry.
    if (!SaveManager::getInstance().isLoaded7()) {
        startSequence("StartApt7Animation", StartApt7Animation());
        SaveManager::getInstance().setLoaded7();
    }
}

void LevelScenario::enterEnding() {
    // Written before anything else, so that the menu knows the game was finished even when the
    // ending is cut short.
    SaveManager::getInstance().setFinished(true);
    animatorOff();
    broadcastControl(false);
    // The ending needs hud to be set: without it this throws and the sequence below does not
    // start, although the finished mark is already written.
    required(hud, "hud").setActive(false);
    startSequence("StartApt8Animation", StartApt8Animation());
}

// Plays the entry line and voice of the current level once; cachedLevel remembers the levels that
// had theirs until onFirstFrame empties it. Call it only while currentlevel still names the room
// being entered.
void LevelScenario::PlayDialog(float delayDialog, std::uint64_t delayVoice) {
    if (std::find(cachedLevel.begin(), cachedLevel.end(), currentlevel) != cachedLevel.end()) {
        return;
    }
    cachedLevel.push_back(currentlevel);
    startSequence("ShowDialogs", ShowDialogs(delayDialog, 0));
    sounds().PlayCharacterVoice(currentlevel, 0, delayVoice);
}

void LevelScenario::PlayBedroomSound() {
    const DialogLines lines = DialogsManager::GetDialogs("apt_2");
    constexpr std::size_t kWhisperLine = 6;
    // The size is checked before indexing. A missing line costs only the text, and the voice below
    // still plays.
    if (kWhisperLine < lines.size()) {
        Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[kWhisperLine]);
    } else {
        engine::Log::warning("The bedroom line is missing: \"apt_2\" has no dialog line 6");
    }
    // The level is named outright because the timer fires long after the entry, when currentlevel
    // is no longer the bedroom's.
    sounds().PlayCharacterVoice(CURRENT_LEVEL::LEVEL_2, 8, 0);
}

// Only asks for the dialog to be disabled; currentlevel is left as it is.
void LevelScenario::EndLevel() {
    Messenger<>::Broadcast(GameEvent::DIALOG_DISABLE);
}

// Rooms that take over the camera call this before they pose it or start their own camera
// sequence.
void LevelScenario::animatorOff() {
    // Checked on the first frame; the camera may have been destroyed since.
    if (engine::Animator* cameraAnimator = animator.getIfAlive()) {
        cameraAnimator->setEnabled(false);
    }
}

void LevelScenario::broadcastControl(bool enabled) {
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, enabled);
}

// The angles go to the transform in the order pitch, heading, roll, so setCameraPose(0, 105, 0)
// changes the heading and levels the other two.
void LevelScenario::setCameraPose(float pitch, float heading, float roll) {
    engine::SceneObject& camera = required(gameCamera, "gameCamera");
    // A root's local angles are its world angles; setting them directly keeps them as written.
    if (camera.parent() == nullptr) {
        camera.transform().setLocalEuler({pitch, heading, roll});
    } else {
        // Under a parent the world angles are set, so the parent's own rotation does not add to
        // the pose.
        camera.transform().setEuler({pitch, heading, roll});
    }
}

// Keeps the manager found last and looks it up again once that one is gone. It throws when there
// is none, so callers use the result without a null check.
SoundsManager& LevelScenario::sounds() {
    SoundsManager* manager = soundsManager.getIfAlive();
    if (manager == nullptr) {
        manager = Managers::Sounds().getIfAlive();
        soundsManager = engine::Ref<SoundsManager>(manager);
    }
    if (manager == nullptr) {
        throw std::runtime_error("LevelScenario on '" + object().name() +
                                 "': there is no level sound manager (Managers::Sounds)");
    }
    return *manager;
}

// Turns an unset or destroyed reference into an error that names the field, which fieldName serves
// for alone. Ask again after each suspension of a sequence instead of keeping the result, since
// the object may be destroyed in between.
engine::SceneObject& LevelScenario::required(const engine::Ref<engine::SceneObject>& field,
                                             const char* fieldName) const {
    engine::SceneObject* target = field.getIfAlive();
    if (target == nullptr) {
        throw std::runtime_error("LevelScenario on '" + object().name() + "': " + fieldName +
                                 " is not set or its object is gone");
    }
    return *target;
}

// The story's timed scenes: the entrance of the first room, the waking-up in the bedroom, the
// arrival in the hidden room and the ending, with the lines they show.

#include "story/level_scenario.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/render/animator.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "story/darkness_screen_effect.hpp"
#include "story/text_fade.hpp"
#include "world/panorama.hpp"

#include <string>
#include <vector>

namespace {

const RequiresDialogLines hiddenRoomLines("apt_7", {0, 1}, "the arrival in the hidden room");
const RequiresDialogLines endingLines("apt_8", {0, 1, 2}, "the ending's three lines");

// The lines of the current room, copied as they are when asked for.
std::vector<std::string> currentRoomLines() {
    return DialogsManager::GetDialogs(Panorama::currentName()).list();
}

void broadcastLine(const std::string& line) {
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, line);
}

} // namespace

engine::Sequence LevelScenario::StartEnterAnimation() {
    required(hud, "hud").setActive(false);
    broadcastControl(false);
    DarcScreenEffect::Instance()->SetDarcScreen(1);
    setCameraPose(50, 0, 0);
    co_await engine::waitSeconds(1);

    if (engine::Animator* cameraAnimator = animator.getIfAlive()) {
        cameraAnimator->setBool("startAnimation", true);
    }
    co_await engine::waitSeconds(2);

    DarcScreenEffect::Instance()->FadeOut(7, 1, 0);
    co_await engine::waitSeconds(5);

    animatorOff();
    broadcastControl(true);
    required(hud, "hud").setActive(true);
}

engine::Sequence LevelScenario::StartApt2Animation() {
    broadcastControl(false);
    required(hud, "hud").setActive(false);
    // Only the doors active now are hidden, and only they come back.
    std::vector<engine::Ref<engine::SceneObject>> doors;
    for (engine::SceneObject* door : runtime().world().findAllWithTag("Door")) {
        doors.emplace_back(door);
        door->setActive(false);
    }
    required(hiddenObject, "hiddenObject").setActive(false);
    DarcScreenEffect::Instance()->SetDarcScreen(1);
    setCameraPose(51, 0, 0);
    co_await engine::waitSeconds(1);

    DarcScreenEffect::Instance()->SetDarcScreen(0);
    co_await engine::waitSeconds(2);

    startSequence("Up", Up(3, 51, 0));
    co_await engine::waitSeconds(3);

    startSequence("Left", Left(7, -15, -200));
    co_await engine::waitSeconds(6);

    required(hud, "hud").setActive(true);
    required(hiddenObject, "hiddenObject").setActive(true);
    for (const auto& door : doors) {
        // A door of a room left meanwhile is gone with its room.
        if (engine::SceneObject* stillThere = door.getIfAlive()) {
            stillThere->setActive(true);
        }
    }
    broadcastControl(true);
}

engine::Sequence LevelScenario::StartApt7Animation() {
    broadcastControl(false);
    required(hud, "hud").setActive(false);
    co_await engine::waitSeconds(3);

    startSequence("LeftApt7", LeftApt7(6, 130, 1));
    co_await engine::waitSeconds(4);

    startSequence("ShowDialogs", ShowDialogs(0, 0));
    co_await engine::waitSeconds(4);

    startSequence("LeftApt7", LeftApt7(6, 1, -105));
    startSequence("ShowDialogs", ShowDialogs(1, 1));
    // The HUD stays hidden: the hidden room is seen without it.
    broadcastControl(true);
}

engine::Sequence LevelScenario::StartApt8Animation() {
    const std::vector<std::string> lines = currentRoomLines();
    const std::string room = Panorama::currentName();
    // A missing line is skipped, never the way back to the menu.
    auto showLine = [&](std::size_t number) {
        if (number < lines.size()) {
            broadcastLine(lines[number]);
        } else {
            engine::Log::warning("The ending is missing a line: \"" + room +
                                 "\" has no dialog line " + std::to_string(number));
        }
    };
    co_await engine::waitSeconds(1);
    showLine(0);
    co_await engine::waitSeconds(10);
    showLine(1);
    co_await engine::waitSeconds(10);
    showLine(2);
    co_await engine::waitSeconds(2);

    if (engine::Ref<SoundsManager> levelSounds = Managers::Sounds()) {
        levelSounds->StopAllSounds();
    }
    if (engine::Ref<AudioManager> music = AudioManager::Instance()) {
        music->StopAllSounds();
        music->StartMusicFadeOut(1);
    }
    DarcScreenEffect::Instance()->FadeOut(1, 0, 1);
    // The menu's picture decodes while the screen fades, not in the menu's first frame.
    runtime().resources().lookAhead().expectScene("Menu");
    co_await engine::waitSeconds(2);

    SaveManager::getInstance().reset();
    runtime().scenes().loadAsync("Menu");
}

engine::Sequence LevelScenario::ShowDialogs(float delay, int dialogNumber) {
    const std::vector<std::string> lines = currentRoomLines();
    co_await engine::waitSeconds(delay);
    if (dialogNumber >= 0 && static_cast<std::size_t>(dialogNumber) < lines.size()) {
        broadcastLine(lines[static_cast<std::size_t>(dialogNumber)]);
    }
}

engine::Sequence LevelScenario::HideDialog(float delay) {
    co_await engine::waitSeconds(delay);
    EndLevel();
}

engine::Sequence LevelScenario::FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i) {
    co_await raiseTextAlpha(*this, i, t);
    // The way out always takes three seconds, whatever the way in took.
    startSequence("FadeTextToZeroAlpha", FadeTextToZeroAlpha(3, i));
}

engine::Sequence LevelScenario::FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i) {
    co_await lowerTextAlpha(*this, i, t);
}

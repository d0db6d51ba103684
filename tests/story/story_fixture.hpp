#pragma once

#include "../core/temp_data_dir.hpp"
#include "audio/audio_manager.hpp"
#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/text.hpp"
#include "player/player_manager.hpp"
#include "story/darkness_screen_effect.hpp"
#include "story/level_scenario.hpp"
#include "support/engine_fixture.hpp"
#include "world/panorama.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Whether two angles in degrees are within `tolerance` of each other on the circle.
inline ::testing::AssertionResult anglesNear(float actual, float expected, float tolerance) {
    float difference = std::fmod(std::fabs(actual - expected), 360.0f);
    difference = std::min(difference, 360.0f - difference);
    if (difference <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected << " (mod 360)";
}

// A line the HUD was sent, with the game time it came at.
struct TimedLine {
    double time;
    std::string text;
};

// Records every "DIALOG_UPDATE" while it lives.
class LineLog {
public:
    explicit LineLog(engine::Runtime& runtime) : runtime_(runtime) {
        Messenger<std::string>::AddListener(GameEvent::DIALOG_UPDATE, this, &LineLog::OnLine);
    }
    ~LineLog() {
        Messenger<std::string>::RemoveListener(GameEvent::DIALOG_UPDATE, this, &LineLog::OnLine);
    }
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    void OnLine(std::string text) { lines.push_back({runtime_.clock().time, std::move(text)}); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            out.push_back(line.text);
        }
        return out;
    }

    std::vector<TimedLine> lines;

private:
    engine::Runtime& runtime_;
};

// The small game scene of tests/content/story: the managers with every room's lines and sound
// groups, a player whose object carries the camera animator, the HUD (its controls are what the
// story hides), a separate darkness overlay, the story script and the twelve rooms as templates.
// The entrance room and the bedroom have their own fade-in off, so the sequences' darkness shows.
class StoryTest : public testing_support::EngineTest {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    StoryTest() : EngineTest(AFTERHOURS_TEST_CONTENT "/story") {
        // No level is pending at the start.
        LevelScenario::currentlevel = CURRENT_LEVEL::LEVEL_END;
    }

    SaveManager& save() { return SaveManager::getInstance(); }

    // Starts the game scene in `room` with the save as `prepare` leaves it, and runs until the
    // room's first frame (and with it the story's dispatch) has run.
    void startIn(const std::string& room, const std::function<void(SaveManager&)>& prepare = {}) {
        save().initSave();
        save().updateAptName(room);
        if (prepare) {
            prepare(save());
        }
        runtime.scenes().loadNow("story_apartment");
        for (int frame = 0; frame < 10 && Panorama::currentName() != room; ++frame) {
            runFrames(1);
        }
        if (Panorama::currentName() != room) {
            throw std::runtime_error("the story scene never started " + room);
        }
        entryTime = runtime.clock().time;
    }

    // Walks into `room` the way a door does: the new room is made and named, the old one goes.
    void enter(const std::string& room) {
        Panorama* old = Panorama::lastLoadablePanorama().getIfAlive();
        engine::SceneObject& next = engine::instantiate(runtime, room);
        next.setName(room);
        if (old != nullptr) {
            runtime.world().destroy(old->object());
        }
        runFrames(1);
        entryTime = runtime.clock().time;
    }

    // Runs until `seconds` after the latest entry.
    void runUntil(double seconds, float deltaTime = 1.0f / 60.0f) {
        runSeconds(entryTime + seconds - runtime.clock().time, deltaTime);
    }
    // Runs until the game time `time`.
    void runTo(double time, float deltaTime = 1.0f / 60.0f) {
        runSeconds(time - runtime.clock().time, deltaTime);
    }
    double sinceEntry(double time) const { return time - entryTime; }

    engine::SceneObject& object(const std::string& path) {
        const auto slash = path.find('/');
        engine::SceneObject* root = runtime.world().findByName(path.substr(0, slash));
        engine::SceneObject* found =
            root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
        if (found == nullptr) {
            throw std::runtime_error("the story scene has no " + path);
        }
        return *found;
    }
    LevelScenario& story() { return *object("Story").getComponent<LevelScenario>(); }
    engine::Animator& cameraAnimator() {
        return *object("Player").getComponent<engine::Animator>();
    }
    engine::Euler view() { return object("Player").transform().localEuler(); }
    bool control() { return PlayerManager::Instance()->isAlive; }
    bool hudShown() { return object("Hud/Controls").activeSelf(); }
    float titleAlpha() { return object("Hud/Chapter").getComponent<engine::Text>()->color.a; }
    float darkness() { return DarcScreenEffect::Instance()->darkness(); }

    // The voice line that sounds now (not one waiting for its delay), or empty.
    std::string voiceNow() {
        engine::Ref<SoundsManager> sounds = Managers::Sounds();
        if (!sounds || !sounds->voiceSource) {
            return {};
        }
        const engine::AudioSource& voice = *sounds->voiceSource;
        return voice.isPlaying() && !voice.isDelayed() && voice.clip() ? voice.clip()->name : "";
    }
    // The effects that sound now, in the pool's order.
    std::vector<std::string> effectsNow() {
        std::vector<std::string> names;
        for (const auto& source : Managers::Sounds()->audioSources) {
            if (source && source->isPlaying() && !source->isDelayed() && source->clip()) {
                names.push_back(source->clip()->name);
            }
        }
        return names;
    }

    // How many handlers the bus holds for an event.
    static std::size_t listenersOf(const std::string& event) {
        const auto& table = MessengerInternal::eventTable();
        const auto found = table.find(event);
        return found == table.end() ? 0 : found->second.handlers.size();
    }

    TempDataDir data;
    double entryTime = 0;

private:
};

// The apartment scenario's states and their log lines.

#include "platform/physics/camera.hpp"
#include "platform/ui/operations.hpp"
#include "story/apt_scenario.hpp"
#include "story_fixture.hpp"

namespace {

using eState = AptScenario::eState;

// Puts an AptScenario into the running story scene and follows it in two ways: currentState gives
// the state it is in now, and the log gives the path it took, including states that last a single
// frame. The tests walk between rooms with enter, which itself runs a frame, so a state may
// already have moved on when it returns. Each test destroys the scenario it added.
class AptScenarioTest : public StoryTest {
public:
    // A scenario beside the story scene's own objects, with the player's camera.
    AptScenario& addScenario(float timeBeforeStart, std::vector<std::string> unstarted = {}) {
        // The fields are filled in before another frame runs, so the scenario's next update
        // already works with the test's values.
        engine::SceneObject& holder = makeObject("Scenario");
        AptScenario& scenario = holder.addComponent<AptScenario>();
        scenario.timeBeforeStart = timeBeforeStart;
        scenario.scenarioUnstartedLocationNames = std::move(unstarted);
        scenario.gameCamera = object("Player/Camera").getComponent<engine::Camera>();
        return scenario;
    }

    // The state names logged so far, in order.
    std::vector<std::string> stateLines() const {
        std::vector<std::string> names;
        for (const auto& line : log.lines()) {
            // A state line is recognised by its characters: an Info line made only of capitals,
            // digits and underscores. WAIT_FOR_START passes, while a line with a space or a small
            // letter is left out.
            if (line.level == engine::LogLevel::Info &&
                line.text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") ==
                    std::string::npos) {
                names.push_back(line.text);
            }
        }
        return names;
    }
};

TEST_F(AptScenarioTest, ItWaitsForTheBedroomThenForTheTimeAndStopsAtTheDoorClick) {
    startIn("apt_0");
    AptScenario& scenario = addScenario(5);
    // Clearing here keeps lines from the scene's start out of the later comparisons of the whole
    // list.
    log.clear();
    runSeconds(1);
    EXPECT_EQ(scenario.currentState, eState::WAIT_APT2_OPEN_IN_FIRST);
    EXPECT_TRUE(stateLines().empty()) << "the first state is set without a line";

    // The frame that enter runs is enough for the scenario to notice the bedroom, so the new
    // state's line is expected at once.
    enter("apt_2");
    EXPECT_EQ(stateLines(), std::vector<std::string>{"WAIT_FOR_START"});
    const double waitBegan = runtime.clock().time;
    while (scenario.currentState == eState::WAIT_FOR_START) {
        runFrames(1);
    }
    // The first tick whose added frame times pass 5 s moves on, not the one after.
    EXPECT_NEAR(runtime.clock().time - waitBegan, 5, 1.5 * kFrame);
    // Together these two checks pin the tick: lifeTime is past 5, but without the last frame's
    // 1/60 s it was not.
    EXPECT_GT(scenario.lifeTime, 5);
    EXPECT_LE(scenario.lifeTime - static_cast<float>(kFrame), 5);
    EXPECT_EQ(stateLines(), (std::vector<std::string>{"WAIT_FOR_START", "START"}));
    runFrames(1);
    EXPECT_EQ(stateLines(),
              (std::vector<std::string>{"WAIT_FOR_START", "START", "WAIT_FOR_DOOR_CLICK"}));
    // Five more seconds add no fourth line, which shows that time alone does not take the scenario
    // out of WAIT_FOR_DOOR_CLICK.
    runSeconds(5);
    EXPECT_EQ(stateLines().size(), 3u);
    runtime.world().destroy(scenario.object());
}

TEST_F(AptScenarioTest, StartWaitsWhileTheRoomIsOneWhereTheSceneMayNotBegin) {
    struct Case {
        const char* what;
        std::vector<std::string> unstarted;
        bool waitsInBedroom;
    };
    const std::vector<Case> cases = {
        {"no unstarted rooms", {}, false},
        {"the bedroom and the kitchen unstarted", {"apt_4", "apt_2"}, true},
        {"a name differing in case", {"APT_2"}, false},
    };
    // The callback runs after the save is initialised and before the scene loads, so the scene
    // starts with the loaded mark already set.
    startIn("apt_4", [](SaveManager& s) { s.setLoaded(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AptScenario& scenario = addScenario(0, c.unstarted);
        // The scenario gets one frame outside the bedroom first, so that entering apt_2 is what
        // moves it on.
        runFrames(1);
        enter("apt_2");
        ASSERT_EQ(scenario.currentState, eState::WAIT_FOR_START);
        // With no time to wait, the first tick of WAIT_FOR_START moves on.
        runFrames(1);
        ASSERT_EQ(scenario.currentState, eState::START);
        runFrames(1);
        if (c.waitsInBedroom) {
            // In the waiting case both apt_2 and apt_4 are on the list, so neither two seconds in
            // the bedroom nor the move to the kitchen ends START. Only apt_0, which is not listed,
            // lets it go on.
            runSeconds(2);
            EXPECT_EQ(scenario.currentState, eState::START);
            enter("apt_4");
            EXPECT_EQ(scenario.currentState, eState::START);
            enter("apt_0");
        }
        EXPECT_EQ(scenario.currentState, eState::WAIT_FOR_DOOR_CLICK);
        runtime.world().destroy(scenario.object());
        // Leaves the bedroom again once the old scenario is destroyed, so the next case also
        // begins in another room.
        enter("apt_4");
    }
}

TEST_F(AptScenarioTest, TheMonsterDialogHoldsFiftyClipLengthsThenBringsAFreshBedroom) {
    startIn("apt_4");
    AptScenario& scenario = addScenario(0);
    runFrames(1);
    engine::SceneObject& camera = object("Player/Camera");
    // Moves the camera off the origin, as otherwise the check for a zero position at the end would
    // pass without any reset.
    camera.transform().setPosition({0.5f, 0, -1});
    // Remembers the current room's object, so that it can be shown to be gone once the bedroom has
    // replaced it.
    engine::Ref<engine::SceneObject> kitchen(&Panorama::lastLoadablePanorama()->object());
    log.clear();

    // Sets the state directly, so the test needs none of the states that lead up to it.
    scenario.SetCurrentState(eState::MONSTER_DIALOG);
    runFrames(1);
    // The state's work is done within one frame, after which the scenario rests in NONE while the
    // dialog's wait goes on.
    EXPECT_EQ(stateLines(), (std::vector<std::string>{"MONSTER_DIALOG", "NONE"}));
    EXPECT_TRUE(anglesNear(scenario.object().transform().localEuler().heading, -167, 1e-3f));
    AudioManager* audio = AudioManager::Instance().getIfAlive();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsSoundPlaying(AudioManager::APT_SCENARIO));

    // The clip lasts 2 s: the bedroom comes back 100 s later.
    const double began = runtime.clock().time;
    while (stateLines().size() < 3) {
        // Steps of 0.05 s cover the 100 s in about 2000 frames instead of 6000. The tolerance of
        // 0.06 s below is just over one such step.
        runFrames(1, 0.05f);
    }
    EXPECT_NEAR(runtime.clock().time - began, 100, 0.06);
    EXPECT_EQ(stateLines().back(), "RECTANGLE_VIEW");
    runFrames(1);
    EXPECT_EQ(stateLines(),
              (std::vector<std::string>{"MONSTER_DIALOG", "NONE", "RECTANGLE_VIEW", "NONE"}));
    EXPECT_FALSE(kitchen);
    EXPECT_NE(runtime.world().findByName("apt_2"), nullptr);
    EXPECT_TRUE(anglesNear(scenario.object().transform().localEuler().heading, 0, 1e-3f));
    EXPECT_EQ(camera.transform().position(), (engine::Vec3{0, 0, 0}));
    // The room's object is there already, but its name as the current room is asked for only after
    // one more frame.
    runFrames(1);
    EXPECT_EQ(Panorama::currentName(), "apt_2");
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
    runtime.world().destroy(scenario.object());
}

TEST_F(AptScenarioTest, ContentSetsStatesByNameAndAnUnknownNameIsRefused) {
    startIn("apt_4");
    AptScenario& scenario = addScenario(100);
    runFrames(1);
    // Finds the operation by class and method name, the way content refers to it, so the state
    // arrives as text.
    const engine::Operation* set = engine::Operations::find("AptScenario", "SetCurrentState");
    ASSERT_NE(set, nullptr);
    set->call(scenario, std::string("SCENARIO_END"));
    EXPECT_EQ(scenario.currentState, eState::SCENARIO_END);
    EXPECT_TRUE(log.contains("SCENARIO_END"));
    // Names are matched with their case, so the small-letter form throws, and the check after it
    // shows that the refused call left the state alone.
    EXPECT_THROW(set->call(scenario, std::string("scenario_end")), std::invalid_argument);
    EXPECT_EQ(scenario.currentState, eState::SCENARIO_END);
    runtime.world().destroy(scenario.object());
}

TEST_F(AptScenarioTest, TheHallucinationWidensTheViewThenNarrowsItBackAtHalfTheRate) {
    startIn("apt_4");
    AptScenario& scenario = addScenario(100);
    engine::Camera& camera = *object("Player/Camera").getComponent<engine::Camera>();
    runFrames(1);
    scenario.startSequence("HallucinationsSquare", scenario.HallucinationsSquare(1, 12));
    runFrames(1); // the first wait
    runSeconds(0.5);
    // The view starts at 60 degrees and widens by 12 in one second, so half a second gives 60 + 6
    // = 66.
    EXPECT_NEAR(camera.fieldOfView, 66, 0.25);
    runSeconds(0.5);
    EXPECT_NEAR(camera.fieldOfView, 72, 0.25);
    // Narrowing runs at 6 degrees a second, so one second after the peak the view is at 72 - 6 =
    // 66 again.
    runSeconds(1);
    // The widening's last step may pass 72 by one frame's share (0.2 degrees).
    EXPECT_NEAR(camera.fieldOfView, 66, 0.35);
    // The way back takes two seconds in all. The extra 0.1 s covers the overshoot, and the exact
    // comparison shows that the view stops on 60 instead of passing it.
    runSeconds(1.1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
    runtime.world().destroy(scenario.object());
}

} // namespace

// The story's level dispatch: when a level's entry actions run, and which run on which entry.

#include "story_fixture.hpp"

namespace {

using Level = CURRENT_LEVEL;

TEST_F(StoryTest, FirstRoomsShowTheirLineOncePerSceneRunAndTheAnimatorGoesOffOnEveryEntry) {
    startIn("apt_4");
    LineLog lines(runtime);
    enter("apt_0");
    // LEVEL_END is the idle value: the dispatch puts it back once a level's entry actions have
    // been started, even though the line itself is still 3 s away.
    EXPECT_EQ(LevelScenario::currentlevel, Level::LEVEL_END);
    EXPECT_FALSE(cameraAnimator().enabled());
    // Times given to runUntil count from the entry. Checking one frame before and one after 3 s
    // pins the line to its moment.
    runUntil(3 - kFrame);
    EXPECT_TRUE(lines.lines.empty());
    EXPECT_EQ(voiceNow(), "");
    runUntil(3 + kFrame);
    ASSERT_EQ(lines.texts(), std::vector<std::string>{"Hall 0: home."});
    EXPECT_NEAR(sinceEntry(lines.lines[0].time), 3, 1.5 * kFrame);
    EXPECT_EQ(voiceNow(), "story_voice0");

    // Out and back in within the same scene run: the animator is turned off again, nothing more.
    enter("apt_4");
    // Switched on by hand, since it would otherwise still be off from the first entry and the
    // check after the next one would prove nothing.
    cameraAnimator().setEnabled(true);
    enter("apt_0");
    EXPECT_FALSE(cameraAnimator().enabled());
    // Past the 3 s at which a repeated line would have come.
    runUntil(5);
    EXPECT_EQ(lines.lines.size(), 1u);

    // The game scene loaded anew (after the menu) has a new story script: a new scene run, whose
    // first entry plays the line again. (The hall is the saved room.)
    runtime.scenes().load("Menu");
    runFrames(1);
    runtime.scenes().load("story_apartment");
    // Loading may take a few frames; the limit of 10 keeps a failed load from hanging the test.
    for (int frame = 0; frame < 10 && Panorama::currentName() != "apt_0"; ++frame) {
        runFrames(1);
    }
    // The room came with the scene and not through enter(), so the start for runUntil has to be
    // set here.
    entryTime = runtime.clock().time;
    runUntil(3 + kFrame);
    EXPECT_EQ(lines.texts(), (std::vector<std::string>{"Hall 0: home.", "Hall 0: home."}));
}

TEST_F(StoryTest, TheBathroomTurnsTheViewAndSpeaksOnEveryEntry) {
    startIn("apt_4");
    LineLog lines(runtime);
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry + 1));
        // Turns the player away first, so that pitch 0 and heading 105 can only come from the
        // entry.
        object("Player").transform().setLocalEuler({20, 10, 0});
        enter("apt_5");
        EXPECT_NEAR(view().pitch, 0, 1e-3);
        EXPECT_NEAR(view().heading, 105, 1e-3);
        EXPECT_TRUE(control());
        runFrames(1);
        // Asserted and not just expected, because back() on an empty list is undefined.
        ASSERT_EQ(lines.lines.size(), static_cast<std::size_t>(entry + 1));
        EXPECT_EQ(lines.lines.back().text, "Bath 1: the mirror is cracked.");
        EXPECT_EQ(voiceNow(), "story_voice1");
        // Leaves the room so that the next pass is a real new entry.
        enter("apt_4");
    }
}

TEST_F(StoryTest, ControlAndEffectsOfTheRoomsWithoutLines) {
    struct Case {
        std::string room;
        bool controlOn;
        std::vector<std::string> effects;
    };
    // The kitchen, apt_4, is the only one of these where the story does not give control back.
    const std::vector<Case> cases = {
        {"apt_3", true, {"story_fx2"}},
        {"apt_4", false, {}},
        {"apt_6", true, {}},
        {"apt_6_1", true, {}},
    };
    startIn("apt_0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // The rooms of the fixture hand control back themselves; the story's own broadcast is
        // what is left when that is taken away again before the dispatch.
        Managers::Sounds()->StopAllSounds();
        cameraAnimator().setEnabled(true);
        engine::SceneObject& next = engine::instantiate(runtime, c.room);
        next.setName(c.room);
        // Must be changed before the frame runs, which is why the room is built here by hand and
        // not with enter().
        next.getComponent<Panorama>()->isControlActive = false;
        runtime.world().destroy(Panorama::lastLoadablePanorama()->object());
        runFrames(1);
        EXPECT_FALSE(cameraAnimator().enabled());
        EXPECT_EQ(control(), c.controlOn);
        EXPECT_EQ(effectsNow(), c.effects);
    }
}

TEST_F(StoryTest, TheWardrobeScaresOnlyOnItsFirstRecordedVisit) {
    // Marks the bedroom as visited; otherwise its waking-up scene would start here and mix its own
    // lines with those of the wardrobe.
    startIn("apt_2", [](SaveManager& s) { s.setLoaded(); });
    LineLog lines(runtime);
    enter("apt_3_1");
    // The visit is recorded on entry, not after the scare, so leaving early does not bring the
    // scare back.
    EXPECT_TRUE(save().isLoaded3());
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"story_fx0"});
    runFrames(1);
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Wardrobe 0: something moved."});
    // One frame before 2 s the first effect has ended and the second has not begun.
    runUntil(2 - kFrame);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{});
    runUntil(2 + kFrame);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"story_fx1"});

    enter("apt_2");
    runUntil(3);
    enter("apt_3_1");
    runFrames(2);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"story_fx2"});
    EXPECT_EQ(lines.lines.size(), 1u);
}

TEST_F(StoryTest, ALevelWithoutItsRoomStaysPending) {
    struct Case {
        const char* what;
        Level announced;
    };
    // Each is announced by the kitchen, whose own level would do nothing visible.
    const std::vector<Case> cases = {
        {"the declared level without a room", Level::LEVEL_2_1},
        {"a room announcing another room's level", Level::LEVEL_0},
        {"the idle value", Level::LEVEL_END},
        {"a sound group", Level::INVENTORY_SOUNDS},
        {"a value outside the enumeration", static_cast<Level>(42)},
    };
    startIn("apt_6");
    LineLog lines(runtime);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cameraAnimator().setEnabled(true);
        engine::SceneObject& next = engine::instantiate(runtime, "apt_4");
        next.setName("apt_4");
        // Replaces the level the new room will announce, before a frame lets it do so.
        next.getComponent<Panorama>()->currentlevel = c.announced;
        runtime.world().destroy(Panorama::lastLoadablePanorama()->object());
        // Longer than the 3 s the hall takes to speak, so a wrongly started level would be heard.
        runSeconds(4);
        EXPECT_EQ(LevelScenario::currentlevel, c.announced);
        // Entry actions switch the animator off, so its still being on shows that none ran.
        EXPECT_TRUE(cameraAnimator().enabled());
        EXPECT_TRUE(lines.lines.empty());
    }
    // The next announcement replaces the pending one.
    enter("apt_0");
    EXPECT_EQ(LevelScenario::currentlevel, Level::LEVEL_END);
    EXPECT_FALSE(cameraAnimator().enabled());
}

TEST_F(StoryTest, NoCurrentRoomLeavesTheLevelPendingUntilItsRoomComes) {
    startIn("apt_4");
    runtime.world().destroy(Panorama::lastLoadablePanorama()->object());
    // After this frame there is no current room, and the announcement below has nothing to be
    // matched with.
    runFrames(1);
    LevelScenario::SetCurrentlevel(Level::LEVEL_0);
    runFrames(10);
    EXPECT_EQ(LevelScenario::currentlevel, Level::LEVEL_0);
    enter("apt_0");
    EXPECT_EQ(LevelScenario::currentlevel, Level::LEVEL_END);
}

TEST_F(StoryTest, AFailingEntryActionEndsThePendingLevelInsteadOfFailingEveryFrame) {
    startIn("apt_4");
    // The ending hides the HUD: without one the branch fails, once.
    story().hud = nullptr;
    log.clear();
    enter("apt_8");
    // The failing branch could have run on each of these frames. A single error in the log shows
    // that the level is ended even when its action throws.
    runFrames(5);
    EXPECT_EQ(LevelScenario::currentlevel, Level::LEVEL_END);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("Failure in Story.LevelScenario.tick: runtime_error: LevelScenario on "
                             "'Story': hud is not set or its object is gone"));
}

TEST_F(StoryTest, AMissingCameraAnimatorIsNamedOnTheFirstFrame) {
    startIn("apt_4");
    engine::SceneObject& bare = makeObject("BareCamera");
    engine::SceneObject& scriptObject = makeObject("Story2");
    // A second script beside the fixture's own, whose camera object has no Animator. The failure
    // must name both objects, so that a wrongly wired scene can be found from the log.
    scriptObject.addComponent<LevelScenario>().gameCamera = &bare;
    log.clear();
    runFrames(1);
    EXPECT_TRUE(log.contains("Failure in Story2.LevelScenario.onFirstFrame: runtime_error: "
                             "LevelScenario on 'Story2': gameCamera 'BareCamera' has no Animator"));
    runtime.world().destroy(scriptObject);
}

} // namespace

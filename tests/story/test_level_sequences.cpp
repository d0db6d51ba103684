// The story's timed scenes on their timelines: the entrance, the waking-up in the bedroom with its
// recurring line, the arrival in the hidden room and the ending's way back to the menu.

#include "core/messenger_internal.hpp"
#include "platform/content/resource_store.hpp"
#include "story_fixture.hpp"

#include <algorithm>
#include <optional>

namespace {

// What the player sees at a moment of a scene; unset fields are not checked there.
struct Moment {
    double at; // seconds after the entry
    std::optional<bool> hud;
    std::optional<bool> control;
    std::optional<float> darkness;
    std::optional<float> pitch;
    std::optional<float> heading;
    // Tables that do not care about the title stop before this field; a member left out of the
    // braces starts empty and is skipped.
    std::optional<float> title;
};

void expectMoment(StoryTest& test, const Moment& m, float angleTolerance = 1.0f) {
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    // Time only moves forward, so the moments of a table must stand in rising order.
    test.runUntil(m.at);
    if (m.hud) {
        EXPECT_EQ(test.hudShown(), *m.hud);
    }
    if (m.control) {
        EXPECT_EQ(test.control(), *m.control);
    }
    if (m.darkness) {
        EXPECT_NEAR(test.darkness(), *m.darkness, 0.02);
    }
    if (m.pitch) {
        EXPECT_TRUE(anglesNear(test.view().pitch, *m.pitch, angleTolerance));
    }
    if (m.heading) {
        EXPECT_TRUE(anglesNear(test.view().heading, *m.heading, angleTolerance));
    }
    if (m.title) {
        EXPECT_NEAR(test.titleAlpha(), *m.title, 0.02);
    }
}

TEST_F(StoryTest, ANewGameFadesTheTitleInAndOutWhileTheEntranceClearsTheScreen) {
    // Made before the game starts, so that no line of the entrance is missed.
    LineLog lines(runtime);
    startIn("apt_0_0");
    EXPECT_FALSE(cameraAnimator().getBool("startAnimation"));

    // The title rises from 0 to 1 over the first 3 s and falls back by 6 s. The screen clears from
    // 3 s to 10 s: at 6.5 s it is at 1 - 3.5/7 = 0.5, and at 8 s at 1 - 5/7, about 0.29. HUD and
    // control therefore return while the picture is still partly dark.
    const std::vector<Moment> entrance = {
        {0, false, false, 1.0f, 50, 0, 0.0f},
        {1 - kFrame, false, false, 1.0f, 50, {}, {}},
        {1.5, {}, {}, {}, {}, {}, 0.5f},
        {3 - kFrame, false, false, 1.0f, {}, {}, 1.0f},
        {4.5, {}, {}, {}, {}, {}, 0.5f},
        {6 + kFrame, {}, {}, {}, {}, {}, 0.0f},
        {6.5, false, false, 0.5f, {}, {}, {}},
        {8 - kFrame, false, false, {}, {}, {}, {}},
        {8 + kFrame, true, true, 1 - 5.0f / 7, {}, {}, {}},
        {10 + 2 * kFrame, true, true, 0.0f, {}, {}, {}},
    };
    for (const auto& m : entrance) {
        expectMoment(*this, m);
        // Comparing floating-point values exactly works here because both sides come from the same
        // expression.
        if (m.at == 1 - kFrame) {
            EXPECT_FALSE(cameraAnimator().getBool("startAnimation"));
            // An extra stop between two rows of the table; it must lie before the next row at 1.5
            // s.
            runUntil(1 + kFrame);
            EXPECT_TRUE(cameraAnimator().getBool("startAnimation"));
            EXPECT_TRUE(cameraAnimator().enabled());
        }
        if (m.at == 3 - kFrame) {
            EXPECT_TRUE(lines.lines.empty());
            EXPECT_EQ(voiceNow(), "");
            runUntil(3 + kFrame);
            ASSERT_EQ(lines.texts(),
                      std::vector<std::string>{"Landing 0: the key must be on the ring."});
            EXPECT_NEAR(sinceEntry(lines.lines[0].time), 3, 1.5 * kFrame);
            EXPECT_EQ(voiceNow(), "story_voice0");
        }
    }
    // The animator was started at 1 s and must be off again by the end of the entrance.
    EXPECT_FALSE(cameraAnimator().enabled());
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(StoryTest, TheFirstBedroomVisitWakesThePlayerUpAndStartsTheWhisperUntilTheHiddenRoom) {
    startIn("apt_4");
    LineLog lines(runtime);
    enter("apt_2");
    // Kept apart because later calls of enter() move entryTime, while the whisper is timed from
    // this first entry.
    const double bedroomEntry = entryTime;
    const engine::SceneObject& lamp = *story().hiddenObject;
    const engine::SceneObject& room = object("apt_2");
    auto door = [&](const char* name) { return room.findChild(name)->activeSelf(); };
    // The visit is in the save from the start of the scene, not from its end.
    EXPECT_TRUE(save().isLoaded());
    // Both ways out are hidden while the scene plays and come back by its end.
    EXPECT_FALSE(door("Door_apt_0"));
    EXPECT_FALSE(door("Door_apt_3_1"));
    EXPECT_FALSE(lamp.activeSelf());

    // The screen goes from black to clear in one jump at 1 s. From 3 s to 6 s the view moves
    // evenly, so 4.5 s is halfway: pitch from 51 to 0 gives 25.5, heading from 0 to -15 gives
    // -7.5. Control returns at 12 s, before the last turn to -200 is over.
    const std::vector<Moment> wakingUp = {
        {0, false, false, 1.0f, 51, 0},
        {1 - kFrame, {}, {}, 1.0f, {}, {}},
        {1 + kFrame, {}, {}, 0.0f, {}, {}},
        {3 - kFrame, false, false, {}, 51, 0},
        {4.5, {}, {}, {}, 25.5f, -7.5f},
        {6 + kFrame, {}, {}, {}, 0, -15},
        {12 - kFrame, false, false, {}, 0, {}},
        {12 + kFrame, true, true, {}, 0, {}},
        {13 + 2 * kFrame, true, true, {}, 0, -200},
    };
    for (const auto& m : wakingUp) {
        expectMoment(*this, m, 1.5f);
    }
    EXPECT_TRUE(door("Door_apt_0"));
    EXPECT_TRUE(door("Door_apt_3_1"));
    EXPECT_FALSE(door("Door_closed")) << "a door hidden before stays hidden";
    EXPECT_TRUE(lamp.activeSelf());
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines[0].text, "Bedroom 0: I must have passed out.");
    EXPECT_NEAR(sinceEntry(lines.lines[0].time), 3, 1.5 * kFrame);

    // The whisper comes in whatever room the player is, 120 s after the entry and then every
    // 480 s, until the hidden room is entered.
    enter("apt_4");
    lines.lines.clear();
    // Steps of 0.05 s keep the many minutes below affordable; the time tolerances grow with the
    // step.
    const float coarse = 0.05f;
    runTo(bedroomEntry + 120 - coarse, coarse);
    EXPECT_TRUE(lines.lines.empty());
    runTo(bedroomEntry + 120 + coarse, coarse);
    ASSERT_EQ(lines.texts(), std::vector<std::string>{"Bedroom 6: Marlek..."});
    EXPECT_EQ(voiceNow(), "story_whisper");
    // The second whisper is due at 120 + 480 = 600 s.
    runTo(bedroomEntry + 600 + coarse, coarse);
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_NEAR(lines.lines[1].time - bedroomEntry, 600, 1.5 * coarse);

    enter("apt_7");
    lines.lines.clear();
    // A third whisper would be due at 600 + 480 = 1080 s; 10 s more make sure that it was
    // cancelled and is not merely late.
    runTo(bedroomEntry + 1080 + 10, coarse);
    // The hidden room speaks lines of its own in this time, so the list need not be empty.
    for (const auto& line : lines.lines) {
        EXPECT_NE(line.text, "Bedroom 6: Marlek...");
    }
}

TEST_F(StoryTest, ResumingInAVisitedBedroomOnlyStopsTheCameraAnimator) {
    LineLog lines(runtime);
    startIn("apt_2", [](SaveManager& s) { s.setLoaded(); });
    EXPECT_FALSE(cameraAnimator().enabled());
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(control());
    EXPECT_TRUE(object("apt_2/Door_apt_0").activeSelf());
    // Runs past 120 s, when the whisper of a first visit would come: a resumed visit does not
    // start it.
    runTo(entryTime + 130, 0.1f);
    EXPECT_TRUE(lines.lines.empty());
}

TEST_F(StoryTest, TheHiddenRoomArrivalLeavesTheHudHiddenWithControlFromElevenSeconds) {
    startIn("apt_6");
    LineLog lines(runtime);
    enter("apt_7");
    EXPECT_TRUE(save().isLoaded7());
    // From 3 s to 9 s the heading goes evenly from 130 to 1, so 6 s lies at (130 + 1) / 2 = 65.5.
    // Control comes back at 11 s, in the middle of the scene, but the HUD is still hidden at 25 s.
    const std::vector<Moment> arrival = {
        {0, false, false, {}, {}, {}},
        {3 + 2 * kFrame, false, false, {}, 0, 130},
        {6, {}, {}, {}, 0, 65.5f},
        {9 + 2 * kFrame, {}, {}, {}, 0, 1},
        {11 - kFrame, false, false, {}, {}, {}},
        {11 + kFrame, false, true, {}, {}, {}},
        {17 + 2 * kFrame, false, true, {}, 0, -105},
        {25, false, true, {}, {}, {}},
    };
    for (const auto& m : arrival) {
        expectMoment(*this, m);
    }
    ASSERT_EQ(lines.texts(), (std::vector<std::string>{"Hidden 0: the flat as it was.",
                                                       "Hidden 1: nobody answered."}));
    EXPECT_NEAR(sinceEntry(lines.lines[0].time), 7, 1.5 * kFrame);
    EXPECT_NEAR(sinceEntry(lines.lines[1].time), 12, 1.5 * kFrame);

    // Later arrivals give control at once and play nothing.
    enter("apt_6");
    enter("apt_7");
    EXPECT_TRUE(control());
    // Past both 7 s and 12 s, the times of the two lines, so a replay would have added to the
    // list.
    runUntil(13);
    EXPECT_EQ(lines.lines.size(), 2u);
}

TEST_F(StoryTest, TheEndingShowsThreeLinesGoesBlackAndReturnsToTheMenuWithAFreshSave) {
    const std::vector<std::string> events = {
        GameEvent::DIALOG_UPDATE,     GameEvent::DIALOG_DISABLE, GameEvent::CONTROL_ENABLE,
        GameEvent::ITEM_EQUPPED,      GameEvent::UPDATE_PHONE,   GameEvent::SENSITIVITY_CHANGED,
        GameEvent::INVERSION_CHANGED,
    };
    std::map<std::string, std::size_t> before;
    // Counted before the game scene exists, as the baseline for finding listeners left behind at
    // the end.
    for (const auto& event : events) {
        before[event] = listenersOf(event);
    }
    // Fills the save with visits and an item, so that the reset after the ending has something to
    // clear.
    startIn("apt_6", [](SaveManager& s) {
        s.setLoaded();
        s.setLoaded3();
        s.setLoaded7();
        s.addItemToSave("SafeKey");
    });
    ASSERT_NE(AudioManager::Instance(), nullptr);
    {
        // The inner scope ends this log before the listeners are counted again, so it cannot
        // distort the comparison.
        LineLog lines(runtime);
        enter("apt_8");
        EXPECT_TRUE(save().isFinished()) << "written before the ending starts";
        EXPECT_FALSE(control());
        EXPECT_FALSE(hudShown());
        EXPECT_FALSE(cameraAnimator().enabled());
        expectMoment(*this, {23 - kFrame, false, false, 0.0f, {}, {}});
        ASSERT_EQ(lines.texts(), (std::vector<std::string>{"End 0", "End 1", "End 2"}));
        for (std::size_t i = 0; i < 3; ++i) {
            // The lines come 10 s apart: at 1, 11 and 21 s.
            EXPECT_NEAR(sinceEntry(lines.lines[i].time), 1 + 10.0 * i, 1.5 * kFrame);
        }
        // The screen goes black within the one second from 23 s to 24 s, so this is its middle.
        expectMoment(*this, {23.5 + kFrame, {}, {}, 0.5f, {}, {}});
        expectMoment(*this, {24 + 2 * kFrame, {}, {}, 1.0f, {}, {}});
        // Fully black, yet still in the game scene: the change to the menu comes about a second
        // later.
        EXPECT_EQ(runtime.scenes().activeScene(), "story_apartment");
        // The menu was said to come while the screen went black, so its picture gets ready.
        const std::vector<engine::LookAhead::Expected> ahead =
            runtime.resources().lookAhead().take();
        EXPECT_NE(std::find(ahead.begin(), ahead.end(),
                            engine::LookAhead::Expected{engine::LookAhead::Expected::Kind::Scene,
                                                        "Menu"}),
                  ahead.end());
    }
    runUntil(25 + 2 * kFrame);
    ASSERT_EQ(runtime.scenes().activeScene(), "Menu");
    runSeconds(2);

    const Save reset = save().read();
    const Save fresh = SaveManager::initialSave();
    // The finished mark is the one thing checked here that survives the reset; room, items and
    // visits are back at their starting values.
    EXPECT_TRUE(reset.finished);
    EXPECT_EQ(reset.aptName, fresh.aptName);
    EXPECT_EQ(reset.itemsList, fresh.itemsList);
    EXPECT_FALSE(save().isLoaded() || save().isLoaded3() || save().isLoaded7());

    // The game scene is gone, with every listener it added; what is kept across loads stays.
    for (const char* gone : {"Player", "Hud", "Screen", "Story", "apt_8"}) {
        EXPECT_EQ(runtime.world().findByName(gone), nullptr) << gone;
    }
    EXPECT_NE(runtime.world().findByName("Managers"), nullptr);
    EXPECT_NE(runtime.world().findByName("SettingsHolder"), nullptr);
    EXPECT_TRUE(AudioManager::existing());
    EXPECT_NE(Managers::Sounds(), nullptr);
    for (const auto& event : events) {
        // The settings holder, kept across loads, still listens to the two settings events.
        const bool settingsEvent =
            event == GameEvent::SENSITIVITY_CHANGED || event == GameEvent::INVERSION_CHANGED;
        // Exact equality works both ways: a listener left behind by the game scene raises the
        // count, and one removed too many lowers it.
        EXPECT_EQ(listenersOf(event), before[event] + (settingsEvent ? 1 : 0)) << event;
    }
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
    // This value is static and outlives the scene, so a level left pending here would carry over
    // into the next game.
    EXPECT_EQ(LevelScenario::currentlevel, CURRENT_LEVEL::LEVEL_END);
}

} // namespace

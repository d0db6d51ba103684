// The chapter title and the small effects that content puts on its objects.

#include "../core/temp_data_dir.hpp"
#include "core/save_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"
#include "story/hidding_chapter.hpp"
#include "story/scene_effects.hpp"
#include "support/engine_fixture.hpp"

#include <cmath>

namespace {

// The content root is the story test folder, because tests below name clips such as
// Sounds/story_switch that have to be found under it.
class SceneEffectsTest : public testing_support::EngineTest {
public:
    SceneEffectsTest() : EngineTest(AFTERHOURS_TEST_CONTENT "/story") {}
};

// Follows the text's alpha frame by frame through one rise and one fall. Red is checked at the
// start and green at the end, so a fade that touched the colour itself would also be noticed.
TEST_F(SceneEffectsTest, TheChapterTitleTakesAboutThreeSecondsToAppearAndThreeToVanish) {
    engine::SceneObject& title = build(
        {{"name", "Chapter"},
         {"components",
          {{{"type", "Text"}, {"color", {0.9, 0.8, 0.7, 1}}}, {{"type", "HiddingChapter"}}}}});
    const engine::Text& text = *title.getComponent<engine::Text>();
    runFrames(1);
    EXPECT_LT(text.color.a, 0.01f) << "invisible from its first frame";
    EXPECT_FLOAT_EQ(text.color.r, 0.9f);

    // The frame run above already counts, so this starts at 1. At 60 frames a second the 180
    // expected frames are 3 seconds. The cap of 400 turns a fade that never finishes into a failed
    // expectation instead of an endless loop.
    int framesIn = 1;
    while (text.color.a < 1 && framesIn < 400) {
        runFrames(1);
        ++framesIn;
    }
    int framesOut = 0;
    while (text.color.a > 0 && framesOut < 400) {
        runFrames(1);
        ++framesOut;
    }
    EXPECT_NEAR(framesIn, 180, 1);
    EXPECT_NEAR(framesOut, 181, 1);
    EXPECT_FLOAT_EQ(text.color.g, 0.8f);
    runSeconds(2);
    EXPECT_LE(text.color.a, 0.0f) << "it stays transparent";
}

TEST_F(SceneEffectsTest, TheClockFaceShowsForHalfOfEverySecond) {
    build({{"name", "Clock"},
           {"components", {{{"type", "OnOffClock"}, {"clock", "Face"}}}},
           {"children", {{{"name", "Face"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
    runFrames(1);
    const engine::MeshRenderer& face =
        *runtime.world().findByName("Face")->getComponent<engine::MeshRenderer>();
    // The samples sit just beside the half-second switches. At 60 frames a second, 0.98 is reached
    // on frame 59 (0.983 s), still hidden, and 1.02 on frame 62 (1.033 s), shown again.
    const std::vector<std::pair<double, bool>> timeline = {
        {0.25, true}, {0.52, false}, {0.98, false}, {1.02, true}, {1.52, false}, {2.02, true}};
    // One frame has already run, so its length is taken back and the timeline counts from before
    // that frame.
    const double start = runtime.clock().time - 1.0 / 60;
    for (const auto& [at, shown] : timeline) {
        // runSeconds takes a duration, so each target is turned into what remains from now. The
        // overshoot of up to one frame therefore doesn't add up from sample to sample.
        runSeconds(start + at - runtime.clock().time);
        EXPECT_EQ(face.enabled(), shown) << "at " << at << " s";
    }
}

TEST_F(SceneEffectsTest, AnUnsetClockGivesNothingToBlink) {
    build({{"name", "Clock"}, {"components", {{{"type", "OnOffClock"}}}}});
    // Two seconds cover several switches, so a missing face would be touched more than once if it
    // were used.
    runSeconds(2);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(SceneEffectsTest, TheTurningObjectTurnsTenDegreesASecondAboutItsOwnVertical) {
    engine::SceneObject& fan = build({{"name", "Fan"}, {"components", {{{"type", "Rotate"}}}}});
    runFrames(1, 1.0f / 30);
    // A frame of 1/30 s at 10 degrees a second gives 10/30 = 0.333 degrees; with the 29 frames
    // below, one full second gives 10.
    EXPECT_NEAR(fan.transform().euler().heading, 1.0f / 3, 1e-3);
    runFrames(29, 1.0f / 30);
    EXPECT_NEAR(fan.transform().euler().heading, 10, 1e-2);
}

TEST_F(SceneEffectsTest, TheSoundChangerAlternatesItsTwoSources) {
    const nlohmann::json twoSounds = {
        {"name", "Switch"},
        {"components",
         {{{"type", "AudioSource"}, {"clip", "Sounds/story_switch"}, {"playOnAwake", false}},
          {{"type", "AudioSource"}, {"clip", "Sounds/story_buzz"}, {"playOnAwake", false}},
          {{"type", "TriggerChangeSound"}}}}};
    engine::SceneObject& holder = build(twoSounds);
    runFrames(1);
    auto& changer = *holder.getComponent<TriggerChangeSound>();
    const auto sources = holder.getComponents<engine::AudioSource>();
    // The operation is looked up by type and method name, then called through the table with no
    // arguments, instead of calling the method directly.
    const engine::Operation* trigger =
        engine::Operations::find("TriggerChangeSound", "playChangeSound");
    ASSERT_NE(trigger, nullptr);
    for (const std::size_t expected : {0u, 1u, 0u}) {
        // Both sources are silenced before each call, so whatever plays afterwards was started by
        // that call.
        for (auto* source : sources) {
            source->stop();
        }
        trigger->call(changer, {});
        EXPECT_TRUE(sources[expected]->isPlaying());
        EXPECT_FALSE(sources[1 - expected]->isPlaying());
    }

    // With one source, the turn of the missing second plays nothing and the turns go on.
    nlohmann::json oneSound = twoSounds;
    oneSound["name"] = "Buzzer";
    // Entry 1 is the second AudioSource; the first source and the changer stay.
    oneSound["components"].erase(1);
    engine::SceneObject& single = build(oneSound);
    runFrames(1);
    auto& lonely = *single.getComponent<TriggerChangeSound>();
    engine::AudioSource& only = *single.getComponent<engine::AudioSource>();
    // The first turn plays the only source, the second falls on the missing one, and the third
    // comes back to it. Stopping it after the first turn makes the silence of the second visible.
    lonely.playChangeSound();
    only.stop();
    lonely.playChangeSound();
    EXPECT_FALSE(only.isPlaying());
    lonely.playChangeSound();
    EXPECT_TRUE(only.isPlaying());
}

TEST_F(SceneEffectsTest, TheWardrobeAnimatorRunsOnlyUntilTheFirstVisitIsRecorded) {
    TempDataDir data;
    // The save starts afresh in the temporary folder, so the first round sees no visit. The rounds
    // can't be swapped, since the recorded visit stays in the save.
    SaveManager::getInstance().initSave();
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "visit recorded" : "not yet visited");
        if (recorded) {
            SaveManager::getInstance().setLoaded3();
        }
        engine::SceneObject& coats = build(
            {{"name", "Coats"},
             {"components",
              {{{"type", "Animator"}, {"enabled", recorded}}, {{"type", "EnableAnimator"}}}}});
        runFrames(1);
        EXPECT_EQ(coats.getComponent<engine::Animator>()->enabled(), !recorded);
        runtime.world().destroy(coats);
    }
    build({{"name", "NoAnimator"}, {"components", {{{"type", "EnableAnimator"}}}}});
    // The exception thrown in the first frame ends up in the log with the object, component and
    // callback named, and does not escape from runFrames.
    runFrames(1);
    EXPECT_TRUE(
        log.contains("Failure in NoAnimator.EnableAnimator.onFirstFrame: runtime_error: "
                     "EnableAnimator on 'NoAnimator' needs an Animator on the same object"));
}

} // namespace

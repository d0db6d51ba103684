// The story script's sequences that only content starts, and the camera movements' formulas.

#include "hud/ui_controller.hpp"
#include "platform/physics/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/operations.hpp"
#include "story_fixture.hpp"

namespace {

// Starts sequences on the story script itself, either directly or through the operations content
// would call, then runs an exact number of frames and compares the camera, the HUD line or the
// sphere's picture with values worked out by hand. Timing is counted from the call that starts the
// sequence, so frames run in between matter.
class ContentSequencesTest : public StoryTest {
public:
    void SetUp() override {
        startIn("apt_4");
        // With the camera animator off, the view read by the tests is the one the sequence under
        // test has set.
        cameraAnimator().setEnabled(false);
    }
    // Runs a sequence of the story script from now on.
    engine::SequenceId start(const char* name, engine::Sequence sequence) {
        // The sequence is moved into the story script, which runs it from then on. The returned id
        // is what isSequenceRunning takes.
        return story().startSequence(name, std::move(sequence));
    }
};

TEST_F(ContentSequencesTest, CameraMovementsFollowTheirFormulasFromTheFrameAfterTheStart) {
    struct Case {
        const char* what;
        // A function and not a finished sequence, because starting one consumes it: each case
        // makes its own when its turn comes.
        std::function<engine::Sequence(LevelScenario&)> movement;
        int frames; // elapsed time: frames × 1/60 s
        float pitch, heading;
    };
    // The frames turn into a share of the movement. Up runs 90 frames, 1.5 s of 3, so its pitch is
    // half of 51, or 25.5. Left runs 2 s of 4, so its heading is midway between 10 and 50, or 30.
    // UpApt7 goes from 10 to 30 in 2 s: 0.5 s gives 15 and 1.5 s gives 25.
    const std::vector<Case> cases = {
        {"Up halfway", [](LevelScenario& s) { return s.Up(3, 51, 0); }, 90, 25.5f, -7.5f},
        {"UpApt7 in its first second", [](LevelScenario& s) { return s.UpApt7(2, 10, 30); }, 30, 15,
         -210},
        {"UpApt7 after its first second", [](LevelScenario& s) { return s.UpApt7(2, 10, 30); }, 90,
         25, -220},
        {"Left halfway", [](LevelScenario& s) { return s.Left(4, 10, 50); }, 120, 0, 30},
        {"LeftApt7 like Left", [](LevelScenario& s) { return s.LeftApt7(4, 10, 50); }, 120, 0, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with 5 degrees on every axis, so an axis that the movement fails to set shows up,
        // such as roll, which must end at 0.
        object("Player").transform().setLocalEuler({5, 5, 5});
        start(c.what, c.movement(story()));
        EXPECT_TRUE(anglesNear(view().heading, 5, 1e-3f)) << "no change in the starting frame";
        runFrames(c.frames);
        EXPECT_TRUE(anglesNear(view().pitch, c.pitch, 0.01f));
        EXPECT_TRUE(anglesNear(view().heading, c.heading, 0.01f));
        EXPECT_TRUE(anglesNear(view().roll, 0, 0.01f));
        // Five seconds outlast the longest movement, which takes 4, so no case is still turning
        // the player when the next begins.
        runSeconds(5);
    }
}

TEST_F(ContentSequencesTest, TheZoomNarrowsToThirtyDegreesInATenthOfASecondAndHoldsForFive) {
    const engine::Camera& camera = *object("Player/Camera").getComponent<engine::Camera>();
    const engine::Operation* zoom = engine::Operations::find("LevelScenario", "CameraZoom");
    ASSERT_NE(zoom, nullptr);
    // From 60 to 30 degrees in 0.1 s is 5 degrees a frame: one frame gives 55, and five more reach
    // 30.
    zoom->call(story(), 60.0f);
    runFrames(1);
    EXPECT_NEAR(camera.fieldOfView, 55, 1e-3);
    runFrames(5);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30);
    runSeconds(5);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(ContentSequencesTest, TheHallucinationNodsTheCameraBetweenItsTwoPitches) {
    start("HallucinationsSquare", story().HallucinationsSquare(2, 20, 0, 10));
    runFrames(1); // its first wait
    // Each pair is a number of further frames and the pitch expected after them. The pitch takes
    // 30 frames up to 10 and 30 back to 0, so the checks fall halfway and at the end of each
    // stroke.
    const std::vector<std::pair<int, float>> pitches = {{15, 5}, {15, 10}, {15, 5}, {15, 0}};
    for (const auto& [frames, pitch] : pitches) {
        runFrames(frames);
        EXPECT_TRUE(anglesNear(view().pitch, pitch, 0.05f));
        EXPECT_TRUE(anglesNear(view().heading, 0, 1e-3f));
    }
}

TEST_F(ContentSequencesTest, HidingTheLineWaitsForItsDelayAndEndingTheLevelHidesItAtOnce) {
    UIController& hud = *object("Hud").getComponent<UIController>();
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, "Hello");
    const engine::Operation* hide = engine::Operations::find("LevelScenario", "HideDialog");
    ASSERT_NE(hide, nullptr);
    hide->call(story(), 2.0f);
    // Stops one frame short of the delay, where the line must still show. The two frames after
    // that carry the time past it.
    runSeconds(2 - kFrame);
    EXPECT_EQ(hud.visibleLine(), "Hello");
    runFrames(2);
    EXPECT_EQ(hud.visibleLine(), "");

    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, "Again");
    // No frame runs between this call and the check, so the line has to be hidden within the call
    // itself.
    story().EndLevel();
    EXPECT_EQ(hud.visibleLine(), "");
}

TEST_F(ContentSequencesTest, ThePanoramaFlickersThreeTimesThenNowAndThenWhileNoLevelIsPending) {
    // The sphere is never handed to the story script, which has to find it in the scene on its
    // own.
    engine::SceneObject& sphere = build(
        {{"name", "Sphere"}, {"tag", "Sphere"}, {"components", {{{"type", "MeshRenderer"}}}}});
    const engine::MeshRenderer& renderer = *sphere.getComponent<engine::MeshRenderer>();
    // Gives an empty string while the renderer has no picture, which is what the check before the
    // first flash expects.
    auto showing = [&] {
        return renderer.mainPicture() ? renderer.mainPicture()->name : std::string();
    };
    // The later flash depends on gathered fixed steps, so the count is set to zero to make its 10
    // s begin with this sequence.
    story().fixedTime = 0;
    const engine::SequenceId flicker =
        start("ChangeTexture", story().ChangeTexture("story_room", "story_room_changed"));
    const double began = runtime.clock().time;
    runSeconds(3 - kFrame);
    EXPECT_EQ(showing(), "");

    // Three flashes 0.13 s apart, ending on the original.
    const std::vector<std::string> flashes = {"story_room_changed", "story_room",
                                              "story_room_changed", "story_room",
                                              "story_room_changed", "story_room"};
    for (std::size_t step = 0; step < flashes.size(); ++step) {
        // Each wait is worked out from the common start, so rounding to whole frames does not add
        // up over the steps. Step 2 is read at 3 + 0.26 s plus one frame, just after its change.
        runSeconds(began + 3 + 0.13 * step + kFrame - runtime.clock().time);
        EXPECT_EQ(showing(), flashes[step]) << "step " << step;
    }

    // Once 10 s of fixed steps have gathered, a flash comes within a few frames.
    runSeconds(began + 10 - kFrame - runtime.clock().time);
    EXPECT_EQ(showing(), "story_room");
    int frames = 0;
    // The limit of 120 frames, two seconds, makes a flash that never comes fail the check below
    // instead of hanging the test.
    while (showing() == "story_room" && frames < 120) {
        runFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120);
    // A value this small after 10 s of gathering shows that the flash set the count back.
    EXPECT_LT(story().fixedTime, 0.1f);

    // The fixture starts with LEVEL_END, meaning no level is pending. Naming a level must end the
    // flicker within one frame.
    LevelScenario::SetCurrentlevel(CURRENT_LEVEL::LEVEL_0);
    runFrames(1);
    EXPECT_FALSE(story().isSequenceRunning(flicker));
}

TEST_F(ContentSequencesTest, AFlickerWithAMissingPictureNamesIt) {
    // The sphere is built here too, so the missing picture is the only thing that can stop the
    // sequence.
    build({{"name", "Sphere"}, {"tag", "Sphere"}, {"components", {{{"type", "MeshRenderer"}}}}});
    log.clear();
    // No frame is run before the log is read, so the missing picture must be reported as the
    // sequence starts. The error goes to the log with the sequence's name and does not reach the
    // caller as an exception.
    start("ChangeTexture", story().ChangeTexture("story_room", "story_nowhere"));
    EXPECT_TRUE(
        log.contains("Failure in Story.LevelScenario sequence ChangeTexture: runtime_error: "
                     "ChangeTexture: there is no picture 'story_nowhere'"));
}

} // namespace

/*
 * Follows the safe manager through its states, from whole painting to cut, lit and open, and
 * through the other close-ups that share its panel. Most tests start a game in a chosen state,
 * call the manager directly, and then read the picture, line, voice, panel, colliders or save. Two
 * routes lead to the lit safe: cutting first and solving the board after, or the board first,
 * whose result waits in the temporary state until the cut. The last test goes through simulated
 * touch instead, with a tap on the safe in the room and the HUD's exit.
 */
#include "platform/harness/targets.hpp"
#include "platform/physics/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "puzzle_fixture.hpp"

#include <functional>

namespace {

using Effects = std::vector<std::string>;

TEST_F(PuzzleTest, StartupLogsOnceAndReadsBothSavedStates) {
    // The second value is the temporary state, in which a board solved early waits for the cut.
    start({SafeState::CLOSE_SAFE, SafeState::CLOSE_SAFE_LIGHT});
    EXPECT_EQ(safe().status(), ManagerStatus::Started);
    EXPECT_EQ(log.count("Safe manager starting..."), 1);
    EXPECT_EQ(safe().currentState, SafeState::CLOSE_SAFE);
    EXPECT_EQ(safe().tempState, SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_FALSE(at("Hud/SafePanel/Dials").activeSelf());
    // Compares addresses, so the manager must have found this very object.
    EXPECT_EQ(&*safe().exitLeft, &at("Hud/ExitLeft"));
}

// What the safe close-up shows in each state.
struct SafeView {
    const char* name;
    SafeState state;
    // Held from the start; SafeKey among them keeps the key from showing in the open safe.
    std::vector<std::string> items;
    std::string picture;
    std::string line; // "" when no line is broadcast
    std::string voice;
    bool dialsShown;
    bool keyShown;
};

class SafeViews : public PuzzleTest, public ::testing::WithParamInterface<SafeView> {};

TEST_P(SafeViews, TheSafeShowsItsStateWithLineVoiceDialsAndKey) {
    const SafeView& view = GetParam();
    start({view.state, SafeState::PICTURE, 0, view.items});
    safe().Show();
    EXPECT_EQ(picture(), view.picture);
    EXPECT_EQ(line(), view.line);
    EXPECT_EQ(voice(), view.voice);
    EXPECT_EQ(at("Hud/SafePanel/Dials").activeSelf(), view.dialsShown);
    EXPECT_EQ(at("Hud/SafePanel/SafeKey").activeSelf(), view.keyShown);
    // Every opening fades in from black and brings the panel onto the screen.
    EXPECT_FLOAT_EQ(darkness(), 1);
    EXPECT_EQ(panelPosition(), SafeManager::kPanelShown);
    EXPECT_TRUE(exitShown());
    EXPECT_EQ(safe().dialogs.size(), 10u);
    // No frame has run since Show(), so the screen was still black above; a run of 1.1 seconds
    // must bring the darkness to within 0.02 of zero.
    runSeconds(1.1);
    EXPECT_NEAR(darkness(), 0, 0.02);
}

// A line and a voice do not have to come together: the dark safe has a line without a voice, the
// open one a voice without a line. The dials show in the lit state alone, and the key in the open
// state until it is held.
INSTANTIATE_TEST_SUITE_P(States, SafeViews,
                         ::testing::Values(SafeView{"NewGame",
                                                    SafeState::PICTURE,
                                                    {},
                                                    "safe_picture",
                                                    "A painting of the sea.",
                                                    "LEVEL_2/1",
                                                    false,
                                                    false},
                                           SafeView{"CutInTheDark",
                                                    SafeState::CLOSE_SAFE,
                                                    {},
                                                    "safe_light_off",
                                                    "Too dark to read the dials.",
                                                    "",
                                                    false,
                                                    false},
                                           SafeView{"Lit",
                                                    SafeState::CLOSE_SAFE_LIGHT,
                                                    {},
                                                    "safe_light_on",
                                                    "Four dials, lit now.",
                                                    "LEVEL_2/2",
                                                    true,
                                                    false},
                                           SafeView{"OpenWithTheKeyInside",
                                                    SafeState::OPEN_SAFE,
                                                    {},
                                                    "safe_open",
                                                    "",
                                                    "LEVEL_2/7",
                                                    false,
                                                    true},
                                           SafeView{"OpenAfterTheKeyWasTaken",
                                                    SafeState::OPEN_SAFE,
                                                    {"SafeKey"},
                                                    "safe_open",
                                                    "",
                                                    "LEVEL_2/7",
                                                    false,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each opening does besides the picture.
struct Opening {
    const char* name;
    // Member function pointers such as &SafeManager::Show fit here, since std::function calls them
    // with the manager as first argument.
    std::function<void(SafeManager&)> open;
    std::string picture;
    bool exitShown;
    bool objectsTappable;
    // Doors are switched apart from the other objects: the mirror blocks the doors only, the PC
    // and the boards block the objects only.
    bool doorsTappable;
};

class Openings : public PuzzleTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(Openings, EachOpeningBlocksItsTapsAndShowsItsPicture) {
    const Opening& opening = GetParam();
    start();
    opening.open(safe());
    EXPECT_EQ(picture(), opening.picture);
    EXPECT_EQ(exitShown(), opening.exitShown);
    // Box and mesh colliders alike.
    EXPECT_EQ(collidersEnabled("apt_2/Safe"), opening.objectsTappable);
    EXPECT_EQ(collidersEnabled("apt_2/Lamp"), opening.objectsTappable);
    EXPECT_EQ(collidersEnabled("apt_2/Door_apt_0"), opening.doorsTappable);
    EXPECT_EQ(panelPosition(), SafeManager::kPanelShown);
}

// The safe's own close-up is the one row that blocks both objects and doors, and the switch board
// is the one without the exit.
INSTANTIATE_TEST_SUITE_P(
    Views, Openings,
    ::testing::Values(Opening{"Safe", &SafeManager::Show, "safe_picture", true, false, false},
                      Opening{"Mirror", &SafeManager::ShowMirror, "Mirror", true, true, false},
                      Opening{"PC", &SafeManager::ShowPC, "PC", true, false, true},
                      Opening{"Board", &SafeManager::ShowBoard, "Boards_1", true, false, true},
                      Opening{"ElectBoard", &SafeManager::ShowElectBoard, "Boards_0", false, false,
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleTest, TheMirrorOffersTheFlashlightOnlyUntilItIsHeld) {
    start();
    safe().ShowMirror();
    EXPECT_TRUE(at("Hud/SafePanel/Flashlight").activeSelf());
    // Hide() takes the flashlight away with the panel; what decides the next offer is whether the
    // inventory holds it.
    safe().Hide();
    EXPECT_FALSE(at("Hud/SafePanel/Flashlight").activeSelf());

    inventory().AddItem("Flashlight");
    safe().ShowMirror();
    EXPECT_FALSE(at("Hud/SafePanel/Flashlight").activeSelf());
}

TEST_F(PuzzleTest, ClosingGivesControlAtOnceAndTapsBackHalfASecondLater) {
    start({SafeState::CLOSE_SAFE_LIGHT});
    safe().Show();
    // Set by hand so that the check after Hide() proves that Hide() itself gives control back.
    viewer().isAlive = false;
    safe().Hide();
    EXPECT_FALSE(exitShown());
    EXPECT_EQ(panelPosition(), SafeManager::kPanelHidden);
    EXPECT_TRUE(viewer().isAlive);
    EXPECT_FALSE(at("Hud/SafePanel/Dials").activeSelf());
    EXPECT_FLOAT_EQ(darkness(), 1);

    // The two runs put the half second between them: at 0.45 the colliders are still off, at 0.51
    // they are on.
    runSeconds(0.45);
    EXPECT_FALSE(collidersEnabled("apt_2/Safe"));
    EXPECT_FALSE(collidersEnabled("apt_2/Door_apt_0"));
    runSeconds(0.06);
    EXPECT_TRUE(collidersEnabled("apt_2/Safe"));
    EXPECT_TRUE(collidersEnabled("apt_2/Lamp"));
    EXPECT_TRUE(collidersEnabled("apt_2/Door_apt_0"));
}

TEST_F(PuzzleTest, BoardSolvedBeforeTheCutLeadsStraightToTheLitSafe) {
    start();
    // While the painting is whole the lit state goes into the temporary state only; the current
    // and the saved state stay PICTURE.
    safe().enableSafe();
    EXPECT_EQ(safe().currentState, SafeState::PICTURE);
    EXPECT_EQ(save().getSafeState(), SafeState::PICTURE);
    EXPECT_EQ(save().getTempSafeState(), SafeState::CLOSE_SAFE_LIGHT);

    equip("Knife");
    quiet();
    cut();
    EXPECT_EQ(effects(), Effects{"LEVEL_2/12"});
    // The cut takes over the waiting state, so CLOSE_SAFE is skipped and the dials show at once.
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_TRUE(on<engine::SpriteRenderer>("apt_2/SafePicture/Painting").enabled());
    EXPECT_TRUE(at("apt_2/SafePicture/SafeLight").activeSelf()) << "the painting's light is on";
    EXPECT_EQ(picture(), "safe_light_on");
    EXPECT_TRUE(at("Hud/SafePanel/Dials").activeSelf());
}

TEST_F(PuzzleTest, CutBeforeTheBoardShowsTheDarkSafeUntilTheBoardIsSolved) {
    start();
    equip("Knife");
    quiet();
    cut();
    // Nothing waits in the temporary state this time, so the cut stops at the dark safe.
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE);
    EXPECT_EQ(picture(), "safe_light_off");
    EXPECT_EQ(line(), "Too dark to read the dials.");
    EXPECT_EQ(voice(), "");
    EXPECT_TRUE(on<engine::SpriteRenderer>("apt_2/SafePicture/Painting").enabled());
    EXPECT_FALSE(at("apt_2/SafePicture/SafeLight").activeSelf());

    safe().enableSafe();
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_EQ(picture(), "safe_light_off") << "an open close-up is not refreshed";
    safe().Show();
    EXPECT_EQ(picture(), "safe_light_on");
}

TEST_F(PuzzleTest, ASecondCutKeepsALightThatCameOnAfterTheFirst) {
    start();
    equip("Knife");
    cut();
    safe().enableSafe();
    // Cutting again must not put CLOSE_SAFE back over the lit state, in which case the dials would
    // no longer show.
    cut();
    EXPECT_EQ(safe().currentState, SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_EQ(picture(), "safe_light_on");
}

struct RefusedCut {
    const char* name;
    // Empty leaves the player with nothing equipped; a wrong item must be refused just the same.
    std::string equipped;
    SafeState state;
    // The painting's close-up is the open one (else another close-up, the mirror, is).
    bool onThePainting = true;
};

class RefusedCuts : public PuzzleTest, public ::testing::WithParamInterface<RefusedCut> {};

TEST_P(RefusedCuts, TheCutControlDoesNothing) {
    const RefusedCut& cut = GetParam();
    start({cut.state});
    if (!cut.equipped.empty()) {
        equip(cut.equipped);
    }
    if (cut.onThePainting) {
        safe().Show();
    } else {
        safe().ShowMirror();
    }
    quiet();
    safe().CutPicture();
    EXPECT_EQ(effects(), Effects{});
    EXPECT_EQ(save().getSafeState(), cut.state);
    // The control can be on screen and still refuse: with the flashlight equipped it is shown, but
    // CutPicture() does nothing.
    EXPECT_EQ(at("Hud/SafePanel/Cut").activeSelf(),
              cut.onThePainting && cut.state == SafeState::PICTURE)
        << "the cut is offered on the whole painting only";
    EXPECT_EQ(on<engine::SpriteRenderer>("apt_2/SafePicture/Painting").enabled(),
              cut.state != SafeState::PICTURE)
        << "the painting stays as the room showed it";
}

// The first two rows lack the knife, the next two have no whole painting left, and the last has
// both but shows the mirror.
INSTANTIATE_TEST_SUITE_P(
    Cuts, RefusedCuts,
    ::testing::Values(RefusedCut{"NothingEquipped", "", SafeState::PICTURE},
                      RefusedCut{"AnotherItem", "Flashlight", SafeState::PICTURE},
                      RefusedCut{"AlreadyCut", "Knife", SafeState::CLOSE_SAFE},
                      RefusedCut{"AlreadyOpen", "Knife", SafeState::OPEN_SAFE},
                      RefusedCut{"OnTheMirror", "Knife", SafeState::PICTURE, false}),
    [](const auto& info) { return std::string(info.param.name); });

class BoardAfterTheLight : public PuzzleTest, public ::testing::WithParamInterface<SafeState> {};

TEST_P(BoardAfterTheLight, SolvingTheBoardAgainChangesNothing) {
    start({GetParam()});
    safe().enableSafe();
    EXPECT_EQ(save().getSafeState(), GetParam());
    // The start above names no temporary state, so PICTURE here means that enableSafe() did not
    // store the lit state there.
    EXPECT_EQ(save().getTempSafeState(), SafeState::PICTURE);
}

INSTANTIATE_TEST_SUITE_P(States, BoardAfterTheLight,
                         ::testing::Values(SafeState::CLOSE_SAFE_LIGHT, SafeState::OPEN_SAFE));

// The dials read the combination, but only the lit safe opens.
class DialsAtTheCombination : public PuzzleTest, public ::testing::WithParamInterface<SafeState> {};

TEST_P(DialsAtTheCombination, OnlyTheLitSafeOpens) {
    const SafeState state = GetParam();
    start({state});
    const char* digits[] = {"2", "9", "1", "6"};
    const char* dials[] = {"First", "Second", "Third", "Fourth"};
    for (int i = 0; i < 4; ++i) {
        // Writing the text does not make the safe check, so the call to OpenSafe() below is what
        // decides.
        dial(dials[i]).text = digits[i];
    }
    quiet();
    safe().OpenSafe();
    const bool opens = state == SafeState::CLOSE_SAFE_LIGHT;
    EXPECT_EQ(save().getSafeState(), opens ? SafeState::OPEN_SAFE : state);
    EXPECT_EQ(voice(), opens ? "LEVEL_2/7" : "");
    // Show() is not called by this test, so the panel comes up only if OpenSafe() opens the safe.
    // A safe that is already open keeps its state, but no voice plays and neither panel nor key
    // appears.
    EXPECT_EQ(panelPosition(), opens ? SafeManager::kPanelShown : SafeManager::kPanelHidden);
    EXPECT_EQ(at("Hud/SafePanel/SafeKey").activeSelf(), opens);
}

INSTANTIATE_TEST_SUITE_P(States, DialsAtTheCombination,
                         ::testing::Values(SafeState::PICTURE, SafeState::CLOSE_SAFE,
                                           SafeState::CLOSE_SAFE_LIGHT, SafeState::OPEN_SAFE));

TEST_F(PuzzleTest, ASceneWithoutThePanelStillStartsAndTheOpeningSaysWhatIsMissing) {
    // The save is set up by hand because start() is not used here. The scene gets a manager but no
    // panel: startup copes with that, and the first opening is what throws.
    SaveManager::getInstance().initSave();
    engine::SceneObject& managers =
        build({{"name", "Managers"}, {"components", {{{"type", "SafeManager"}}}}});
    SafeManager& lonely = *managers.getComponent<SafeManager>();
    lonely.Startup();
    EXPECT_EQ(lonely.status(), ManagerStatus::Started);
    EXPECT_THROW(lonely.ShowElectBoard(), std::runtime_error);
}

TEST_F(PuzzleTest, ATapOnTheSafeOpensItsCloseUpAndTheHudsExitClosesIt) {
    start();
    engine::Camera& camera = *engine::gameCamera(runtime.world());
    const engine::Vec3 aim = engine::aimPointOf(at("apt_2/Safe"));
    // The camera has to face the safe before the point is projected, since the screen position
    // depends on where it looks.
    engine::turnToFace(at("Player"), camera, aim);
    const engine::Vec3 seen = camera.worldToScreenPoint(aim, 1280, 720);
    runtime.input().touchDown(0, {seen.x, seen.y});
    runFrames(1);
    runtime.input().touchUp(0, {seen.x, seen.y});
    runFrames(3);
    EXPECT_EQ(picture(), "safe_picture");
    EXPECT_EQ(panelPosition(), SafeManager::kPanelShown);
    EXPECT_FALSE(viewer().isAlive);

    // The exit goes through the HUD's controller, which must hide the panel and give control back,
    // as Hide() does.
    on<UIController>("HudController").HideObject();
    EXPECT_EQ(panelPosition(), SafeManager::kPanelHidden);
    EXPECT_TRUE(viewer().isAlive);
}

} // namespace

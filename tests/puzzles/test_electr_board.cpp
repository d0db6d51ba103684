/*
 * Flips the six switches of the electric board and checks what the right pattern does to the safe,
 * then checks how the painting looks for the saved states. BoardTest opens the board through its
 * HUD control and flips toggles, whose changes make the board compare them with its pattern. A
 * match plays a voice line and moves the safe on: straight to lit once the painting is cut,
 * otherwise into the temporary state that the cut picks up.
 */
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/toggle.hpp"
#include "puzzle_fixture.hpp"
#include "puzzles/electr_board.hpp"

namespace {

class BoardTest : public PuzzleTest {
public:
    void openBoard(SafeState state) {
        start({state});
        on<ShowElectrBoard>("Hud/ElectBoardButton").show();
        quiet();
    }
    // Switch objects are numbered from 1, so number runs from 1 to 6.
    engine::Toggle& toggle(int number) {
        return on<engine::Toggle>("Hud/ElectBoard/Switch" + std::to_string(number));
    }
    // Flips the switches as a player would, one at a time: up, down, up, up, down, down.
    void setThePattern() {
        // The other three must be off beforehand. The pattern is met only at switch 4, the last
        // flip.
        for (int number : {1, 3, 4}) {
            toggle(number).setIsOn(true);
        }
    }
    // Counts starts, because voice() returns the same name whether a line played once or twice.
    std::uint64_t voiceStarts() { return Managers::Sounds()->voiceSource->playGeneration(); }
};

TEST_F(BoardTest, OpeningAndClosingTheBoardSwapsItWithTheHud) {
    start();
    ShowElectrBoard& opener = on<ShowElectrBoard>("Hud/ElectBoardButton");
    opener.show();
    for (const char* shown : {"Hud/ElectBoard", "Hud/BlackBack", "Hud/BackElectBoard"}) {
        EXPECT_TRUE(at(shown).activeSelf()) << shown;
    }
    EXPECT_FALSE(at("Hud/Phone").activeSelf());
    EXPECT_FALSE(on<engine::Image>("Hud/ElectBoardButton").enabled());

    opener.hide();
    for (const char* hidden : {"Hud/ElectBoard", "Hud/BlackBack", "Hud/BackElectBoard"}) {
        EXPECT_FALSE(at(hidden).activeSelf()) << hidden;
    }
    EXPECT_TRUE(at("Hud/Phone").activeSelf());
    EXPECT_TRUE(on<engine::Image>("Hud/ElectBoardButton").enabled());

    // With an empty list hide() has no objects to bring back, yet it must still enable the image.
    opener.activeObjects.clear();
    opener.show();
    opener.hide();
    EXPECT_TRUE(on<engine::Image>("Hud/ElectBoardButton").enabled())
        << "the control's image comes back with nothing else to restore";
}

TEST_F(BoardTest, EscapeClosesTheBoardAsItsBackDoes) {
    openBoard(SafeState::CLOSE_SAFE);
    runtime.input().keyDownEvent("Escape");
    runFrames(1);
    for (const char* hidden : {"Hud/ElectBoard", "Hud/BlackBack", "Hud/BackElectBoard"}) {
        EXPECT_FALSE(at(hidden).activeSelf()) << hidden;
    }
    EXPECT_TRUE(at("Hud/Phone").activeSelf()) << "the HUD the board hid comes back";
    EXPECT_FALSE(safe().isOpen());
}

TEST_F(BoardTest, ThePatternWhileThePaintingIsIntactWaitsForTheCut) {
    openBoard(SafeState::PICTURE);
    setThePattern();
    EXPECT_EQ(voice(), "INVENTORY_SOUNDS/8");
    EXPECT_EQ(save().getSafeState(), SafeState::PICTURE);
    // The solved board is remembered here while the saved state stays PICTURE; the cut below then
    // goes past CLOSE_SAFE.
    EXPECT_EQ(save().getTempSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    EXPECT_FALSE(at("apt_2/SafePicture/SafeLight").activeSelf())
        << "the board never lights the painting itself";

    equip("Knife");
    cut();
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
}

TEST_F(BoardTest, ThePatternAfterTheCutLightsTheSafe) {
    openBoard(SafeState::CLOSE_SAFE);
    setThePattern();
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    safe().Show();
    EXPECT_EQ(picture(), "safe_light_on");
    EXPECT_TRUE(at("Hud/SafePanel/Dials").activeSelf());
}

TEST_F(BoardTest, OnlyTheWholePatternCounts) {
    openBoard(SafeState::CLOSE_SAFE);
    toggle(6).setIsOn(true); // one switch too many
    setThePattern();
    EXPECT_EQ(voice(), "");
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE);
    // With 1, 3, 4 and 6 up nothing matched; lowering 6 completes the pattern, so the line plays
    // now.
    toggle(6).setIsOn(false);
    EXPECT_EQ(voice(), "INVENTORY_SOUNDS/8");
}

TEST_F(BoardTest, ASwitchAwayFromThePatternAndBackPlaysTheLineAgain) {
    openBoard(SafeState::CLOSE_SAFE);
    setThePattern();
    const std::uint64_t first = voiceStarts();
    // Breaks the pattern; lowering switch 2 again completes it a second time, which is one more
    // start of the line.
    toggle(2).setIsOn(true);
    quiet();
    toggle(2).setIsOn(false);
    EXPECT_EQ(voiceStarts(), first + 1);
    EXPECT_EQ(voice(), "INVENTORY_SOUNDS/8");
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
}

TEST_F(BoardTest, ABoardWithoutSixSwitchesSaysSo) {
    openBoard(SafeState::CLOSE_SAFE);
    ElectBoardTriggerState& board = on<ElectBoardTriggerState>("Hud/ElectBoard");
    // Five switches are left, and the check throws instead of comparing a short row.
    board.toggles.pop_back();
    EXPECT_THROW(board.checkTriggers(), std::runtime_error);
}

// What the painting shows when its room is made, by the saved state.
struct Painting {
    SafeState saved;
    // Compared with the Painting renderer, which is enabled once the painting has been cut.
    bool cut;
    bool lit;
};

class Paintings : public PuzzleTest, public ::testing::WithParamInterface<Painting> {};

TEST_P(Paintings, ThePaintingShowsTheSavedStateOnItsFirstFrame) {
    start({GetParam().saved});
    EXPECT_EQ(on<engine::SpriteRenderer>("apt_2/SafePicture/Painting").enabled(), GetParam().cut);
    EXPECT_EQ(at("apt_2/SafePicture/SafeLight").activeSelf(), GetParam().lit);
}

INSTANTIATE_TEST_SUITE_P(States, Paintings,
                         ::testing::Values(Painting{SafeState::PICTURE, false, false},
                                           Painting{SafeState::CLOSE_SAFE, true, false},
                                           Painting{SafeState::CLOSE_SAFE_LIGHT, true, true},
                                           Painting{SafeState::OPEN_SAFE, true, true}));

} // namespace

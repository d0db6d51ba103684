#include "platform/content/content_error.hpp"
#include "puzzles/electr_board.hpp"
#include "puzzles/phone_keypad.hpp"
#include "puzzles/safe_manager.hpp"
#include "support/engine_fixture.hpp"

#include <string>

namespace {

using PuzzleSettings = testing_support::EngineTest;

nlohmann::json objectWith(const std::string& type, const std::string& field,
                          const nlohmann::json& value) {
    return {{"name", "Puzzle"}, {"components", {{{"type", type}, {field, value}}}}};
}

TEST_F(PuzzleSettings, TheAnswersDefaultToTheCluesInTheRooms) {
    EXPECT_EQ(SafeCombination{}.digits, (std::array<char, 4>{'2', '9', '1', '6'}));
    EXPECT_EQ(SwitchPattern{}.on, (std::array<bool, 6>{true, false, true, true, false, false}));
    EXPECT_EQ(PhonePassword{}.password, "5830");
}

TEST_F(PuzzleSettings, ContentSetsTheCombinationAndThePattern) {
    SafeManager& safe =
        *build(objectWith("SafeManager", "combination", "0427")).getComponent<SafeManager>();
    EXPECT_EQ(safe.combination.digit(0), "0");
    EXPECT_EQ(safe.combination.digit(3), "7");

    ElectBoardTriggerState& board = *build(objectWith("ElectBoardTriggerState", "pattern",
                                                      {false, false, false, true, true, true}))
                                         .getComponent<ElectBoardTriggerState>();
    EXPECT_EQ(board.pattern.on, (std::array<bool, 6>{false, false, false, true, true, true}));
}

struct BadSetting {
    const char* type;
    const char* field;
    nlohmann::json value;
};

TEST_F(PuzzleSettings, AnAnswerOfTheWrongShapeIsAContentErrorNamingTheField) {
    const BadSetting cases[] = {
        {"SafeManager", "combination", "291"},
        {"SafeManager", "combination", "29161"},
        {"SafeManager", "combination", "29a6"},
        {"SafeManager", "combination", 2916},
        {"ElectBoardTriggerState", "pattern", {true, false, true}},
        {"ElectBoardTriggerState", "pattern", {1, 0, 1, 1, 0, 0}},
        {"ElectBoardTriggerState", "pattern", "up down up up down down"},
    };
    for (const BadSetting& bad : cases) {
        SCOPED_TRACE(bad.value.dump());
        try {
            build(objectWith(bad.type, bad.field, bad.value));
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.field), std::string::npos) << error.what();
        }
    }
}

} // namespace

/*
 * Checks how the puzzle answers are read from content: from the shared answers file, and from
 * fields set on a single component. Components are built from JSON made by objectWith(), and the
 * bad files are written into temporary folders. Bad input has to end in a ContentError whose
 * message names the field at fault, or says that there are no answers.
 */
#include "../core/temp_data_dir.hpp"
#include "platform/content/content_error.hpp"
#include "puzzles/electr_board.hpp"
#include "puzzles/phone_keypad.hpp"
#include "puzzles/safe_manager.hpp"
#include "support/engine_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <string>

namespace {

using PuzzleSettings = testing_support::EngineTest;

nlohmann::json objectWith(const std::string& type, const std::string& field,
                          const nlohmann::json& value) {
    // The extra pair of braces makes components an array with one object in it, which has the type
    // and the one field.
    return {{"name", "Puzzle"}, {"components", {{{"type", type}, {field, value}}}}};
}

TEST_F(PuzzleSettings, TheAnswersComeFromTheContentsAnswersFile) {
    // The game's own file, which the clue pictures are drawn from.
    engine::ResourceStore game(AFTERHOURS_GAME_CONTENT);
    const PuzzleAnswers answers = PuzzleAnswers::read(game);
    EXPECT_EQ(answers.combination.digits, (std::array<char, 4>{'2', '9', '1', '6'}));
    EXPECT_EQ(answers.pattern.on, (std::array<bool, 6>{true, false, true, true, false, false}));
    EXPECT_EQ(answers.passcode, "5830");
    // Behaviours whose content names no answer take the file's.
    EXPECT_FALSE(SafeCombination{}.given);
    EXPECT_FALSE(SwitchPattern{}.given);
    EXPECT_EQ(PhonePassword{}.password, "");
}

TEST_F(PuzzleSettings, ABadAnswersFileIsAContentErrorNamingTheFileAndTheField) {
    // Pairs of the file's text and a piece the message must contain. The row with five digits also
    // has an empty switch pattern, yet the error names safeCombination, so that field is checked
    // first.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "no puzzle answers"},
        {R"({"switchPattern": [true, true, true, true, true, true], "phonePasscode": "1"})",
         "safeCombination"},
        {R"({"safeCombination": "12345", "switchPattern": [], "phonePasscode": "1"})",
         "safeCombination"},
        {R"({"safeCombination": "1234", "switchPattern": [true], "phonePasscode": "1"})",
         "switchPattern"},
        {R"({"safeCombination": "1234", "switchPattern": [true, true, true, true, true, true],
             "phonePasscode": "12a"})",
         "phonePasscode"},
    };
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text);
        TempDir root;
        // The row without text writes no file and so covers the missing file.
        if (!text.empty()) {
            std::filesystem::create_directories(root.file("story"));
            // The stream is a temporary, closed at the end of this statement, so the text is
            // written out before the store reads it.
            std::ofstream(root.file("story/puzzle_answers.json")) << text;
        }
        engine::ResourceStore store(root.path());
        try {
            PuzzleAnswers::read(store);
            // Reached only if read() did not throw; the catch then does not run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("puzzle_answers.json"), std::string::npos) << message;
            EXPECT_NE(message.find(field), std::string::npos) << message;
        }
    }
}

TEST_F(PuzzleSettings, ContentSetsTheCombinationAndThePattern) {
    SafeManager& safe =
        *build(objectWith("SafeManager", "combination", "0427")).getComponent<SafeManager>();
    // The leading 0 survives because the digits are handled as text: 0427 gives 0 first and 7
    // last.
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
    // 2916 as a number is refused although its digits are right, and 1 and 0 do not stand in for
    // true and false.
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

#pragma once

#include "platform/content/field.hpp"

#include <array>
#include <string>

namespace engine {
class ResourceStore;
}

// The answers of the three puzzles. The clues in the rooms show these same values, so they live
// in one content file, story/puzzle_answers.json, which the picture generators draw from too. A
// behaviour whose content gives no answer of its own takes the file's when it first checks.

// The safe's four dials, left to right: each entry is the exact text a dial must show.
struct SafeCombination {
    static constexpr int kDials = 4;
    std::array<char, kDials> digits{};
    // Whether content gave these digits; if not, the answers file's hold.
    bool given = false;

    // The dial text that dial `dial` (0 = first) must show.
    std::string digit(int dial) const { return std::string(1, digits.at(dial)); }
};

// The electrical board's six switches in the order of its toggles: true means on (up).
struct SwitchPattern {
    static constexpr int kSwitches = 6;
    std::array<bool, kSwitches> on{};
    // Whether content gave this pattern; if not, the answers file's holds.
    bool given = false;
};

// The three answers as the content's answers file gives them.
struct PuzzleAnswers {
    static constexpr char kResource[] = "story/puzzle_answers";

    SafeCombination combination;
    SwitchPattern pattern;
    std::string passcode;

    // Reads story/puzzle_answers ({"safeCombination": "2916", "switchPattern": [six booleans],
    // "phonePasscode": "5830"}); a missing file or field, or a bad value, raises ContentError
    // naming the file and the field.
    static PuzzleAnswers read(engine::ResourceStore& resources);
};

// Content gives the combination as a string of four digits ("2916") and the pattern as six
// booleans; anything else is refused with the file, object and field named.
template <> struct engine::FieldCodec<SafeCombination> {
    static void read(const nlohmann::json& j, SafeCombination& value, LoadContext& ctx);
    static nlohmann::json write(const SafeCombination& value);
};
template <> struct engine::FieldCodec<SwitchPattern> {
    static void read(const nlohmann::json& j, SwitchPattern& value, LoadContext& ctx);
    static nlohmann::json write(const SwitchPattern& value);
};

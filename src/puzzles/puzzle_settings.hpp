#pragma once

#include "platform/content/field.hpp"

#include <array>
#include <string>

// The answers of the three puzzles. The clues in the rooms show these same values, so the
// defaults live here and nowhere else; content may set others on the behaviours that check them.

// The safe's four dials, left to right: each entry is the exact text a dial must show.
struct SafeCombination {
    static constexpr int kDials = 4;
    std::array<char, kDials> digits{'2', '9', '1', '6'};

    // The dial text that dial `dial` (0 = first) must show.
    std::string digit(int dial) const { return std::string(1, digits.at(dial)); }
};

// The electrical board's six switches in the order of its toggles: true means on (up).
struct SwitchPattern {
    static constexpr int kSwitches = 6;
    std::array<bool, kSwitches> on{true, false, true, true, false, false};
};

// The phone's passcode.
inline constexpr char kDefaultPhonePasscode[] = "5830";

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

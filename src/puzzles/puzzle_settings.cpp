#include "puzzles/puzzle_settings.hpp"

#include <cctype>

void engine::FieldCodec<SafeCombination>::read(const nlohmann::json& j, SafeCombination& value,
                                               LoadContext& ctx) {
    const std::string kind = "expected the " + std::to_string(SafeCombination::kDials) +
                             " digits of the dials, left to right, as a string such as \"2916\"";
    if (!j.is_string()) {
        ctx.fail(kind);
    }
    const std::string digits = j.get<std::string>();
    if (digits.size() != SafeCombination::kDials) {
        ctx.fail(kind + ", got \"" + digits + "\"");
    }
    for (std::size_t dial = 0; dial < digits.size(); ++dial) {
        if (!std::isdigit(static_cast<unsigned char>(digits[dial]))) {
            ctx.fail(kind + ", got \"" + digits + "\"");
        }
        value.digits[dial] = digits[dial];
    }
}

nlohmann::json engine::FieldCodec<SafeCombination>::write(const SafeCombination& value) {
    return std::string(value.digits.begin(), value.digits.end());
}

void engine::FieldCodec<SwitchPattern>::read(const nlohmann::json& j, SwitchPattern& value,
                                             LoadContext& ctx) {
    const std::string kind = "expected " + std::to_string(SwitchPattern::kSwitches) +
                             " switch states (true for on), one per switch of the board";
    if (!j.is_array() || j.size() != SwitchPattern::kSwitches) {
        ctx.fail(kind);
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_boolean()) {
            ctx.fail(kind + "; entry " + std::to_string(i) + " is not true or false");
        }
        value.on[i] = j[i].get<bool>();
    }
}

nlohmann::json engine::FieldCodec<SwitchPattern>::write(const SwitchPattern& value) {
    return nlohmann::json(value.on);
}

/*
 * Converts puzzle answers between JSON and the structs the puzzles check against, both for an
 * answer given on a single object and for the shared answers file. The two codecs hold the format
 * rules, and PuzzleAnswers::read runs the file's fields through the same codecs, so both sources
 * obey one format. A codec marks its value as given only after the whole of it has been accepted.
 */
#include "puzzles/puzzle_settings.hpp"

#include "platform/content/content_requirements.hpp"
#include "platform/content/resource_store.hpp"

#include <algorithm>
#include <cctype>

namespace {
const engine::RequiresData answersFile(PuzzleAnswers::kResource,
                                       "the answers of the safe, the board and the phone");
} // namespace

void engine::FieldCodec<SafeCombination>::read(const nlohmann::json& j, SafeCombination& value,
                                               LoadContext& ctx) {
    const std::string kind = "expected the " + std::to_string(SafeCombination::kDials) +
                             " digits of the dials, left to right, as a string such as \"2916\"";
    if (!j.is_string()) {
        ctx.fail(kind);
    }
    const std::string digits = j.get<std::string>();
    // The length is checked before the loop, so the loop can index the dial array without a bound
    // of its own.
    if (digits.size() != SafeCombination::kDials) {
        ctx.fail(kind + ", got \"" + digits + "\"");
    }
    for (std::size_t dial = 0; dial < digits.size(); ++dial) {
        // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte in
        // the string can be.
        if (!std::isdigit(static_cast<unsigned char>(digits[dial]))) {
            ctx.fail(kind + ", got \"" + digits + "\"");
        }
        // Digits stay characters because a dial is compared by its text: "2916" stores '2', '9',
        // '1', '6', and digit(1) gives "9".
        value.digits[dial] = digits[dial];
    }
    value.given = true;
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
        // Numbers are refused too, so 1 does not pass for true. The entry in the message counts
        // from 0.
        if (!j[i].is_boolean()) {
            ctx.fail(kind + "; entry " + std::to_string(i) + " is not true or false");
        }
        value.on[i] = j[i].get<bool>();
    }
    value.given = true;
}

nlohmann::json engine::FieldCodec<SwitchPattern>::write(const SwitchPattern& value) {
    return nlohmann::json(value.on);
}

PuzzleAnswers PuzzleAnswers::read(engine::ResourceStore& resources) {
    engine::LoadContext ctx(resources, resources.pathFor(kResource, ".json"));
    const engine::JsonRef data = resources.loadData(kResource);
    if (!data || !data->is_object()) {
        ctx.fail("no puzzle answers: the file must hold an object with safeCombination, "
                 "switchPattern and phonePasscode");
    }
    // Sets ctx.field before anything can fail, so a later failure inside the codec that receives
    // the returned value also names this field. The reference points into `data`, which has to
    // outlive its use.
    auto field = [&](const char* name) -> const nlohmann::json& {
        ctx.field = name;
        if (!data->contains(name)) {
            ctx.fail("missing");
        }
        return data->at(name);
    };
    PuzzleAnswers answers;
    engine::FieldCodec<SafeCombination>::read(field("safeCombination"), answers.combination, ctx);
    engine::FieldCodec<SwitchPattern>::read(field("switchPattern"), answers.pattern, ctx);
    const nlohmann::json& passcode = field("phonePasscode");
    // The empty string needs its own test because all_of is true for an empty range. Unlike the
    // combination, the passcode may have any length from one digit up.
    if (!passcode.is_string() || passcode.get<std::string>().empty() ||
        !std::all_of(passcode.get_ref<const std::string&>().begin(),
                     passcode.get_ref<const std::string&>().end(),
                     [](unsigned char c) { return std::isdigit(c); })) {
        ctx.fail("expected the passcode's digits as a string such as \"5830\"");
    }
    answers.passcode = passcode.get<std::string>();
    return answers;
}

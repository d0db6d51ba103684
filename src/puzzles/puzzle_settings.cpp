#include "puzzles/puzzle_settings.hpp"

#include <stdexcept>

void engine::FieldCodec<SafeCombination>::read(const nlohmann::json&, SafeCombination&,
                                               LoadContext&) {
    throw std::logic_error("FieldCodec<SafeCombination>::read is not written yet");
}

nlohmann::json engine::FieldCodec<SafeCombination>::write(const SafeCombination&) {
    throw std::logic_error("FieldCodec<SafeCombination>::write is not written yet");
}

void engine::FieldCodec<SwitchPattern>::read(const nlohmann::json&, SwitchPattern&, LoadContext&) {
    throw std::logic_error("FieldCodec<SwitchPattern>::read is not written yet");
}

nlohmann::json engine::FieldCodec<SwitchPattern>::write(const SwitchPattern&) {
    throw std::logic_error("FieldCodec<SwitchPattern>::write is not written yet");
}

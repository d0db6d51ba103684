#pragma once

#include "core/save_data.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

// The text of a save file does not describe a Save; the message names the fault (and the field).
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

// Compact JSON with the ten keys in declaration order. Throws SaveFormatError for an item name
// that is not valid UTF-8, since no JSON file could hold it.
std::string serializeSave(const Save& save);

// Accepts any whitespace, key order and unknown keys; a missing key keeps the value of a new Save.
// Throws SaveFormatError for text that is not JSON or a value of the wrong type or range.
Save parseSave(std::string_view text);

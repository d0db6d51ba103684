#pragma once

#include <optional>
#include <string_view>

namespace engine {

// A finite decimal number written the plain way ("12", "-0.5", "1e3"), the whole text and
// nothing else; nothing for anything else (spaces, hex, "inf", "nan", an empty text). Works the
// same with every standard library, including those without floating-point from_chars.
std::optional<double> parseDecimal(std::string_view text);

} // namespace engine

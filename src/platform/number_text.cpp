#include "platform/number_text.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

std::optional<double> parseDecimal(std::string_view text) {
    // strtod would also take leading spaces, hex and "inf"; only digits, a sign, a point and an
    // exponent are let through to it.
    if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) {
        return std::nullopt;
    }
    for (char c : text) {
        bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace engine

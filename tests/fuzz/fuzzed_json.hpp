// The fuzzer's bytes read as the game reads a JSON file, within the same bounds.
#pragma once

#include "platform/bounded_json.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The JSON the bytes hold, or nothing when they are no JSON text the readers would take.
inline std::optional<nlohmann::json> fuzzedJson(const std::uint8_t* data, std::size_t size) {
    try {
        return engine::parseBoundedJson(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::JsonTextError&) {
        return std::nullopt;
    }
}

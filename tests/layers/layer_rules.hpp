#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

// The layer table of src/README.md: each layer and the layers it sits on directly.
struct LayerTable {
    std::map<std::string, std::vector<std::string>> sitsOn;

    // Reads the ```layers block of a README; throws std::runtime_error naming the fault.
    static LayerTable parse(const std::string& readme);
    // The layer a source folder (relative to src/, e.g. "platform/ui") belongs to: the longest
    // layer name that is the folder or a parent of it; empty when none is.
    std::string layerOf(const std::string& folder) const;
    // The layer itself and every layer under it.
    std::set<std::string> usable(const std::string& layer) const;
};

// Every include of the C++ files under `sourceRoot` checked against the table: one message per
// include that goes against it ("world/door.cpp:13: includes \"player/x.hpp\" ..."), per folder
// that has no layer, and per include loop that joins files of different folders.
std::vector<std::string> check(const std::filesystem::path& sourceRoot, const LayerTable& table);

} // namespace layers

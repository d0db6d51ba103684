#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// What the game expects to show soon, said as early as the game knows it (a door's room when
// the door is tapped, the game scene while the menu is up), so that a backend that draws can
// prepare the pictures before they are needed: decoding one takes several frames. A backend
// that draws nothing never asks. Used from the game's thread only.
class LookAhead {
public:
    struct Expected {
        enum class Kind { Template, Scene };
        Kind kind = Kind::Template;
        std::string name;
        friend bool operator==(const Expected&, const Expected&) = default;
    };

    // A template about to be built, e.g. the room behind a door the player walks to.
    void expectTemplate(std::string name) { add({Expected::Kind::Template, std::move(name)}); }
    // A scene about to be loaded.
    void expectScene(std::string name) { add({Expected::Kind::Scene, std::move(name)}); }

    // What was said since the last call, oldest first.
    std::vector<Expected> take() { return std::move(expected_); }

private:
    // A run with nobody asking (headless) keeps only the latest few.
    static constexpr std::size_t kMostKept = 16;

    void add(Expected expected) {
        if (expected.name.empty()) {
            return;
        }
        if (expected_.size() >= kMostKept) {
            expected_.erase(expected_.begin());
        }
        expected_.push_back(std::move(expected));
    }
    std::vector<Expected> expected_;
};

} // namespace engine

#pragma once

#include <compare>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine::gles2 {

// A rectangle of a sprite sheet in pixels, origin top-left: a sprite that can be shown.
struct SheetPart {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(const SheetPart& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    friend auto operator<=>(const SheetPart&, const SheetPart&) = default;
};

// Parts sorted, empty ones dropped and overlapping ones joined into one rectangle, so that no
// texel is drawn from two parts and the same sprites always give the same list.
std::vector<SheetPart> normalizedParts(std::vector<SheetPart> parts);

// The sheets that go to the GPU only in parts, by file, read by the picture worker as it starts
// a decode (so the set asked for last is the one decoded). A file not listed goes up whole.
class SheetParts {
public:
    using Map = std::map<std::string, std::vector<SheetPart>>;

    void set(Map parts);
    // The file's parts, normalized; empty when it goes up whole.
    std::vector<SheetPart> of(const std::string& path) const;
    // Adds a part to a sheet shown in parts (or, for one not listed, starts its list with the
    // parts it is up with already).
    void add(const std::string& path, const std::vector<SheetPart>& already, SheetPart part);

private:
    mutable std::mutex mutex_;
    Map parts_;
};

} // namespace engine::gles2

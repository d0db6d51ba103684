/*
 * Keeps a list of rectangles for each sheet file behind a mutex, and reduces such lists to sorted
 * rectangles that are neither empty nor overlapping. Writers normalise before storing, and readers
 * get a copy, so a later write cannot change a list already handed out.
 */
#include "platform/backends/gles2/sheet_parts.hpp"

#include <algorithm>

namespace engine::gles2 {

namespace {

bool overlap(const SheetPart& a, const SheetPart& b) {
    // Right and bottom edges are exclusive: parts at x 0 and x 10, both 10 wide, touch without
    // overlapping and stay separate.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

SheetPart joined(const SheetPart& a, const SheetPart& b) {
    int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

} // namespace

std::vector<SheetPart> normalizedParts(std::vector<SheetPart> parts) {
    std::erase_if(parts, [](const SheetPart& part) { return part.width <= 0 || part.height <= 0; });
    // A joined rectangle may reach a third one: join until no two overlap.
    for (bool joinedAny = true; joinedAny;) {
        joinedAny = false;
        for (std::size_t i = 0; i < parts.size() && !joinedAny; ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (overlap(parts[i], parts[j])) {
                    parts[i] = joined(parts[i], parts[j]);
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    // The erase shifts the indices, so the scan starts afresh; each join removes
                    // one rectangle, so the loop must end.
                    joinedAny = true;
                    break;
                }
            }
        }
    }
    std::sort(parts.begin(), parts.end());
    return parts;
}

void SheetParts::set(Map parts) {
    for (auto& [path, list] : parts) {
        list = normalizedParts(std::move(list));
    }
    // The lists are normalised before the lock is taken, so readers wait only for the move.
    std::lock_guard lock(mutex_);
    parts_ = std::move(parts);
}

std::vector<SheetPart> SheetParts::of(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = parts_.find(path);
    return found == parts_.end() ? std::vector<SheetPart>() : found->second;
}

void SheetParts::add(const std::string& path, const std::vector<SheetPart>& already,
                     SheetPart part) {
    std::lock_guard lock(mutex_);
    auto found = parts_.find(path);
    std::vector<SheetPart> list = found == parts_.end() ? already : found->second;
    list.push_back(part);
    parts_[path] = normalizedParts(std::move(list));
}

} // namespace engine::gles2

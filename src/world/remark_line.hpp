#pragma once

#include "core/current_level.hpp"
#include "platform/runtime.hpp"

#include <set>
#include <string>

// One of Marlek's remarks: a line of a room's dialog list and the voice clip that says it.
struct RemarkLine {
    std::string room; // whose dialog list; empty for the room the player is in
    int dialogNumber = -1;
    CURRENT_LEVEL voiceGroup = CURRENT_LEVEL::LEVEL_END;
    int voiceNumber = -1;
};

// Shows the line as a subtitle and plays its voice. A line the room does not have is skipped
// with a warning that begins with `who` (the remark that asked for it).
void sayRemark(const RemarkLine& remark, const std::string& who);

// The remarks of one kind already said in this run of the game scene: kept with the runtime, so a
// new run of the game (or a test's fresh runtime) starts with none, and started afresh when a new
// close-up manager appears (the game scene loaded again).
class RemarksSaid {
public:
    template <class Kind> static RemarksSaid& of();
    bool contains(const std::string& name) const { return names_.count(name) != 0; }
    void add(const std::string& name) { names_.insert(name); }
    bool empty() const { return names_.empty(); }

private:
    void followScene();

    std::set<std::string> names_;
    const void* scene_ = nullptr;
};

// The per-run value that holds a kind's remarks.
template <class Kind> struct RemarksSaidOf { RemarksSaid said; };

template <class Kind> RemarksSaid& RemarksSaid::of() {
    RemarksSaid& said = engine::Runtime::current().services().value<RemarksSaidOf<Kind>>().said;
    said.followScene();
    return said;
}

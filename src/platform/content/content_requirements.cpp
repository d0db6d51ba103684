/*
 * Collects what the code demands of the content and turns it into a merged, sorted list.
 * Registration objects append to one shared list as they are constructed, normally before main.
 * Merging works on a copy made at each call, so the raw list keeps its order and duplicates. The
 * JSON export is built from that merged copy.
 */
#include "platform/content/content_requirements.hpp"

#include <algorithm>
#include <tuple>

namespace engine {

// Built on the first call, so a registration object in any source file can use it during static
// initialisation, whatever order those files start in.
ContentRequirements& ContentRequirements::global() {
    static ContentRequirements requirements;
    return requirements;
}

void ContentRequirements::add(ContentRequirement requirement) {
    all_.push_back(std::move(requirement));
}

std::vector<ContentRequirements::Merged> ContentRequirements::merged() const {
    std::vector<Merged> out;
    for (const ContentRequirement& r : all_) {
        // Kind, place and item decide equality. A later duplicate adds only its source file; the
        // reason kept is that of the first declaration.
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const Merged& m) { return m.requirement.sameAs(r); });
        if (same == out.end()) {
            out.push_back({r, {r.declaredIn}});
        } else if (std::find(same->declaredIn.begin(), same->declaredIn.end(), r.declaredIn) ==
                   same->declaredIn.end()) {
            same->declaredIn.push_back(r.declaredIn);
        }
    }
    // Putting the digit count before the text gives numeric order: "2" (length 1) comes before
    // "10" (length 2), though as text "10" would come first. Items that are not all digits get 0
    // and so precede the numbered ones of the same kind and place.
    auto key = [](const Merged& m) {
        const ContentRequirement& r = m.requirement;
        // Numbered entries sort by number, not as text.
        const bool numbered =
            !r.what.empty() &&
            std::all_of(r.what.begin(), r.what.end(), [](char c) { return c >= '0' && c <= '9'; });
        return std::make_tuple(r.kind, r.in, numbered ? r.what.size() : 0, r.what);
    };
    std::sort(out.begin(), out.end(),
              [&](const Merged& a, const Merged& b) { return key(a) < key(b); });
    for (Merged& m : out) {
        std::sort(m.declaredIn.begin(), m.declaredIn.end());
    }
    return out;
}

nlohmann::json ContentRequirements::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Merged& m : merged()) {
        list.push_back({{"kind", m.requirement.kind},
                        {"in", m.requirement.in},
                        {"what", m.requirement.what},
                        {"why", m.requirement.why},
                        {"declaredIn", m.declaredIn}});
    }
    return {{"requirements", list}};
}

std::string requirementSource(const engine::SourceLocation& where) {
    std::string file = where.file_name();
    const std::string marker = "/src/";
    // The last marker counts: /src/game/src/platform/a.cpp gives platform/a.cpp.
    const std::size_t at = file.rfind(marker);
    return at == std::string::npos ? file : file.substr(at + marker.size());
}

RequiresContent::RequiresContent(std::string kind, std::string in, std::vector<std::string> what,
                                 std::string why, engine::SourceLocation where) {
    const std::string source = requirementSource(where);
    // Each item becomes its own requirement, so an empty list registers nothing. Only the item is
    // moved; the other strings are needed again on the next round.
    for (std::string& item : what) {
        ContentRequirements::global().add({kind, in, std::move(item), why, source});
    }
}

} // namespace engine

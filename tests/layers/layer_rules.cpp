/*
 * Turns the layer block of a README into a map and holds the quoted includes of a source tree
 * against it. check() walks the tree once and keeps the resolved includes in a graph keyed by path
 * relative to the root. It goes over that graph for includes that break the layering, then for
 * loops, so loop messages come last. A fault in the table throws, while faults in the tree are
 * returned as text. The graph is an ordered map, so the messages come in path order, whatever
 * order the disk gives.
 */
#include "layers/layer_rules.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layers {

namespace fs = std::filesystem;

LayerTable LayerTable::parse(const std::string& readme) {
    LayerTable table;
    std::istringstream lines(readme);
    std::string line;
    bool inBlock = false, seenBlock = false;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!inBlock) {
            // The whole line must match, so a trailing space or a carriage return keeps the block
            // from being seen.
            if (line == "```layers") {
                inBlock = seenBlock = true;
            }
            continue;
        }
        // Reading goes on after the block closes, so a second layers block would add to the same
        // table.
        if (line.rfind("```", 0) == 0) {
            inBlock = false;
            continue;
        }
        // A blank line inside the block has no colon either and throws like any other malformed
        // line.
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            throw std::runtime_error("line " + std::to_string(number) +
                                     ": expected 'layer: the layers it sits on', got '" + line +
                                     "'");
        }
        std::string name = line.substr(0, colon);
        std::istringstream bases(line.substr(colon + 1));
        // The entry is made before the bases are read, so a bottom layer such as 'platform:' is
        // known to the lines below it. A name given twice adds to its first list.
        std::vector<std::string>& under = table.sitsOn[name];
        for (std::string base; bases >> base;) {
            // count() is used because operator[] would create the very base it is asked about.
            if (!table.sitsOn.count(base)) {
                throw std::runtime_error("line " + std::to_string(number) + ": layer '" + name +
                                         "' sits on '" + base + "', which no line above names");
            }
            under.push_back(base);
        }
    }
    if (!seenBlock || table.sitsOn.empty()) {
        throw std::runtime_error("no ```layers block");
    }
    return table;
}

std::string LayerTable::layerOf(const std::string& folder) const {
    std::string best;
    for (const auto& [name, under] : sitsOn) {
        // The added slash keeps 'platformer' out of 'platform', while 'platform/ui' is within it.
        const bool within = folder == name || folder.rfind(name + "/", 0) == 0;
        // Layers that match one folder are all leading parts of it, so no two have the same length
        // and the result does not depend on map order.
        if (within && name.size() > best.size()) {
            best = name;
        }
    }
    return best;
}

std::set<std::string> LayerTable::usable(const std::string& layer) const {
    std::set<std::string> out;
    std::function<void(const std::string&)> add = [&](const std::string& name) {
        // A name already collected ends the walk here, so a base shared by several layers is
        // followed once and a circular table cannot recurse forever.
        if (!out.insert(name).second) {
            return;
        }
        auto found = sitsOn.find(name);
        if (found != sitsOn.end()) {
            for (const std::string& base : found->second) {
                add(base);
            }
        }
    };
    add(layer);
    return out;
}

namespace {

struct Include {
    int line = 0;
    std::string written; // as in the source
    std::string target;  // the file it names, relative to the source root
};

std::string folderOf(const std::string& file) {
    // A file directly in the root gets the empty folder, for which layerOf() finds no layer.
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// The quoted includes of one file that name a file of the tree: from the root, as the build's
// include path has it, or beside the including file.
std::vector<Include> includesOf(const fs::path& root, const std::string& file) {
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    std::ifstream in(root / file);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::smatch match;
        if (!std::regex_search(text, match, quoted)) {
            continue;
        }
        const std::string written = match[1];
        // The root is tried first: '#include "d.hpp"' in world/d.cpp is looked up as d.hpp, then
        // as world/d.hpp. An include found at neither place is dropped.
        for (const fs::path& candidate : {fs::path(written), fs::path(folderOf(file)) / written}) {
            // Normalizing makes '../core/c.hpp' written in world/ and 'core/c.hpp' the same graph
            // key; without it loops could go unnoticed.
            const fs::path normal = candidate.lexically_normal();
            if (fs::is_regular_file(root / normal)) {
                out.push_back({number, written, normal.generic_string()});
                break;
            }
        }
    }
    return out;
}

// Tarjan's strongly connected components of the include graph: each loop's files.
std::vector<std::vector<std::string>>
loopsOf(const std::map<std::string, std::vector<Include>>& graph) {
    // index is the order of first visit and also marks a file as visited; low is the smallest
    // index found reachable through files still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& file) {
        index[file] = low[file] = next++;
        stack.push_back(file);
        onStack.insert(file);
        auto found = graph.find(file);
        if (found != graph.end()) {
            for (const Include& include : found->second) {
                if (!index.count(include.target)) {
                    visit(include.target);
                    low[file] = std::min(low[file], low[include.target]);
                } else if (onStack.count(include.target)) {
                    // Only files still on the stack count, since one already taken off belongs to
                    // a finished component and must not be joined to this one.
                    low[file] = std::min(low[file], index[include.target]);
                }
            }
        }
        // Nothing below this file on the stack can be reached from it, so it and everything above
        // it form one component.
        if (low[file] == index[file]) {
            std::vector<std::string> component;
            std::string member;
            do {
                member = stack.back();
                stack.pop_back();
                onStack.erase(member);
                component.push_back(member);
            } while (member != file);
            // A file that includes itself is a component of one and is not reported.
            if (component.size() > 1) {
                std::sort(component.begin(), component.end());
                loops.push_back(component);
            }
        }
    };
    for (const auto& [file, includes] : graph) {
        if (!index.count(file)) {
            visit(file);
        }
    }
    return loops;
}

} // namespace

std::vector<std::string> check(const fs::path& sourceRoot, const LayerTable& table) {
    std::map<std::string, std::vector<Include>> graph;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() &&
            (extension == ".cpp" || extension == ".hpp" || extension == ".h")) {
            // generic_string() gives forward slashes on every platform, which folderOf() and the
            // layer names rely on.
            const std::string file = entry.path().lexically_relative(sourceRoot).generic_string();
            graph[file] = includesOf(sourceRoot, file);
        }
    }

    std::vector<std::string> failures;
    std::set<std::string> folderless;
    for (const auto& [file, includes] : graph) {
        const std::string layer = table.layerOf(folderOf(file));
        if (layer.empty()) {
            // Only the first file of such a folder, in path order, is named; the includes of all
            // its files go unchecked.
            if (folderless.insert(folderOf(file)).second) {
                failures.push_back(file + ": its folder '" + folderOf(file) +
                                   "' has no layer in the table of src/README.md");
            }
            continue;
        }
        const std::set<std::string> usable = table.usable(layer);
        for (const Include& include : includes) {
            const std::string targetLayer = table.layerOf(folderOf(include.target));
            // A target without a layer is passed over here, because the missing layer is reported
            // by folder and not by include.
            if (!targetLayer.empty() && !usable.count(targetLayer)) {
                failures.push_back(file + ":" + std::to_string(include.line) + ": includes \"" +
                                   include.written + "\" of layer '" + targetLayer +
                                   "', which layer '" + layer + "' does not sit on");
            }
        }
    }

    for (const std::vector<std::string>& loop : loopsOf(graph)) {
        std::set<std::string> folders;
        for (const std::string& file : loop) {
            folders.insert(folderOf(file));
        }
        if (folders.size() > 1) {
            std::string files;
            for (const std::string& file : loop) {
                files += (files.empty() ? "" : ", ") + file;
            }
            failures.push_back("include loop across folders: " + files);
        }
    }
    return failures;
}

} // namespace layers

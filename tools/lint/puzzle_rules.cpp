// Rules for the parts that the puzzle and light behaviours reach into without asking: a missing
// renderer, image or switch there is not a load error but a failure in the middle of play.

#include "content_rules.hpp"

#include <functional>

namespace lint {

namespace {

using nlohmann::json;

// Looks at direct children only, and the first of several with the same name wins. The pointer
// refers into the file's data.
const json* childNamed(const json& object, const std::string& name) {
    if (object.contains("children") && object["children"].is_array()) {
        for (const json& child : object["children"]) {
            if (child.is_object() && child.value("name", std::string()) == name) {
                return &child;
            }
        }
    }
    return nullptr;
}

// The object a reference names, the way the loader resolves it: "/Root/..." in the game scene,
// "Root/..." in a scene, "Child/..." below a template's root, "." for that root.
const json* resolve(const std::vector<ContentFile>& files, const ContentFile& file,
                    const std::string& path) {
    const ContentFile* in = &file;
    std::string rest = path;
    // A leading slash leaves the current file for the game scene. If that scene is not among the
    // files, nothing can be resolved and the result is null.
    if (!rest.empty() && rest.front() == '/') {
        in = nullptr;
        for (const auto& f : files) {
            if (f.isScene && f.name == "Apartment") {
                in = &f;
            }
        }
        rest = rest.substr(1);
    }
    if (!in) {
        return nullptr;
    }
    const json* at = nullptr;
    std::size_t start = 0;
    // In a template the walk starts at the root, whose own name is not part of the path. In a
    // scene the start stays null, which tells the loop to match the first part against the scene's
    // roots.
    if (!in->isScene) {
        at = &in->data;
        if (rest == ".") {
            return at;
        }
    }
    // Takes one part per turn. "Hud/Board/Lamp" in a scene picks the root "Hud", then its child
    // "Board", then "Lamp", and returns there because no slash is left. A part that matches
    // nothing returns null at once.
    while (start <= rest.size()) {
        std::size_t slash = rest.find('/', start);
        // Without a further slash the length is npos, which makes substr take the rest of the
        // text.
        std::string part = rest.substr(start, slash == std::string::npos ? slash : slash - start);
        if (at == nullptr) {
            if (!in->data.contains("objects") || !in->data["objects"].is_array()) {
                return nullptr;
            }
            // There is no break, so the last of several roots with the same name wins, unlike
            // childNamed, which takes the first.
            for (const json& root : in->data["objects"]) {
                if (root.value("name", std::string()) == part) {
                    at = &root;
                }
            }
        } else {
            at = childNamed(*at, part);
        }
        if (at == nullptr || slash == std::string::npos) {
            return at;
        }
        start = slash + 1;
    }
    return at;
}

// Looks at the object's own components, and with orChildren at those of its whole subtree, not
// just the direct children.
bool carries(const json& object, const std::string& type, bool orChildren = false) {
    for (const json& c : object.value("components", json::array())) {
        if (c.value("type", std::string()) == type) {
            return true;
        }
    }
    if (orChildren) {
        for (const json& child : object.value("children", json::array())) {
            if (carries(child, type, true)) {
                return true;
            }
        }
    }
    return false;
}

// Counts on the object itself only. carries cannot stand in for it where two components of the
// same type are needed.
std::size_t countOf(const json& object, const std::string& type) {
    std::size_t n = 0;
    for (const json& c : object.value("components", json::array())) {
        n += c.value("type", std::string()) == type ? 1 : 0;
    }
    return n;
}

std::string at(const ComponentEntry& c, const std::string& field) {
    return c.file->path + ": object '" + c.objectPath + "': field '" + c.type + "." + field + "'";
}

} // namespace

// Judges each component as it comes, except for the link between SafeManager and SafePicture.
// Those two may be in different files, so flags collect what was seen and the verdict waits until
// after the loops.
std::vector<Finding> checkPuzzleParts(const std::vector<ContentFile>& files,
                                      const std::string& passcode) {
    std::vector<Finding> findings;
    bool haveSafePicture = false;
    bool haveSafeManager = false;
    for (const auto& file : files) {
        for (const ComponentEntry& c : componentsOf(file)) {
            const json& f = *c.fields;
            // The object the component sits on: a template's paths start below its root.
            const std::size_t slash = c.objectPath.find('/');
            // Entry paths begin with the root's name, which resolve does not expect in a template:
            // "apt_0/Board/Lamp" is looked up as "Board/Lamp", and a path without a slash is the
            // root itself. The result can be null, because entry paths fall back to a template's
            // name or "Object" while resolve compares only "name". The checks on the own object
            // are then skipped.
            const json* own = file.isScene ? resolve(files, file, c.objectPath)
                              : slash == std::string::npos
                                  ? &file.data
                                  : resolve(files, file, c.objectPath.substr(slash + 1));
            // Tests a reference in two steps: the field must be a text, and the object it names
            // must carry the type. A name that resolves to nothing adds no finding here, since
            // there is no object to look at.
            auto needs = [&](const std::string& field, const std::string& type, bool orChildren) {
                if (!f.contains(field) || !f[field].is_string()) {
                    findings.push_back({at(c, field), "must name an object carrying a " + type});
                    return;
                }
                const json* target = resolve(files, file, f[field].get<std::string>());
                if (target && !carries(*target, type, orChildren)) {
                    findings.push_back({at(c, field), "'" + f[field].get<std::string>() +
                                                          "' carries no " + type +
                                                          ", which the code switches"});
                }
            };
            if (c.type == "TurnLight") {
                // Three renderers or images are involved: the light's, the board's and the one on
                // the component's own object. Each is reported separately, so one component can
                // give three findings.
                needs("light", "SpriteRenderer", false);
                needs("electrBoard", "Image", false);
                if (own && !carries(*own, "SpriteRenderer")) {
                    findings.push_back({at(c, "type"), "its own object needs a SpriteRenderer"});
                }
            } else if (c.type == "ChangeSafePicture") {
                // Searches the whole path, so "SafePicture" may be the object itself or one above
                // it, and a longer name containing it matches as well. The |= keeps a match found
                // earlier when a later component has none.
                haveSafePicture |= c.objectPath.find("SafePicture") != std::string::npos;
                if (own && !carries(*own, "SpriteRenderer")) {
                    findings.push_back({at(c, "type"), "its own object needs the cut picture's "
                                                       "SpriteRenderer"});
                }
            } else if (c.type == "ElectBoardTriggerState") {
                // A missing list counts as zero switches and is reported.
                std::size_t n = f.value("toggles", json::array()).size();
                if (n != 6) {
                    findings.push_back({at(c, "toggles"), "has " + std::to_string(n) +
                                                              " switches; the board checks six"});
                }
            } else if (c.type == "PhonePassword") {
                std::size_t dots = f.value("circles", json::array()).size();
                // A password in the component goes before the answers file's passcode. If the one
                // used is empty, its length is unknown and the dots are not judged. Otherwise the
                // lengths must be equal: 3 dots for 4 digits are reported, and so are 5.
                std::size_t digits = f.value("password", passcode).size();
                if (digits > 0 && dots != digits) {
                    findings.push_back({at(c, "circles"), std::to_string(dots) + " dots for a " +
                                                              std::to_string(digits) +
                                                              "-digit passcode"});
                }
                // Both sources must be on the keypad's own object; those on its children do not
                // count.
                if (own && countOf(*own, "AudioSource") < 2) {
                    findings.push_back({at(c, "type"), "the keypad's object needs two "
                                                       "AudioSources for its key clicks"});
                }
            } else if (c.type == "SafeNumberController" &&
                       !f.value("spaces", std::string()).empty()) {
                // An absent field passes like an empty one, but even a single blank is reported.
                findings.push_back({at(c, "spaces"),
                                    "must be empty: the safe compares each dial's "
                                    "text with one digit, so it would never open"});
            } else if (c.type == "SafeManager") {
                haveSafeManager = true;
                // Each of the four dials must name an object that carries the Text itself; one on
                // a child is not enough.
                for (const char* field : {"first", "second", "third", "fourth"}) {
                    needs(field, "Text", false);
                }
            }
        }
    }
    // Without a SafeManager anywhere there is nothing to cut open, so the missing picture is no
    // finding. The place given is the templates folder because no single file can be named.
    if (haveSafeManager && !haveSafePicture) {
        findings.push_back({"templates",
                            "no room has an object 'SafePicture' with a "
                            "ChangeSafePicture below it, which the knife's cut needs"});
    }
    return findings;
}

} // namespace lint

/*
 * Looks for controls that a pointer could not hit. walk goes down each object tree with the path
 * and whether a Canvas has been met so far, and asks hittable about every object that has a
 * control. hittable searches that object and its parts for a widget that takes the pointer,
 * leaving out parts with a control of their own. Component fields are read without type checks, so
 * the files must already have the shape checkShape asks for.
 */
#include "control_rules.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace lint {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 4> kControls{"Button", "Toggle", "Slider", "ClickTrigger"};
constexpr std::array<std::string_view, 3> kWidgets{"Image", "Text", "TextureWidget"};

template <std::size_t N>
bool isOneOf(const json& component, const std::array<std::string_view, N>& types) {
    const std::string type = component.value("type", std::string());
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Returns a reference in both cases, hence the static empty array: a temporary would be gone
// before the caller's loop began.
const json& componentsOf(const json& object) {
    static const json none = json::array();
    return object.contains("components") && object["components"].is_array() ? object["components"]
                                                                            : none;
}

// Gives the first control in component order, or an empty text for none. An object with two
// controls is reported under the first one only.
std::string controlOf(const json& object) {
    for (const json& c : componentsOf(object)) {
        if (isOneOf(c, kControls)) {
            return c["type"].get<std::string>();
        }
    }
    return {};
}

bool hasComponent(const json& object, std::string_view type) {
    const json& components = componentsOf(object);
    return std::any_of(components.begin(), components.end(),
                       [&](const json& c) { return c.value("type", std::string()) == type; });
}

// A widget of the object that a pointer ray cast can meet (the engine's default is to take it).
bool takesThePointer(const json& object) {
    for (const json& c : componentsOf(object)) {
        // A widget with raycastTarget off does not end the search: an Image set to false followed
        // by a Text without the field still takes the pointer.
        if (isOneOf(c, kWidgets) && c.value("raycastTarget", true)) {
            return true;
        }
    }
    return false;
}

// The object, or a part of it whose presses come to it (one with no control of its own), takes
// the pointer.
bool hittable(const json& object, bool isControl) {
    // isControl is true only for the object walk asks about, whose own control must not end the
    // search. For a Button with a child Toggle that holds the only Image, the Image counts for the
    // Toggle and the Button is reported.
    if (!isControl && !controlOf(object).empty()) {
        return false;
    }
    if (takesThePointer(object)) {
        return true;
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (const json& child : object["children"]) {
            if (child.is_object() && hittable(child, false)) {
                return true;
            }
        }
    }
    return false;
}

void walk(const ContentFile& file, const json& object, const std::string& parentPath, bool onCanvas,
          std::vector<Finding>& findings) {
    if (!object.is_object()) {
        return;
    }
    const std::string name = object.value("name", std::string("Object"));
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // A Canvas on the object itself counts as well as one above it. The flag is passed by value,
    // so it reaches the children but not the siblings.
    onCanvas = onCanvas || hasComponent(object, "Canvas");
    if (const std::string control = controlOf(object); !control.empty()) {
        const std::string where = file.path + ": object '" + path + "'";
        // At most one finding per control: the canvas is only considered once a widget has been
        // found.
        if (!hittable(object, true)) {
            findings.push_back({where, "a " + control +
                                           " that nothing can hit: neither it nor a part of it "
                                           "has an Image, Text or TextureWidget that takes the "
                                           "pointer (raycastTarget)"});
        } else if (file.isScene && !onCanvas) {
            findings.push_back(
                {where, "a " + control + " that nothing can hit: it stands on no Canvas"});
        }
    }
    // The descent goes on below a control, so that controls nested in it are judged in their own
    // right.
    if (object.contains("children") && object["children"].is_array()) {
        for (const json& child : object["children"]) {
            walk(file, child, path, onCanvas, findings);
        }
    }
}

} // namespace

std::vector<Finding> checkControlsCanBeHit(const std::vector<ContentFile>& files) {
    std::vector<Finding> findings;
    for (const ContentFile& file : files) {
        if (file.isScene) {
            if (file.data.contains("objects") && file.data["objects"].is_array()) {
                for (const json& root : file.data["objects"]) {
                    // Scene roots have nothing above them, so the canvas must be found on the way
                    // down.
                    walk(file, root, "", false, findings);
                }
            }
        } else {
            // A template may be built under a canvas: only what it holds itself is judged.
            walk(file, file.data, "", true, findings);
        }
    }
    return findings;
}

} // namespace lint

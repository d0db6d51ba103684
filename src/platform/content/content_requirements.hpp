#pragma once

#include "platform/source_location.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// Something the code asks of the content that no field table shows the loader: an object it looks
// up by tag or by name, a sprite it picks from an atlas by name, a template it makes by name, or an
// entry of a game-defined list (a room's dialog line, a sound group's clip) it reads by number.
// Each is declared once, beside the code that relies on it, with a registration object below; the
// content linter checks every one against the content and can write the whole list out.
struct ContentRequirement {
    // "tag", "name", "sprite", "template" and "data" are the engine's; a game adds kinds of its own
    // ("dialog line", "clip") that its linter knows how to check.
    std::string kind;
    // Where to look: the scene for a tag or name, the atlas for a sprite, the room or sound group
    // for a numbered entry; empty for a template or data.
    std::string in;
    // What must be there: the tag, name, sprite, template or data resource, or the entry's number.
    std::string what;
    // What goes wrong without it, in a few words.
    std::string why;
    // The source file that relies on it.
    std::string declaredIn;

    bool sameAs(const ContentRequirement& other) const {
        return kind == other.kind && in == other.in && what == other.what;
    }
};

// Every requirement the linked code declared, in declaration order. Several files may declare the
// same one; `merged()` lists it once, with every file that relies on it.
class ContentRequirements {
public:
    static ContentRequirements& global();

    void add(ContentRequirement requirement);
    const std::vector<ContentRequirement>& all() const { return all_; }

    struct Merged {
        ContentRequirement requirement;
        std::vector<std::string> declaredIn;
    };
    std::vector<Merged> merged() const;

    // {"requirements": [{"kind", "in", "what", "why", "declaredIn": [...]}, ...]}, sorted by kind,
    // place and item, so that the export is stable whatever the link order.
    nlohmann::json toJson() const;

private:
    std::vector<ContentRequirement> all_;
};

// The file a registration sits in, below src/ when it is there, for messages and the export.
std::string requirementSource(const engine::SourceLocation& where);

// One registration object per requirement (or list of them), at namespace scope in the .cpp that
// relies on it:
//   const engine::RequiresTag hud("Apartment", "UIController", "the HUD's state keys");
//   const engine::RequiresSprites safe("safe/safe_atlas", {"safe_open"}, "the open safe");
class RequiresContent {
public:
    RequiresContent(std::string kind, std::string in, std::vector<std::string> what,
                    std::string why,
                    engine::SourceLocation where = engine::SourceLocation::current());
};

// An active object with this tag in the scene; the code looks it up with findWithTag.
class RequiresTag : public RequiresContent {
public:
    RequiresTag(std::string scene, std::string tag, std::string why,
                engine::SourceLocation where = engine::SourceLocation::current())
        : RequiresContent("tag", std::move(scene), {std::move(tag)}, std::move(why), where) {}
};

// Objects with these names in the scene; the code looks them up by name.
class RequiresObjects : public RequiresContent {
public:
    RequiresObjects(std::string scene, std::vector<std::string> names, std::string why,
                    engine::SourceLocation where = engine::SourceLocation::current())
        : RequiresContent("name", std::move(scene), std::move(names), std::move(why), where) {}
};

// Sprites with these names in the atlas; the code picks them from loadAllSprites by name.
class RequiresSprites : public RequiresContent {
public:
    RequiresSprites(std::string atlas, std::vector<std::string> sprites, std::string why,
                    engine::SourceLocation where = engine::SourceLocation::current())
        : RequiresContent("sprite", std::move(atlas), std::move(sprites), std::move(why), where) {}
};

// A template the code instantiates by name.
class RequiresTemplate : public RequiresContent {
public:
    RequiresTemplate(std::string name, std::string why,
                     engine::SourceLocation where = engine::SourceLocation::current())
        : RequiresContent("template", "", {std::move(name)}, std::move(why), where) {}
};

// A data resource the code loads by name.
class RequiresData : public RequiresContent {
public:
    RequiresData(std::string name, std::string why,
                 engine::SourceLocation where = engine::SourceLocation::current())
        : RequiresContent("data", "", {std::move(name)}, std::move(why), where) {}
};

} // namespace engine

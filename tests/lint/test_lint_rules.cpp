// The content linter's rules, each tried on a small piece of content that breaks it (and, where the
// rule could misfire, on one that keeps it): the finding must name what is wrong.

#include "content_rules.hpp"
#include "control_rules.hpp"
#include "platform/content/resource_store.hpp"
#include "requirement_rules.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A content file as the linter reads it: a template by its name, or the game scene.
struct File {
    std::string name;
    json data;
    // Decides the folder in the path that contentFiles() makes up: 'scenes/' when set, otherwise
    // 'templates/'.
    bool isScene = false;
};

// Gives each piece of content the path it would have on disk, so findings can name it: a scene
// 'Menu' becomes 'scenes/Menu.json'. Nothing is read from or written to disk.
std::vector<lint::ContentFile> contentFiles(const std::vector<File>& files) {
    std::vector<lint::ContentFile> out;
    for (const File& f : files) {
        out.push_back(
            {f.name, (f.isScene ? "scenes/" : "templates/") + f.name + ".json", f.isScene, f.data});
    }
    return out;
}

// A room template: its root, one object "Thing" with the given components, and beside it the
// given objects (which references name from the root, as "Lamp").
File room(const std::string& name, json components, json others = json::array()) {
    // The root records its own name, which keeps the rule about a room recording another room's
    // name quiet. The case that breaks that rule builds its File by hand for this reason.
    json panorama = {{"type", "Panorama"}, {"resourceAptName", name}};
    // json::array() is spelled out because nested braces of name and value pairs can also be read
    // as an object.
    json children = json::array({{{"name", "Thing"}, {"components", std::move(components)}}});
    // The parameter is the function's own copy, so its elements can be moved out without touching
    // the caller's objects.
    for (json& other : others) {
        children.push_back(std::move(other));
    }
    return {name,
            {{"name", name}, {"components", json::array({panorama})}, {"children", children}}};
}

// The components carry nothing but their type, which is enough for rules that ask whether an
// object has a component. An empty list gives an object with no components, such as a 'Lamp' that
// lacks its renderer.
json object(const std::string& name, std::vector<std::string> componentTypes) {
    json components = json::array();
    for (const auto& type : componentTypes) {
        components.push_back({{"type", type}});
    }
    return {{"name", name}, {"components", components}};
}

// Used only for failure output; it writes each finding in the same 'where: message' form that
// expectFinding() searches, so a wrong expectation can be compared by eye.
std::string allOf(const std::vector<lint::Finding>& findings) {
    std::string out;
    for (const auto& f : findings) {
        out += "  " + f.where + ": " + f.message + "\n";
    }
    return out;
}

// An empty `expected` means the content keeps the rule: nothing may be found.
void expectFinding(const std::vector<lint::Finding>& findings, const std::string& expected) {
    if (expected.empty()) {
        EXPECT_TRUE(findings.empty()) << allOf(findings);
        return;
    }
    // One matching finding is enough, and others may stand beside it, so a case shows that its
    // fault is found but not that it is the only one.
    bool found = false;
    for (const auto& f : findings) {
        // Place and message are joined before the search, so an expected text may run from the end
        // of one into the start of the other, as in "field 'SafeManager.first': 'Plain' carries no
        // Text".
        found |= (f.where + ": " + f.message).find(expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected a finding with \"" << expected << "\", got:\n"
                       << allOf(findings);
}

// A piece of content with the text a finding must contain. The label only serves to tell the cases
// apart when one fails.
struct RuleCase {
    const char* label;
    std::vector<File> files;
    std::string expected;
};

const json kDialogs = {{"dialogs_1", {"first", "second"}}};

TEST(LintRules, EachGameAndPuzzleRuleFindsItsFault) {
    // Lamp and Board each carry just the component that the light switch needs of them. The faulty
    // cases leave one out or put an empty object of the same name in its place.
    const json light = object("Lamp", {"SpriteRenderer"});
    const json board = object("Board", {"Image"});
    const json text = object("Digit", {"Text"});
    const json plain = object("Plain", {});
    // This component needs a SpriteRenderer on its own object as well, so the cases about its
    // light and board add one beside it to keep that fault out of the result.
    const json turnLight = {{"type", "TurnLight"}, {"light", "Lamp"}, {"electrBoard", "Board"}};
    // All four dials point to the same object, so one Digit with a Text satisfies every field.
    const json safeManager = {{"type", "SafeManager"},
                              {"first", "Digit"},
                              {"second", "Digit"},
                              {"third", "Digit"},
                              {"fourth", "Digit"}};
    // The name matters here: the safe's rule looks for an object called 'SafePicture' in the
    // rooms. Its ChangeSafePicture in turn needs the SpriteRenderer beside it.
    const json cutPicture = {
        {"name", "SafePicture"},
        {"components", {{{"type", "SpriteRenderer"}}, {{"type", "ChangeSafePicture"}}}}};
    // Most faults stand next to a similar piece of content that keeps the rule, so a rule that
    // reports too much fails as well. The door's key is 'nextPanoramaName' and the button's is
    // 'nextPonoramaName'; both spellings are read and must stay as they are. The keypad cases
    // depend on the four-digit passcode passed below: three circles are one too few, and the case
    // with a single AudioSource has four so that only the source is at fault.
    const std::vector<RuleCase> cases = {
        {"a door to a room that does not exist",
         {room("apt_1", {{{"type", "DoorInteractive"}, {"nextPanoramaName", "apt_9"}}})},
         "field 'DoorInteractive.nextPanoramaName': no template named 'apt_9'"},
        {"a door to a room that exists",
         {room("apt_1", {{{"type", "DoorInteractive"}, {"nextPanoramaName", "apt_1"}}})},
         ""},
        {"the menu's button to a room that does not exist",
         {room("apt_1", {{{"type", "ButtonSlowSnow"}, {"nextPonoramaName", "Nowhere"}}})},
         "no template named 'Nowhere'"},
        {"a room that records another room's name",
         {{"apt_1", {{"components", {{{"type", "Panorama"}, {"resourceAptName", "apt_2"}}}}}}},
         "the save file would resume in the wrong room"},
        {"a pick-up's line past the room's list",
         {room("apt_1", {{{"type", "CollectibleItem"}, {"dialogNumber", 2}}})},
         "line 2 of apt_1 does not exist (2 lines)"},
        {"a pick-up's line within the room's list",
         {room("apt_1", {{{"type", "CollectibleItem"}, {"dialogNumber", 1}}})},
         ""},
        {"a close-up's line in a room without a list",
         {room("apt_7", {{{"type", "UIInteractiveObject"}, {"dialogNumber", 0}}})},
         "line 0 of apt_7 does not exist (0 lines)"},
        {"a light switch with everything it switches",
         {room("apt_1", {turnLight, {{"type", "SpriteRenderer"}}}, {light, board})},
         ""},
        {"a light switch without its light",
         {room("apt_1", {turnLight, {{"type", "SpriteRenderer"}}}, {board})},
         ""}, // an unresolved path is the loader's fault, reported there
        {"a light switch whose light has no renderer",
         {room("apt_1", {turnLight, {{"type", "SpriteRenderer"}}}, {object("Lamp", {}), board})},
         "'Lamp' carries no SpriteRenderer"},
        {"a light switch whose board has no image",
         {room("apt_1", {turnLight, {{"type", "SpriteRenderer"}}}, {light, object("Board", {})})},
         "'Board' carries no Image"},
        {"a light switch that names no light",
         {room("apt_1",
               {{{"type", "TurnLight"}, {"electrBoard", "Board"}}, {{"type", "SpriteRenderer"}}},
               {board})},
         "field 'TurnLight.light': must name an object carrying a SpriteRenderer"},
        {"a light switch on an object without a renderer",
         {room("apt_1", {turnLight}, {light, board})},
         "its own object needs a SpriteRenderer"},
        {"the painting's cut on an object without a renderer",
         {room("apt_2", {{{"type", "ChangeSafePicture"}}})},
         "its own object needs the cut picture's SpriteRenderer"},
        {"a board with five switches",
         {room("apt_3",
               {{{"type", "ElectBoardTriggerState"}, {"toggles", {"a", "b", "c", "d", "e"}}}})},
         "has 5 switches; the board checks six"},
        {"a keypad with three dots for four digits",
         {room("apt_1", {{{"type", "PhonePassword"}, {"circles", {"a", "b", "c"}}},
                         {{"type", "AudioSource"}},
                         {{"type", "AudioSource"}}})},
         "3 dots for a 4-digit passcode"},
        {"a keypad with one click source",
         {room("apt_1", {{{"type", "PhonePassword"}, {"circles", {"a", "b", "c", "d"}}},
                         {{"type", "AudioSource"}}})},
         "needs two AudioSources"},
        {"a safe dial padded with spaces",
         {room("apt_2", {{{"type", "SafeNumberController"}, {"spaces", " "}}})},
         "field 'SafeNumberController.spaces': must be empty"},
        {"a safe whose dials show no text",
         {room("apt_2",
               {{{"type", "SafeManager"},
                 {"first", "Plain"},
                 {"second", "Digit"},
                 {"third", "Digit"},
                 {"fourth", "Digit"}}},
               {plain, text, cutPicture})},
         "field 'SafeManager.first': 'Plain' carries no Text"},
        {"a safe with no painting to cut",
         {room("apt_2", {safeManager}, {text})},
         "no room has an object 'SafePicture'"},
        {"a safe with its dials and painting",
         {room("apt_2", {safeManager}, {text, cutPicture})},
         ""},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto files = contentFiles(c.files);
        // Both checkers run on every case and their findings are pooled. Content that keeps one
        // rule must therefore pass all the others too, and a case need not say which checker
        // reports its fault.
        std::vector<lint::Finding> findings = lint::checkGameRules(files, kDialogs);
        for (auto& f : lint::checkPuzzleParts(files, "5830")) {
            findings.push_back(std::move(f));
        }
        expectFinding(findings, c.expected);
    }
}

// One thing the code asks of the content, with the finding it must lead to; an empty text again
// stands for none.
struct RequirementCase {
    const char* label;
    engine::ContentRequirement requirement;
    std::string expected;
};

TEST(LintRules, EachKindOfCodeRequirementIsCheckedAgainstTheContent) {
    // Hud carries a tag itself and places the template Panel as a child, so the cases for Panel's
    // name and tag pass only if placed templates are followed. The group LEVEL_1 has two clips,
    // the second left empty: clip 0 is there, clip 1 exists but names nothing, and clip 5 lies
    // past the end. Both of the latter must give the same message.
    const json scene = {
        {"objects",
         {{{"name", "Hud"}, {"tag", "UIController"}, {"children", {{{"template", "Panel"}}}}},
          {{"name", "Sounds"},
           {"components",
            {{{"type", "SoundsManager"},
              {"sounds", {{{"level", "LEVEL_1"}, {"clips", {"Sounds/a", ""}}}}}}}}}}}};
    const json panel = {{"name", "Panel"}, {"tag", "SettingsValues"}};
    // The flag makes Apartment a scene, while Panel stays a template. The two are looked up
    // separately: 'Menu' is missed as a scene and 'AudioManager' as a template.
    const std::vector<File> withScene = {{"Apartment", scene, true}, {"Panel", panel}};
    // The sprite and data cases need resources from the test content folder, since the files built
    // in memory hold only a scene and a template.
    engine::ResourceStore hudContent(std::string(AFTERHOURS_TEST_CONTENT) + "/hud");
    // Reason and asking file are the same for every case, which is why the message for a missing
    // tag ends in '(hud/asker.cpp: because)'.
    auto need = [](std::string kind, std::string in, std::string what) {
        return engine::ContentRequirement{std::move(kind), std::move(in), std::move(what),
                                          "because", "hud/asker.cpp"};
    };
    // Indexes are passed as text and count from 0: with two lines in apt_1, line '1' is the last
    // and line '2' is already past the list. The template and data kinds leave the place empty,
    // because the name alone says what is wanted. The last case makes sure that an unknown kind is
    // reported and not silently passed.
    const std::vector<RequirementCase> cases = {
        {"a tag on a scene object", need("tag", "Apartment", "UIController"), ""},
        {"a tag on an object of a placed template", need("tag", "Apartment", "SettingsValues"), ""},
        {"a tag nothing carries", need("tag", "Apartment", "ExitLeft"),
         "no object tagged 'ExitLeft', which the game looks up (hud/asker.cpp: because)"},
        {"a name a placed template gives", need("name", "Apartment", "Panel"), ""},
        {"a name nothing has", need("name", "Apartment", "Chapter"), "no object named 'Chapter'"},
        {"a scene that is not there", need("tag", "Menu", "UIController"), "no scene 'Menu'"},
        {"a template that is there", need("template", "", "Panel"), ""},
        {"a template that is not there", need("template", "", "AudioManager"),
         "no template named 'AudioManager'"},
        {"a sprite of the atlas", need("sprite", "Inventory/inventory_items_atlas", "KnifeOn"), ""},
        {"a sprite the atlas lacks", need("sprite", "Inventory/inventory_items_atlas", "SafeKeyOn"),
         "inventory_items_atlas.atlas.json: no sprite named 'SafeKeyOn'"},
        {"a sprite of an atlas that is not there", need("sprite", "Nowhere/atlas", "Phone"),
         "no sprite named 'Phone'"},
        {"a dialog line within the list", need("dialog line", "apt_1", "1"), ""},
        {"a dialog line past the list", need("dialog line", "apt_1", "2"),
         "field 'dialogs_1': has 2 lines; the code asks for line 2 of apt_1"},
        {"a dialog line of a room without a list", need("dialog line", "apt_5", "0"),
         "field 'dialogs_5': has 0 lines"},
        {"a clip of the group", need("clip", "LEVEL_1", "0"), ""},
        {"a clip the group leaves empty", need("clip", "LEVEL_1", "1"),
         "the sound group LEVEL_1 has no clip 1"},
        {"a clip past the group", need("clip", "LEVEL_1", "5"),
         "the sound group LEVEL_1 has no clip 5"},
        {"a clip of a group no manager has", need("clip", "LEVEL_2", "0"),
         "no sound manager has a sound group LEVEL_2"},
        {"a data resource that is there", need("data", "", "Inventory/inventory_items_atlas.atlas"),
         ""},
        {"a data resource that is not there", need("data", "", "story/puzzle_answers"),
         "puzzle_answers.json: missing: the code loads it"},
        {"a kind the linter does not know", need("colour", "Apartment", "red"),
         "a requirement of an unknown kind 'colour'"},
    };
    const auto files = contentFiles(withScene);
    for (const RequirementCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each requirement is checked alone, as a list of one entry with the one file that asks
        // for it, so a finding cannot come from another case.
        expectFinding(lint::checkRequirements({{c.requirement, {c.requirement.declaredIn}}}, files,
                                              kDialogs, hudContent, "content"),
                      c.expected);
    }
}

TEST(ContentRequirements, OneEntryPerRequirementWithEveryFileThatAsksInAStableOrder) {
    engine::ContentRequirements registry;
    registry.add({"dialog line", "apt_2", "10", "late", "story/b.cpp"});
    registry.add({"tag", "Apartment", "UIController", "hud", "player/a.cpp"});
    registry.add({"dialog line", "apt_2", "9", "early", "story/b.cpp"});
    registry.add({"tag", "Apartment", "UIController", "hud", "hud/c.cpp"});
    // The same request from the same file a second time must not list that file twice.
    registry.add({"tag", "Apartment", "UIController", "hud", "hud/c.cpp"});

    // The array is copied out. A reference would point into the temporary that toJson() returns
    // and be left dangling after this statement.
    const json exported = registry.toJson()["requirements"];
    // Five calls leave three entries, as the three requests for the tag become one. The test stops
    // here on a mismatch because the lines below index the entries.
    ASSERT_EQ(exported.size(), 3u);
    // Numbered entries in number order, not text order.
    EXPECT_EQ(exported[0]["what"], "9");
    EXPECT_EQ(exported[1]["what"], "10");
    EXPECT_EQ(exported[2]["kind"], "tag");
    // The files are sorted by name: hud/c.cpp comes first although player/a.cpp asked before it.
    EXPECT_EQ(exported[2]["declaredIn"], json({"hud/c.cpp", "player/a.cpp"}));
}

// A control counts as hittable when it stands on a Canvas and it or a part of it has a widget that
// takes the pointer. The cases take these conditions away one at a time.
TEST(ControlRules, AControlThatNothingCanHitIsAFaultNamingFileAndObject) {
    struct Case {
        const char* title;
        json control;      // the object under the canvas
        bool onCanvas;     // else a root of the scene beside it
        const char* fault; // empty: none
    };
    // This sets no raycastTarget, and the toggle case shows that such an image takes the pointer
    // by default. The words switch it off explicitly and so do not count.
    const json image = {{"type", "Image"}};
    const json words = {{"type", "Text"}, {"text", "Go"}, {"raycastTarget", false}};
    // The Outer button has a picture below it, but that belongs to the Toggle on Inner, which
    // takes the hit for itself; only Outer is at fault. Mark has no control of its own, so its
    // image counts for Box. The Key case shows that a fully transparent image can still be hit, so
    // the rule must not look at colour.
    const Case cases[] = {
        {"a slider with no picture at all",
         {{"name", "Music"}, {"components", json::array({{{"type", "Slider"}}})}},
         true,
         "a Slider that nothing can hit"},
        {"a button whose only widget is words that let the pointer through",
         {{"name", "Go"}, {"components", json::array({{{"type", "Button"}}, words})}},
         true,
         "a Button that nothing can hit"},
        {"a button whose picture belongs to a control of its own",
         {{"name", "Outer"},
          {"components", json::array({{{"type", "Button"}}})},
          {"children",
           json::array(
               {{{"name", "Inner"}, {"components", json::array({{{"type", "Toggle"}}, image})}}})}},
         true,
         "object 'Menu/Outer'"},
        {"a toggle drawn by a part of it",
         {{"name", "Box"},
          {"components", json::array({{{"type", "Toggle"}}})},
          {"children", json::array({{{"name", "Mark"}, {"components", json::array({image})}}})}},
         true,
         ""},
        {"an invisible hit area",
         {{"name", "Key"},
          {"components",
           json::array({{{"type", "Button"}}, {{"type", "Image"}, {"color", {0, 0, 0, 0}}}})}},
         true,
         ""},
        {"a button on no canvas",
         {{"name", "Stray"}, {"components", json::array({{{"type", "Button"}}, image})}},
         false,
         "it stands on no Canvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The canvas is in the scene even when the control is not under it. The stray button thus
        // fails for where it stands, not because the scene lacks a Canvas.
        json canvas = {{"name", "Menu"},
                       {"components", json::array({{{"type", "Canvas"}}})},
                       {"children", c.onCanvas ? json::array({c.control}) : json::array()}};
        json objects = json::array({canvas});
        if (!c.onCanvas) {
            objects.push_back(c.control);
        }
        const auto findings =
            lint::checkControlsCanBeHit(contentFiles({{"Menu", {{"objects", objects}}, true}}));
        if (*c.fault == '\0') {
            EXPECT_TRUE(findings.empty()) << allOf(findings);
        } else {
            // Stricter than expectFinding(): exactly one finding is allowed, so a control reported
            // twice or a sound control reported beside the faulty one fails the case.
            ASSERT_EQ(findings.size(), 1u) << allOf(findings);
            EXPECT_NE(findings[0].where.find("scenes/Menu.json"), std::string::npos);
            // Place and message are joined here without a separator, so each expected text must
            // lie wholly within one of them: 'Menu/Outer' is the object's path from the scene's
            // root.
            EXPECT_NE((findings[0].where + findings[0].message).find(c.fault), std::string::npos)
                << allOf(findings);
        }
    }
}

} // namespace

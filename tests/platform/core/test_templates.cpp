/*
 * Builds object trees from JSON and checks that fields, placements and references arrive as
 * written, and that bad content is refused with a message naming the object and field. Two small
 * behaviours are registered under content names, so the JSON can create them by "type" and set
 * their fields by key. A build first makes the whole tree, then resolves the references, and only
 * then runs onCreate. A build that fails must leave the world's object count unchanged. Further
 * tests cover resource names, objects kept across a scene switch, checking content without keeping
 * it, and paths that start at the world's roots.
 */
#include "platform/content/content_error.hpp"
#include "platform/content/field.hpp"
#include "support/engine_fixture.hpp"

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::EngineTest;

enum class Mood { CALM = 0, UNEASY = 1, AFRAID = 2 };

class Lamp : public engine::Behaviour {
public:
    float brightness = 1;
};

// A behaviour with a field of every kind content can set.
class Probe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Mood mood = Mood::CALM;
    engine::Vec3 offset;
    engine::Color tint;
    std::vector<std::string> lines;
    engine::Ref<engine::SceneObject> target;
    // Content names an object by path here too; the field's type decides which component of that
    // object is taken.
    engine::Ref<Lamp> lamp;

    // What onCreate saw: references must already be resolved then.
    bool lampResolvedAtCreate = false;
    void onCreate() override { lampResolvedAtCreate = static_cast<bool>(lamp); }
};

// These registrations are namespace-scope objects, so their constructors run before the tests and
// the names are known to the first build. Content and error messages use the registered name, such
// as TestLamp, not the class name.
const engine::EnumRegistration<Mood>
    moodNames("Mood", {{"CALM", Mood::CALM}, {"UNEASY", Mood::UNEASY}, {"AFRAID", Mood::AFRAID}});
const engine::ComponentRegistration<Lamp> lampType("TestLamp", [](auto& f) {
    f.add("brightness", &Lamp::brightness);
});
// lampResolvedAtCreate is not registered, so content cannot set it and only onCreate writes it.
const engine::ComponentRegistration<Probe> probeType("TestProbe", [](auto& f) {
    f.add("count", &Probe::count)
        .add("speed", &Probe::speed)
        .add("flag", &Probe::flag)
        .add("label", &Probe::label)
        .add("mood", &Probe::mood)
        .add("offset", &Probe::offset)
        .add("tint", &Probe::tint)
        .add("lines", &Probe::lines)
        .add("target", &Probe::target)
        .add("lamp", &Probe::lamp);
});

class TemplateTest : public EngineTest {};

TEST_F(TemplateTest, BuildsTheTreeResolvesReferencesThenRunsOnCreate) {
    // Paths without a leading slash start at the object that holds the component: from Room,
    // "Door/Glow" is the child Glow of its child Door.
    engine::SceneObject& root = build(json::parse(R"({
        "name": "Room", "tag": "Panorama",
        "components": [{"type": "TestProbe", "count": 3, "speed": 1.5, "flag": true, "label": "hi",
                        "mood": "AFRAID", "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5],
                        "lines": ["a", "b"], "target": "Door/Glow", "lamp": "Lamp"}],
        "children": [
            {"name": "Door", "placement": {"heading": 90, "pitch": 0, "distance": 4},
             "children": [{"name": "Glow", "active": false}]},
            {"name": "Lamp", "components": [{"type": "TestLamp", "brightness": 0.2}]}
        ]})"));
    Probe* probe = root.getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(root.tag(), "Panorama");
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->mood, Mood::AFRAID);
    EXPECT_EQ(probe->offset, (engine::Vec3{1, 2, 3}));
    // The content gives three numbers for tint, so alpha has to come out as 1.
    EXPECT_FLOAT_EQ(probe->tint.a, 1.0f);
    EXPECT_EQ(probe->lines, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(probe->target);
    EXPECT_EQ(probe->target->name(), "Glow");
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(probe->target->activeSelf());
    // The lamp sits on a child of the probe's object, so this holds only if the children exist and
    // references are resolved before the root's onCreate runs.
    EXPECT_TRUE(probe->lampResolvedAtCreate);
    EXPECT_FLOAT_EQ(probe->lamp->brightness, 0.2f);
    // Heading 90 with pitch 0 points along +X, and distance 4 along it gives (4, 0, 0).
    engine::Vec3 door = root.findChild("Door")->transform().position();
    EXPECT_NEAR(door.x, 4, 1e-4);
    EXPECT_NEAR(door.z, 0, 1e-4);
}

struct BadContentCase {
    const char* name;
    const char* json;
    // Searched for as a substring, so a case can give the whole message or just the part that
    // matters to it.
    const char* expectedMessagePart;
};

TEST_F(TemplateTest, BadContentIsAClearErrorAndLeavesNothingBehind) {
    const std::vector<BadContentCase> cases = {
        {"unknown type", R"({"name": "A", "components": [{"type": "NoSuchThing"}]})",
         "inline.json: object 'A': field 'type': unknown component type 'NoSuchThing'"},
        {"unknown field",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestLamp", "glow": 1}]}]})",
         "inline.json: object 'A/B': field 'TestLamp.glow': unknown field of TestLamp"},
        {"wrong type", R"({"name": "A", "components": [{"type": "TestProbe", "count": "three"}]})",
         "field 'TestProbe.count': expected a number"},
        {"not a whole number",
         R"({"name": "A", "components": [{"type": "TestProbe", "count": 1.5}]})",
         "expected a whole number"},
        {"bad enum", R"({"name": "A", "components": [{"type": "TestProbe", "mood": "HAPPY"}]})",
         "'HAPPY' is not a member"},
        {"missing reference",
         R"({"name": "A", "components": [{"type": "TestProbe", "target": "Nowhere"}]})",
         "no object at path 'Nowhere'"},
        {"reference without the component",
         R"({"name": "A", "components": [{"type": "TestProbe", "lamp": "."}]})",
         "has no component of the field's type"},
        {"unknown object key", R"({"name": "A", "colour": 1})",
         "field 'colour': unknown key of an object"},
        {"missing template", R"({"name": "A", "children": [{"template": "no_such_template"}]})",
         "no template named 'no_such_template'"},
        {"error deep in a tree",
         R"({"name": "A", "components": [{"type": "TestLamp"}], "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})",
         "object 'A/B'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = runtime.world().objectCount();
        try {
            build(json::parse(c.json));
            // Records the failure without throwing, so the count check and the remaining cases
            // still run.
            ADD_FAILURE() << "expected a content error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedMessagePart), std::string::npos)
                << e.what();
        }
        // Matters most for the cases that fail late, such as a bad reference or a faulty child,
        // when part of the tree has already been read.
        EXPECT_EQ(runtime.world().objectCount(), before);
    }
    // Running frames afterwards would bring out errors from anything a failed build had left
    // behind.
    runFrames(2);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(TemplateTest, ResourceNamesCannotLeaveTheContentRoot) {
    // A name is refused if it climbs above the root at any point: "a/../../b" enters one folder
    // and leaves two. Absolute paths, drive letters and backslashes are refused as well.
    for (const char* name : {"../secret", "/etc/passwd", "a/../../b", "a\\b", "C:/x", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(runtime.resources().loadTemplate(name), engine::ContentError);
        EXPECT_THROW(runtime.resources().loadPicture(name), engine::ContentError);
    }
    // A well-formed name without a file is no exception but a null result, which callers have to
    // test for. Inside a tree the same absence is a content error, as the "missing template" case
    // shows.
    EXPECT_EQ(runtime.resources().loadTemplate("not_there"), nullptr);
}

TEST_F(TemplateTest, KeptObjectsSurviveASceneSwitch) {
    engine::SceneObject& kept = makeObject("Managers");
    kept.keepAcrossLoads();
    engine::Ref<engine::SceneObject> keptRef(kept);
    engine::Ref<engine::SceneObject> goneRef(makeObject("Room"));
    runtime.scenes().load("core_empty");
    // The results of the switch are looked at only after a frame has run.
    runFrames(1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(runtime.scenes().activeScene(), "core_empty");
    // This test creates no SceneMarker itself, so finding one shows that the new scene's objects
    // were built.
    EXPECT_NE(runtime.world().findByName("SceneMarker"), nullptr);
}

} // namespace

namespace {

TEST_F(TemplateTest, ACheckReadsEverythingButRunsAndKeepsNothing) {
    const auto good =
        nlohmann::json::parse(R"({"name": "A", "components": [{"type": "TestProbe", "lamp": "L"}],
                                                "children": [{"name": "L", "components": [{"type": "TestLamp"}]}]})");
    std::size_t before = runtime.world().objectCount();
    // The reference from A to its child L has to resolve for the check to pass, although no object
    // may remain in the world afterwards.
    engine::checkContent(runtime, good, "good.json", false);
    EXPECT_EQ(runtime.world().objectCount(), before);
    runFrames(1);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);

    const auto bad = nlohmann::json::parse(
        R"({"name": "A", "components": [{"type": "TestProbe", "lamp": "Nope"}]})");
    // The only fault is a path that leads nowhere, so the check must follow references and not
    // just read the fields.
    EXPECT_THROW(engine::checkContent(runtime, bad, "bad.json", false), engine::ContentError);
    EXPECT_EQ(runtime.world().objectCount(), before);
}

} // namespace

namespace {

// A leading slash makes the path start at the world's roots instead of at the object holding the
// component. Hud therefore has to be built before Room, since Room's references are resolved
// during its own build.
TEST_F(TemplateTest, ASlashPathReachesAnObjectAlreadyInTheWorld) {
    build(nlohmann::json::parse(
        R"({"name": "Hud", "children": [{"name": "Panel", "components": [{"type": "TestLamp"}]}]})"));
    engine::SceneObject& room = build(nlohmann::json::parse(
        R"({"name": "Room", "components": [{"type": "TestProbe", "lamp": "/Hud/Panel", "target": "/Hud"}]})"));
    Probe* probe = room.getComponent<Probe>();
    ASSERT_TRUE(probe->lamp);
    EXPECT_EQ(probe->lamp->object().name(), "Panel");
    EXPECT_EQ(probe->target->name(), "Hud");
    EXPECT_THROW(
        build(nlohmann::json::parse(
            R"({"name": "R", "components": [{"type": "TestProbe", "target": "/Nowhere"}]})")),
        engine::ContentError);
}

} // namespace

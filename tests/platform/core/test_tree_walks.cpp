// Walking the tree while it changes, and the per-type answers of findComponents.

#include "platform/scene/component.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"
#include "support/engine_fixture.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

using TreeWalks = testing_support::EngineTest;

// Two empty types, so that a search for one can be told apart from a search for the other.
class Marker : public engine::Component {};
class OtherMarker : public engine::Component {};

// Runs `change` inside a loop over `list`; in a debug build that is a failure naming the fix,
// otherwise a warning with the same words.
template <class List>
void expectChangeDuringWalkRefused(engine::LogCapture& log, List list,
                                   const std::function<void()>& change, const std::string& whose) {
    // The list must have at least one item, or the loop body never runs and no change is tried.
    bool refused = false;
    try {
        for (const auto& item : list) {
            (void)item;
            change();
            // Where the change is only warned about, it really happens, so the loop must not step
            // on through the altered list.
            break;
        }
    } catch (const std::logic_error& error) {
        refused = true;
        // The message must name the list being walked and also tell the caller what to do instead.
        EXPECT_NE(std::string(error.what()).find(whose), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("collect the objects into a vector first"),
                  std::string::npos)
            << error.what();
    }
#ifndef NDEBUG
    EXPECT_TRUE(refused) << "a debug build refuses the change";
#else
    EXPECT_FALSE(refused);
    // Stops here on an empty log, because back() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find(whose), std::string::npos);
#endif
    (void)log;
}

TEST_F(TreeWalks, ChangingAListWhileALoopWalksItIsRefusedNamingTheFix) {
    engine::World& world = runtime.world();
    engine::SceneObject& hud = makeObject("Hud");
    // Gives Hud a child for the first two walks to stand on.
    engine::SceneObject& panel = makeObject("Panel", &hud);
    engine::SceneObject& other = makeObject("Other");

    expectChangeDuringWalkRefused(
        log, hud.children(), [&] { world.createObject("Extra", &hud); }, "children of 'Hud'");
    expectChangeDuringWalkRefused(
        log, hud.children(), [&] { other.setParent(&hud); }, "children of 'Hud'");
    expectChangeDuringWalkRefused(
        log, world.roots(), [&] { world.createObject("NewRoot"); }, "the world's roots");
    // Panel would leave Hud's children and join the roots; the message has to name the roots, as
    // that is the list being walked.
    expectChangeDuringWalkRefused(
        log, world.roots(), [&] { panel.setParent(nullptr); }, "the world's roots");
#ifndef NDEBUG
    // A refused move leaves the object where it was.
    EXPECT_EQ(other.parent(), nullptr);
    EXPECT_EQ(panel.parent(), &hud);
    // Only Panel: neither Extra nor Other got in. This holds in debug builds only, since elsewhere
    // the changes go through.
    EXPECT_EQ(hud.children().size(), 1u);
#endif
}

TEST_F(TreeWalks, ChangesAfterTheLoopOrToACollectedCopyAreFine) {
    engine::SceneObject& hud = makeObject("Hud");
    makeObject("A", &hud);
    makeObject("B", &hud);
    // Plain pointers that own nothing; they stay valid because no object is destroyed before they
    // are used.
    std::vector<engine::SceneObject*> collected;
    for (const auto& child : hud.children()) {
        collected.push_back(child.get());
    }
    for (engine::SceneObject* child : collected) {
        // Adds to the very list the pointers came from, which is allowed because its loop has
        // ended. A and B gain A' and B', which makes four.
        makeObject(child->name() + "'", &hud);
    }
    EXPECT_EQ(hud.children().size(), 4u);
    // Walking another object's children while this one changes is no fault either.
    for (const auto& child : hud.children()[0]->children()) {
        (void)child;
    }
    for (const auto& child : hud.children()) {
        child->setActive(false); // activation changes no list
    }
    // Covers builds with NDEBUG, where a refused change would show up as a warning and not as an
    // exception.
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0);
}

std::vector<std::string> ownersOf(const std::vector<Marker*>& markers) {
    std::vector<std::string> names;
    for (const Marker* m : markers) {
        names.push_back(m->object().name());
    }
    return names;
}

// Each step changes the tree in another way and asks again, so an answer remembered from before
// the change would be caught.
TEST_F(TreeWalks, FindComponentsFollowsEveryChangeOfTheTreeInTreeOrder) {
    engine::World& world = runtime.world();
    engine::SceneObject& a = makeObject("A");
    engine::SceneObject& b = makeObject("B");
    engine::SceneObject& a1 = makeObject("A1", &a);
    a.addComponent<Marker>();
    b.addComponent<Marker>();
    b.addComponent<OtherMarker>();
    using Names = std::vector<std::string>;
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A", "B"}));
    EXPECT_EQ(world.findComponents<OtherMarker>().size(), 1u);

    a1.addComponent<Marker>();
    // A1 got its marker last but is listed before B: the order follows the tree, parent before
    // children, not the time of adding.
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A", "A1", "B"}));
    a.setActive(false);
    // Switching A off also hides A1, whose own active flag was not touched.
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"B"}));
    a.setActive(true);
    a1.setParent(&b);
    // A1 now follows B as its child.
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A", "B", "A1"}));
    world.destroy(b);
    // B and its child A1 drop out as soon as destroy is called, before any frame has run.
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A"}));
    // This frame carries out the destruction, so the references b and a1 must not be used below
    // it.
    runFrames(1);
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A"}));
    EXPECT_TRUE(world.findComponents<OtherMarker>().empty());
    // Asking again without a change gives the same answer.
    EXPECT_EQ(ownersOf(world.findComponents<Marker>()), (Names{"A"}));
}

} // namespace

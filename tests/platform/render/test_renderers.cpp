/*
 * Checks what renderers take from content and what they hand to a drawing backend. The first tests
 * load pictures and materials from JSON, swap a picture while running and look for the field name
 * in content errors. The others check the size of a sprite's quad, when a renderer counts as
 * visible, and the order in which visible renderers are listed. The last one also checks which of
 * several blur effects applies.
 */
#include "platform/content/content_error.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/render/blur_effect.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_view.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/engine_fixture.hpp"

#include <string>
#include <vector>

namespace {

using engine::MeshRenderer;
using engine::SpriteRenderer;

class RendererTest : public testing_support::EngineTest {};

// Every sphere starts with the same picture and tag, so a change that leaked from one to the other
// would show.
nlohmann::json sphere(const std::string& name) {
    return {{"name", name},
            {"tag", "Sphere"},
            {"components",
             {{{"type", "MeshRenderer"},
               {"shape", "sphere"},
               {"material", {{"mainPicture", "render_room_a"}, {"color", {1, 1, 1, 0.5}}}}}}}};
}

TEST_F(RendererTest, ThePanoramaSpheresPictureIsSwappedAtRunTime) {
    build(sphere("RoomA"));
    build(sphere("RoomB"));
    // Both spheres carry the tag; the check on RoomB at the end relies on the search returning
    // RoomA, which was built first.
    engine::SceneObject* found = runtime.world().findWithTag("Sphere");
    ASSERT_NE(found, nullptr);
    auto* renderer = found->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, engine::MeshShape::Sphere);
    ASSERT_TRUE(renderer->mainPicture());
    EXPECT_EQ(renderer->mainPicture()->width, 8);
    EXPECT_FLOAT_EQ(renderer->material.color.a, 0.5f);

    renderer->setMainPicture(runtime.resources().loadPicture("render_room_b"));
    EXPECT_EQ(renderer->mainPicture()->name, "render_room_b");
    // Each renderer has its own material: the other sphere keeps its picture.
    auto* other = runtime.world().findByName("RoomB")->getComponent<MeshRenderer>();
    EXPECT_EQ(other->mainPicture()->name, "render_room_a");
}

// The message must hold the whole path from the component type to the field, as in
// MeshRenderer.material.mainPicture, so that an author can find the faulty entry.
TEST_F(RendererTest, ContentErrorsNameTheField) {
    struct BadCase {
        nlohmann::json component;
        std::string field;
    };
    const std::vector<BadCase> cases = {
        {{{"type", "MeshRenderer"}, {"shape", "cube"}}, "MeshRenderer.shape"},
        {{{"type", "MeshRenderer"}, {"material", {{"mainPicture", "render_missing"}}}},
         "MeshRenderer.material.mainPicture"},
        {{{"type", "SpriteRenderer"}, {"sprite", "render_missing"}}, "SpriteRenderer.sprite"},
        {{{"type", "SpriteRenderer"}, {"enabled", "no"}}, "SpriteRenderer.enabled"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Caught by hand because the text of the error is checked, not just its type.
        try {
            build({{"name", "Broken"}, {"components", {c.component}}});
            // Reached only when the build accepts the broken component.
            ADD_FAILURE() << "expected a content error";
        } catch (const engine::ContentError& error) {
            std::string what = error.what();
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

TEST_F(RendererTest, SpriteQuadSizeComesFromPixelsPerUnitOrAGivenSizeTimesTheScale) {
    struct SizeCase {
        const char* sprite;
        float pixelsPerUnit;
        // Left at zero, the size comes from the sprite's pixels.
        engine::Vec2 size;
        engine::Vec3 parentScale;
        engine::Vec2 expected;
    };
    // The glow is 64 x 32 pixels: at 100 pixels per unit that is 0.64 x 0.32, and at 32 it is 2 x
    // 1, which a parent scale of (2, 3) makes 4 x 3. A given size is used in place of the pixels.
    // Zero pixels per unit, like a missing sprite, gives an empty quad rather than a division by
    // zero.
    const std::vector<SizeCase> cases = {
        {"render_glow", 100, {}, {1, 1, 1}, {0.64f, 0.32f}},
        {"render_glow", 32, {}, {2, 3, 1}, {4, 3}},
        {"render_glow", 100, {1.5f, 0.5f}, {1, 1, 1}, {1.5f, 0.5f}},
        {"render_glow", 0, {}, {1, 1, 1}, {0, 0}},
        {nullptr, 100, {}, {1, 1, 1}, {0, 0}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsPerUnit));
        engine::SceneObject& parent = makeObject("Holder");
        // The scale is set on the parent, so the renderer has to use the scale it inherits and not
        // just its own.
        parent.transform().setLocalScale(c.parentScale);
        auto& renderer = makeObject("Glow", &parent).addComponent<SpriteRenderer>();
        renderer.sprite = c.sprite ? runtime.resources().loadSprite(c.sprite) : nullptr;
        renderer.pixelsPerUnit = c.pixelsPerUnit;
        renderer.size = c.size;
        EXPECT_FLOAT_EQ(renderer.worldSize().x, c.expected.x);
        EXPECT_FLOAT_EQ(renderer.worldSize().y, c.expected.y);
    }
}

TEST_F(RendererTest, AnyRendererKindAnswersAReferenceToARendererAndShowsOnlyWhenActiveAndEnabled) {
    engine::SceneObject& root =
        build({{"name", "Clock"},
               {"children",
                {{{"name", "Face"},
                  {"components", {{{"type", "SpriteRenderer"}, {"sprite", "render_glow"}}}}},
                 {{"name", "Screen"}, {"components", {{{"type", "MeshRenderer"}}}}}}}});
    // Asking for the base type must find either kind; the casts below then confirm which one came
    // back.
    auto* face = root.findChild("Face")->getComponent<engine::Renderer>();
    auto* screen = root.findChild("Screen")->getComponent<engine::Renderer>();
    ASSERT_NE(dynamic_cast<SpriteRenderer*>(face), nullptr);
    ASSERT_NE(dynamic_cast<MeshRenderer*>(screen), nullptr);
    EXPECT_TRUE(face->visible());
    // Here the component is switched off by content, on an object that is itself active.
    EXPECT_FALSE(build({{"name", "Hidden"},
                        {"components", {{{"type", "SpriteRenderer"}, {"enabled", false}}}}})
                     .getComponent<SpriteRenderer>()
                     ->visible());
    face->setEnabled(false);
    EXPECT_FALSE(face->visible());
    // Screen's own object and component stay switched on, so only the inactive parent hides it.
    root.setActive(false);
    EXPECT_FALSE(screen->visible());
}

TEST_F(RendererTest, TheBackendSeesVisibleRenderersInDrawingOrderAndTheBlurThatApplies) {
    auto child = [](const char* name, nlohmann::json component, bool active = true) {
        return nlohmann::json{{"name", name}, {"active", active}, {"components", {component}}};
    };
    nlohmann::json room = {{"name", "Room"}};
    // Sphere has no drawOrder and comes before the two with 2. Glow and Picture tie and keep their
    // order as children, although one is a sprite and the other a mesh. Off and Hidden drop out,
    // one for its disabled component and one for its inactive object.
    room["children"] = {
        child("Glow", {{"type", "SpriteRenderer"}, {"drawOrder", 2}}),
        child("Sphere", {{"type", "MeshRenderer"}}),
        child("Off", {{"type", "SpriteRenderer"}, {"enabled", false}}),
        child("Hidden", {{"type", "SpriteRenderer"}}, false),
        child("Picture", {{"type", "MeshRenderer"}, {"drawOrder", 2}}),
    };
    build(room);
    std::vector<std::string> names;
    for (const engine::Renderer* r : engine::visibleRenderers(runtime.world())) {
        names.push_back(r->object().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sphere", "Glow", "Picture"}));

    // Without a blur effect in the world the answer is null, so a caller has to check before using
    // it.
    EXPECT_EQ(engine::appliedBlur(runtime.world()), nullptr);
    // The first effect is disabled and the second has size 0, so both are passed over and the
    // third applies.
    build({{"name", "Viewer"},
           {"components",
            {{{"type", "BlurEffect"}, {"enabled", false}, {"blurSize", 3}},
             {{"type", "BlurEffect"}, {"blurSize", 0}},
             {{"type", "BlurEffect"}, {"blurSize", 2}}}}});
    const engine::BlurEffect* blur = engine::appliedBlur(runtime.world());
    ASSERT_NE(blur, nullptr);
    EXPECT_FLOAT_EQ(blur->blurSize, 2.0f);
}

} // namespace

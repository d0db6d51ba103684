// The panorama picture flickers: the sphere's picture swapped for a changed one in short flashes.

#include "story/level_scenario.hpp"

#include "platform/content/resource_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <stdexcept>

namespace {

constexpr double kFirstFlashAfter = 3;
constexpr double kFlashStep = 0.13;
// A new flash is drawn for with 25 chances in 100 per frame, at least 10 s after the last one.
constexpr int kFlashChances = 25;
constexpr float kFlashRest = 10;

engine::PictureRef requirePicture(engine::Runtime& runtime, const std::string& name) {
    engine::PictureRef picture = runtime.resources().loadPicture(name);
    if (!picture) {
        throw std::runtime_error("ChangeTexture: there is no picture '" + name + "'");
    }
    return picture;
}

} // namespace

engine::Sequence LevelScenario::ChangeTexture(std::string originalTexture,
                                              std::string changedTexture) {
    currentSphere = engine::Ref<engine::SceneObject>(runtime().world().findWithTag("Sphere"));
    const engine::PictureRef original = requirePicture(runtime(), originalTexture);
    const engine::PictureRef changed = requirePicture(runtime(), changedTexture);
    co_await engine::waitSeconds(kFirstFlashAfter);
    startSequence("ShowChangedTexture", ShowChangedTexture(original, changed));

    // Flashes now and then for as long as no room is on its way in.
    while (currentlevel == CURRENT_LEVEL::LEVEL_END) {
        if (runtime().random().range(0, 100) < kFlashChances && fixedTime >= kFlashRest) {
            startSequence("ShowChangedTexture", ShowChangedTexture(original, changed));
            fixedTime = 0;
        }
        co_await engine::nextFrame();
    }
}

engine::Sequence LevelScenario::ShowChangedTexture(engine::PictureRef original,
                                                   engine::PictureRef changed) {
    const engine::Ref<engine::SceneObject> sphere = currentSphere;
    if (!sphere) {
        throw std::runtime_error("LevelScenario: no object tagged \"Sphere\" to flicker");
    }
    const engine::Ref<engine::MeshRenderer> renderer(sphere->getComponent<engine::MeshRenderer>());
    if (!renderer) {
        throw std::runtime_error("LevelScenario: the sphere '" + sphere->name() +
                                 "' has no MeshRenderer to flicker");
    }
    const engine::PictureRef pictures[] = {changed, original, changed, original, changed};
    for (const engine::PictureRef& picture : pictures) {
        renderer->setMainPicture(picture);
        co_await engine::waitSeconds(kFlashStep);
        // The room may be left during a flash; its sphere goes with it.
        if (!renderer) {
            co_return;
        }
    }
    renderer->setMainPicture(original);
}

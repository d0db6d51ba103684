// Which pictures are decoded ahead: those of the rooms the current room's doors lead to.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/picture_prefetch.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using engine::gles2::picturesOfTemplate;

class PicturePrefetchTest : public testing_support::EngineTest {
protected:
    std::string file(const std::string& name) {
        return std::string(AFTERHOURS_TEST_CONTENT) + "/" + name;
    }
};

TEST_F(PicturePrefetchTest, ARoomLeadsToThePicturesOfTheRoomsItNames) {
    engine::ResourceStore& store = runtime.resources();
    // Panoramas first, its own then the next room's, then the other pictures it shows; names
    // that are no resource (or would leave the content folder) are passed over, and a door
    // back does not loop.
    EXPECT_EQ(
        picturesOfTemplate(store, "desktop_room_a", 2),
        (std::vector<std::string>{file("desktop_heading_pitch_jpeg.jpg"),
                                  file("desktop_heading_pitch.png"), file("render_glow.png")}));
    EXPECT_EQ(picturesOfTemplate(store, "desktop_room_a", 0),
              (std::vector<std::string>{file("desktop_heading_pitch_jpeg.jpg"),
                                        file("render_glow.png")}));
    EXPECT_TRUE(picturesOfTemplate(store, "desktop_no_such_room", 2).empty());
}

TEST_F(PicturePrefetchTest, ThePlannerLooksAheadOncePerRoom) {
    engine::gles2::PrefetchPlanner planner;
    EXPECT_TRUE(planner.update(runtime.world(), runtime.resources()).empty()); // no panorama yet

    engine::SceneObject& room =
        build({{"name", "desktop_room_a"},
               {"children",
                {{{"name", "Sphere"},
                  {"components", {{{"type", "MeshRenderer"}, {"shape", "sphere"}}}}}}}});
    EXPECT_EQ(planner.update(runtime.world(), runtime.resources()).size(), 3u);
    EXPECT_TRUE(planner.update(runtime.world(), runtime.resources()).empty());

    room.setName("desktop_room_b");
    std::vector<std::string> fromB = planner.update(runtime.world(), runtime.resources());
    ASSERT_EQ(fromB.size(), 3u);
    EXPECT_EQ(fromB[0], file("desktop_heading_pitch.png"));
}

} // namespace

#endif

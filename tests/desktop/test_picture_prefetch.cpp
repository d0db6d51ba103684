// Which pictures are got ready ahead and kept: those the fields of a room name, the rooms its
// doors lead to, and what the game says it expects next.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/picture_prefetch.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/scene/behaviour.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::gles2::picturesOfTemplate;
using Paths = std::vector<std::string>;

// Opens a close-up that shows a picture no field of the room names: "glow" shows render_glow.
class DesktopCloseUpOpener : public engine::Behaviour {
public:
    std::string view;
};
const engine::ComponentRegistration<DesktopCloseUpOpener>
    opener("DesktopCloseUpOpener", [](auto& f) {
        f.add("view", &DesktopCloseUpOpener::view).showing([](const std::string& view) {
            return view == "glow"   ? Paths{"render_glow"}
                   : view == "lamp" ? Paths{"desktop_sheet:lamp_lit"}
                                    : Paths{};
        });
    });

class PicturePrefetchTest : public testing_support::EngineTest {
protected:
    std::string file(const std::string& name) {
        return std::string(AFTERHOURS_TEST_CONTENT) + "/" + name;
    }
    // The planner's answer once it has read the content it needs.
    engine::gles2::PrefetchPlanner::Plan settle(engine::gles2::PrefetchPlanner& planner) {
        engine::gles2::PrefetchPlanner::Plan plan =
            planner.update(runtime.world(), runtime.resources());
        while (planner.busy()) {
            engine::gles2::PrefetchPlanner::Plan more =
                planner.update(runtime.world(), runtime.resources());
            plan.prefetch.insert(plan.prefetch.end(), more.prefetch.begin(), more.prefetch.end());
            plan.keepChanged |= more.keepChanged;
        }
        return plan;
    }
    // Every file kept, whatever its size.
    static std::set<std::string> kept(const engine::gles2::PrefetchPlanner& planner) {
        const engine::gles2::TextureCache::Keep& keep = planner.keep();
        std::set<std::string> all;
        for (const auto* paths : {&keep.whole, &keep.held, &keep.leaving}) {
            all.insert(paths->begin(), paths->end());
        }
        return all;
    }
    engine::SceneObject& room(const std::string& name) {
        return build({{"name", name},
                      {"children",
                       {{{"name", "Sphere"},
                         {"components", {{{"type", "MeshRenderer"}, {"shape", "sphere"}}}}}}}});
    }
};

TEST_F(PicturePrefetchTest, ARoomListsThePicturesItsFieldsNameAndThoseOfTheRoomsItsDoorsName) {
    engine::ResourceStore& store = runtime.resources();
    // Only picture fields count: a text that happens to spell a picture's name, a tag or an
    // object's name do not; the larger picture comes first.
    EXPECT_EQ(picturesOfTemplate(store, "desktop_room_a"),
              (Paths{file("desktop_heading_pitch_jpeg.jpg"), file("render_glow.png")}));
    // One door further: the next room's panorama after the room's own; the door back does not
    // loop.
    EXPECT_EQ(picturesOfTemplate(store, "desktop_room_a", 1),
              (Paths{file("desktop_heading_pitch_jpeg.jpg"), file("render_glow.png"),
                     file("desktop_heading_pitch.png")}));
    EXPECT_TRUE(picturesOfTemplate(store, "desktop_no_such_room", 2).empty());
}

TEST_F(PicturePrefetchTest, ThePlannerKeepsTheRoomOnScreenTheRoomLeftAndWhatIsExpected) {
    engine::gles2::PrefetchPlanner planner;
    engine::LookAhead& ahead = runtime.resources().lookAhead();
    EXPECT_FALSE(settle(planner).keepChanged);

    engine::SceneObject& shown = room("desktop_room_a");
    EXPECT_TRUE(settle(planner).keepChanged);
    EXPECT_EQ(kept(planner), (std::set<std::string>{file("desktop_heading_pitch_jpeg.jpg"),
                                                    file("render_glow.png")}));
    EXPECT_FALSE(settle(planner).keepChanged);

    // A door is tapped: the room behind it is got ready at once and kept.
    ahead.expectTemplate("desktop_room_b");
    engine::gles2::PrefetchPlanner::Plan tapped = settle(planner);
    EXPECT_EQ(tapped.prefetch, Paths{file("desktop_heading_pitch.png")});
    EXPECT_TRUE(kept(planner).count(file("desktop_heading_pitch.png")));

    // Through the door: the room left is still kept, the one before it no longer.
    shown.setName("desktop_room_b");
    settle(planner);
    EXPECT_EQ(kept(planner).size(), 3u);
    runtime.world().destroy(shown);
    runFrames(1);
    room("desktop_room_c_is_no_template");
    settle(planner);
    EXPECT_EQ(kept(planner), std::set<std::string>{file("desktop_heading_pitch.png")});

    // An announced scene's own pictures stay kept from room to room.
    ahead.expectScene("desktop_hud");
    EXPECT_EQ(settle(planner).prefetch, Paths{file("ui_icon.png")});
    room("desktop_room_a");
    settle(planner);
    EXPECT_TRUE(kept(planner).count(file("ui_icon.png")));
}

// After the game (the menu after the ending) no room of it is on the screen or next door: the
// room last shown and the one left before it are not kept beside the menu's own pictures.
TEST_F(PicturePrefetchTest, ASceneWithoutRoomsKeepsNoneOfTheRoomsBeforeIt) {
    engine::gles2::PrefetchPlanner planner;
    engine::SceneObject& left = room("desktop_room_a");
    settle(planner);
    runtime.resources().lookAhead().expectTemplate("desktop_room_c");
    settle(planner);
    engine::SceneObject& last = room("desktop_room_c");
    runtime.world().destroy(left);
    runFrames(1);
    runtime.resources().lookAhead().expectScene("desktop_hud");
    settle(planner);
    EXPECT_TRUE(planner.keep().whole.count(file("desktop_heading_pitch_large.jpg")));
    EXPECT_TRUE(kept(planner).count(file("desktop_heading_pitch_jpeg.jpg"))); // the room left

    runtime.world().destroy(last);
    runFrames(1);
    EXPECT_TRUE(settle(planner).keepChanged);
    EXPECT_EQ(kept(planner), std::set<std::string>{file("ui_icon.png")});
}

// Only the room just left is held small, and of it only its large panorama: a close-up or a
// sprite sheet is shown the moment it is wanted.
TEST_F(PicturePrefetchTest, TheRoomLeftHasItsLargePanoramaHeldAtHalfSize) {
    using Set = std::set<std::string>;
    engine::gles2::PrefetchPlanner planner;
    const std::string large = file("desktop_heading_pitch_large.jpg"); // 2048x1024
    const std::string small = file("desktop_heading_pitch_jpeg.jpg");  // 256x128
    engine::SceneObject& first = room("desktop_room_c");
    runtime.resources().lookAhead().expectTemplate("desktop_room_a");
    settle(planner);
    EXPECT_TRUE(planner.keep().whole.count(large)); // on screen
    EXPECT_TRUE(planner.keep().whole.count(small)); // ahead
    EXPECT_TRUE(planner.keep().held.empty());
    // Another door tapped (the first was locked): only its room is ahead now.
    runtime.resources().lookAhead().expectTemplate("desktop_room_b");
    settle(planner);
    EXPECT_FALSE(planner.keep().whole.count(small));
    EXPECT_TRUE(planner.keep().whole.count(file("desktop_heading_pitch.png")));
    runtime.resources().lookAhead().expectTemplate("desktop_room_a");
    settle(planner);

    runtime.world().destroy(first);
    runFrames(1);
    engine::SceneObject& second = room("desktop_room_a");
    // The room expected has come: kept from the first frame, before its own pictures are read.
    planner.update(runtime.world(), runtime.resources());
    EXPECT_TRUE(planner.keep().whole.count(small));
    settle(planner);
    EXPECT_EQ(planner.keep().held, Set{large});
    EXPECT_FALSE(planner.keep().whole.count(large));
    EXPECT_TRUE(planner.keep().whole.count(small));
    // Walking on elsewhere, the room before this one is not next door any more.
    runtime.resources().lookAhead().expectTemplate("desktop_room_b");
    settle(planner);
    EXPECT_TRUE(planner.keep().held.empty());
    EXPECT_FALSE(planner.keep().whole.count(large));

    // A view passing by on the way (a scene's first) leaves the room expected kept.
    runtime.resources().lookAhead().expectTemplate("desktop_room_c");
    settle(planner);
    runtime.world().destroy(second);
    runFrames(1);
    room("desktop_passing_view");
    settle(planner);
    EXPECT_TRUE(planner.keep().held.count(large));
}

// On a walk the room ahead's panorama is held small while the room on the screen is still seen;
// once the world is hidden (the walk's black) the two change places, so two whole rooms are
// never up at once. A frame merely covered with no door tapped changes nothing.
TEST_F(PicturePrefetchTest, OnAWalkTheRoomsChangePlacesOnlyOnceTheWorldIsHidden) {
    using Set = std::set<std::string>;
    engine::gles2::PrefetchPlanner planner;
    engine::LookAhead& ahead = runtime.resources().lookAhead();
    const std::string large = file("desktop_heading_pitch_large.jpg"); // desktop_room_c's
    const std::string small = file("desktop_heading_pitch_jpeg.jpg");  // desktop_room_a's
    auto hiddenFrame = [&] { return planner.update(runtime.world(), runtime.resources(), true); };
    engine::SceneObject& first = room("desktop_room_c");
    settle(planner);
    EXPECT_FALSE(hiddenFrame().keepChanged);
    EXPECT_TRUE(planner.keep().whole.count(large));

    // Walking out of the large room: it stays whole until the black hides it, then it is held
    // small even if its lights flicker it back into sight.
    ahead.expectTemplate("desktop_room_a");
    settle(planner);
    EXPECT_TRUE(planner.keep().whole.count(large));
    EXPECT_TRUE(hiddenFrame().keepChanged);
    EXPECT_EQ(planner.keep().leaving, Set{large});
    EXPECT_TRUE(planner.keep().whole.count(small));
    EXPECT_FALSE(hiddenFrame().keepChanged);
    runtime.world().destroy(first);
    runFrames(1);
    engine::SceneObject& second = room("desktop_room_a");
    settle(planner);
    EXPECT_EQ(planner.keep().held, Set{large}); // now as the room left
    EXPECT_TRUE(planner.keep().leaving.empty());

    // Walking back: the room ahead is held small until the black, then wanted whole.
    ahead.expectTemplate("desktop_room_c");
    settle(planner);
    EXPECT_EQ(planner.keep().held, Set{large});
    EXPECT_FALSE(planner.keep().whole.count(large));
    EXPECT_TRUE(hiddenFrame().keepChanged);
    EXPECT_TRUE(planner.keep().whole.count(large));
    runtime.world().destroy(second);
    runFrames(1);
    room("desktop_room_c");
    settle(planner);
    EXPECT_TRUE(planner.keep().whole.count(large));
    EXPECT_TRUE(planner.keep().held.empty());
}

// A scene's close-up sheet that a room names too is that room's: got ready and kept with the
// room, not all through the game; the interface's own sheet stays kept from room to room.
TEST_F(PicturePrefetchTest, ACloseUpSheetARoomNamesIsKeptWithThatRoomOnly) {
    engine::gles2::PrefetchPlanner planner;
    engine::LookAhead& ahead = runtime.resources().lookAhead();
    const std::string icon = file("ui_icon.png");
    const std::string closeUp = file("render_glow.png"); // desktop_room_a's close-up
    // The game expected with the room it starts in (the menu says both).
    ahead.expectTemplate("desktop_room_b");
    ahead.expectScene("desktop_hud_closeup");
    engine::gles2::PrefetchPlanner::Plan plan = settle(planner);
    EXPECT_EQ(std::count(plan.prefetch.begin(), plan.prefetch.end(), icon), 1);
    EXPECT_EQ(std::count(plan.prefetch.begin(), plan.prefetch.end(), closeUp), 0);

    engine::SceneObject& shown = room("desktop_room_b");
    settle(planner);
    EXPECT_TRUE(kept(planner).count(icon));
    EXPECT_FALSE(kept(planner).count(closeUp));
    runtime.world().destroy(shown);
    runFrames(1);
    engine::SceneObject& opening = room("desktop_room_a");
    settle(planner);
    EXPECT_TRUE(kept(planner).count(icon));
    EXPECT_TRUE(planner.keep().whole.count(closeUp));

    // A scene said alone, no room on the screen, keeps all of its pictures: it cannot tell
    // which are its rooms'.
    runtime.world().destroy(opening);
    runFrames(1);
    engine::gles2::PrefetchPlanner alone;
    ahead.expectScene("desktop_hud_closeup");
    settle(alone);
    EXPECT_TRUE(kept(alone).count(closeUp));
}

// What only a close-up of the room shows comes once the room is on the screen, not while the
// player walks to it, and goes again as the player walks out.
TEST_F(PicturePrefetchTest, ACloseUpsPictureIsWantedWhileItsRoomIsOnTheScreen) {
    engine::gles2::PrefetchPlanner planner;
    engine::LookAhead& ahead = runtime.resources().lookAhead();
    const std::string closeUp = file("render_glow.png");
    const std::string panorama = file("desktop_heading_pitch_jpeg.jpg");
    engine::SceneObject& before = room("desktop_room_b");
    settle(planner);
    ahead.expectTemplate("desktop_room_d");
    engine::gles2::PrefetchPlanner::Plan walking = settle(planner);
    EXPECT_EQ(walking.prefetch, Paths{panorama});
    EXPECT_FALSE(kept(planner).count(closeUp));

    runtime.world().destroy(before);
    runFrames(1);
    engine::SceneObject& shown = room("desktop_room_d");
    engine::gles2::PrefetchPlanner::Plan arrived = settle(planner);
    EXPECT_EQ(arrived.prefetch, Paths{closeUp});
    EXPECT_TRUE(planner.keep().whole.count(closeUp));

    ahead.expectTemplate("desktop_room_b");
    settle(planner);
    EXPECT_FALSE(kept(planner).count(closeUp));
    EXPECT_TRUE(planner.keep().whole.count(panorama)); // still on the screen
    // Through the door, the room left keeps its panorama but not its close-up.
    shown.setName("desktop_room_b");
    settle(planner);
    EXPECT_FALSE(kept(planner).count(closeUp));
}

// A sheet is kept only in the sprites that can be shown where the player is: the room's own and
// its close-ups', these only while the room is on the screen; a sheet the scene's interface
// draws in every room stays whole.
TEST_F(PicturePrefetchTest, ASheetIsKeptInTheSpritesTheRoomAndItsCloseUpsShow) {
    using engine::gles2::SheetPart;
    engine::gles2::PrefetchPlanner planner;
    engine::LookAhead& ahead = runtime.resources().lookAhead();
    // As large as a game's sheet: the room left holds it as it holds its panorama.
    const std::string sheet = file("desktop_heading_pitch_large.jpg");
    const SheetPart lamp{20, 20, 300, 120}, lit{400, 40, 160, 100};
    auto partsKept = [&] {
        auto found = planner.keep().parts.find(sheet);
        return found == planner.keep().parts.end() ? std::vector<SheetPart>()
                                                   : engine::gles2::normalizedParts(found->second);
    };
    ahead.expectScene("desktop_hud_closeup");
    engine::SceneObject& shown = room("desktop_room_e");
    settle(planner);
    EXPECT_TRUE(kept(planner).count(sheet));
    EXPECT_EQ(partsKept(), (std::vector{lamp, lit}));
    EXPECT_FALSE(planner.keep().parts.count(file("ui_icon.png")));

    ahead.expectTemplate("desktop_room_b"); // walking out: the close-up cannot open
    settle(planner);
    EXPECT_EQ(partsKept(), std::vector{lamp});
    runtime.world().destroy(shown);
    runFrames(1);
    room("desktop_room_b");
    settle(planner);
    EXPECT_EQ(partsKept(), std::vector{lamp}); // the room left, as its pictures are kept
}

} // namespace

#endif

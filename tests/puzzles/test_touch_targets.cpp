// The safe's dial keys and the board's switches on the game's own HUD, as a finger meets them:
// a tap on what is drawn reaches that control and no other, every key's target is a thumb wide,
// and no two targets overlap.
#include "../core/temp_data_dir.hpp"
#include "core/save_manager.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/widget_raycast.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both sides of a dial key must reach this length, but a switch target is held to it in height
// only.
constexpr float kThumb = 96; // layout pixels at 1280x720, the size the game's screen has here

// Runs the real apartment scene and plays a finger on it: objects are found by scene path, their
// screen rectangles say where to tap, and the text or toggle state read before and after a tap
// tells which control it reached.
class TouchTargetsTest : public testing_support::EngineTest {
protected:
    // The save names the room before the scene loads, so whatever the scene reads from it while
    // starting is already apt_2.
    TouchTargetsTest() : EngineTest(AFTERHOURS_GAME_CONTENT) {
        SaveManager& save = SaveManager::getInstance();
        save.initSave();
        save.updateAptName("apt_2");
        runtime.scenes().loadNow("Apartment");
        runFrames(3);
    }

    // Throws for an unknown path, so a renamed object fails the test with its path in the message
    // instead of a null dereference.
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* found = runtime.world().findByPath(path);
        if (found == nullptr) {
            throw std::runtime_error("no object " + path);
        }
        return *found;
    }
    // The object must carry a RectLayout that has a screen rectangle, since both results are
    // dereferenced directly.
    engine::ScreenRect rectOf(const std::string& path) {
        return *object(path).getComponent<engine::RectLayout>()->screenRect();
    }
    // Press and release fall in separate frames at the same point, so the game sees the finger
    // down for one whole frame. The two frames after the release let the control's reaction happen
    // before the caller reads it.
    void tap(engine::Vec2 at) {
        runtime.input().touchDown(0, at);
        runFrames(1);
        runtime.input().touchUp(0, at);
        runFrames(2);
    }
    // The object of the top-most target at that point, or nullptr.
    engine::SceneObject* targetAt(engine::Vec2 at) {
        const std::vector<engine::WidgetHit> hits = engine::raycastWidgets(runtime.world(), at);
        return hits.empty() ? nullptr : hits.front().object;
    }

    // Members are built before the constructor's body runs, so the directory already exists when
    // the save is initialised there.
    TempDataDir data;
};

// The comparisons are strict, so targets that only share an edge do not overlap: spans 0 to 96 and
// 96 to 192 fail the test 96 < 96.
bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(TouchTargetsTest, EachDialsKeyIsAThumbWideAndATapOnItCountsThatDialAlone) {
    // The panel is put in place and its dials are switched on directly, so the test does not
    // depend on playing up to the safe. The frame that follows runs before any rectangle is read.
    object("Hud/SafePanel").transform().setPosition({0, 0, 0});
    object("Hud/SafePanel/Dials").setActive(true);
    runFrames(1);
    const std::string dials = "Hud/SafePanel/Dials/Dial";
    std::vector<engine::ScreenRect> keys;
    for (int dial = 1; dial <= 4; ++dial) {
        const std::string key =
            dials + std::to_string(dial) + "/Dial" + std::to_string(dial) + "Up";
        keys.push_back(rectOf(key));
        SCOPED_TRACE(key);
        EXPECT_GE(keys.back().size.x, kThumb);
        EXPECT_GE(keys.back().size.y, kThumb);
        // The key's drawn face, and its target is the key.
        const engine::Vec2 face = rectOf(key + "/Face").centre();
        EXPECT_EQ(targetAt(face), &object(key));

        // The digits are read again for each key, because the taps on earlier dials have already
        // changed theirs. Dial n is stored at index n - 1.
        std::vector<std::string> before;
        for (int other = 1; other <= 4; ++other) {
            before.push_back(object(dials + std::to_string(other) + "/Digit")
                                 .getComponent<engine::Text>()
                                 ->text);
        }
        tap(face);
        for (int other = 1; other <= 4; ++other) {
            const std::string now =
                object(dials + std::to_string(other) + "/Digit").getComponent<engine::Text>()->text;
            if (other == dial) {
                // Only a change is asked for, not a value, so the check holds whatever digit the
                // dial started on.
                EXPECT_NE(now, before[other - 1]) << "the tapped dial did not count";
            } else {
                EXPECT_EQ(now, before[other - 1]) << "dial " << other << " counted too";
            }
        }
    }
    for (std::size_t a = 0; a < keys.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a key with itself: four keys give
        // six pairs.
        for (std::size_t b = a + 1; b < keys.size(); ++b) {
            EXPECT_FALSE(overlap(keys[a], keys[b])) << "keys " << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(TouchTargetsTest, ATapOnASwitchOrItsNumberFlipsThatSwitchAlone) {
    object("Hud/ElectrBoard").setActive(true);
    runFrames(1);
    const std::string board = "Hud/ElectrBoard/Switch";
    std::vector<engine::ScreenRect> targets;
    for (int index = 1; index <= 6; ++index) {
        const std::string path = board + std::to_string(index);
        SCOPED_TRACE(path);
        targets.push_back(rectOf(path));
        // The lever is the Face child, while the target kept for the overlap check is the switch
        // itself. Screen y grows upwards, so a point below the lever is its min.y less 30: a
        // bottom edge at 200 is tapped at 170.
        const engine::ScreenRect lever = rectOf(path + "/Face");
        // The lever's middle, and just below its bottom where the picture writes its number.
        const engine::Vec2 points[] = {lever.centre(), {lever.centre().x, lever.min.y - 30}};
        for (const engine::Vec2& at : points) {
            // Each switch is tapped twice, once per point, and the second tap flips it back. The
            // states are therefore read anew before each tap.
            std::vector<bool> before;
            for (int other = 1; other <= 6; ++other) {
                before.push_back(
                    object(board + std::to_string(other)).getComponent<engine::Toggle>()->isOn());
            }
            tap(at);
            for (int other = 1; other <= 6; ++other) {
                const bool now =
                    object(board + std::to_string(other)).getComponent<engine::Toggle>()->isOn();
                // One equality covers both rules: for the tapped switch the right side is true, so
                // its state must have changed, and for the other five it is false, so theirs must
                // not have.
                EXPECT_EQ(now != before[other - 1], other == index)
                    << "switch " << other << " after a tap at " << at.x << "," << at.y;
            }
        }
    }
    for (std::size_t a = 0; a < targets.size(); ++a) {
        EXPECT_GE(targets[a].size.y, kThumb);
        for (std::size_t b = a + 1; b < targets.size(); ++b) {
            EXPECT_FALSE(overlap(targets[a], targets[b])) << "switches " << a + 1 << ", " << b + 1;
        }
    }
}

} // namespace

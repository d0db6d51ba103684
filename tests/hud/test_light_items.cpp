/*
 * Checks items whose use changes the room: the flashlight, which swaps lit and dark pictures, and
 * the charger, which ends up in the wall socket. A slot click equips the item, and the tests then
 * read the renderers in the room, the HUD panels, the save and the events sent. Charging uses up
 * the item and must outlast the room object, so one test destroys the room and builds it again.
 */
#include "../core/bus_listener.hpp"
#include "core/game_events.hpp"
#include "hud_fixture.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/render/sprite_renderer.hpp"

#include <algorithm>

namespace {

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class LightItemsTest : public HudTest {
public:
    bool rendererOn(const std::string& name) {
        return object(name).getComponent<engine::SpriteRenderer>()->enabled();
    }
    // Takes the room as an argument and looks below it, so a rebuilt room can be checked by itself
    // instead of through the first match in the world.
    bool pluggedIn(engine::SceneObject& room) {
        return room.findChild("Socket/PluggedCharger")
            ->getComponent<engine::SpriteRenderer>()
            ->enabled();
    }
    engine::SceneObject& room() { return Panorama::lastLoadablePanorama()->object(); }
};

TEST_F(LightItemsTest, TheFlashlightSwitchesTheLightPicturesOnAndAnyOtherItemOff) {
    start({"Phone", "Flashlight", "Knife"});
    struct Step {
        const char* item;
        bool lit;
    };
    // The flashlight goes first so that the knife has something to switch off. "Dark" is expected
    // to be the opposite of the other three pictures at each step.
    for (const Step& step : {Step{"Flashlight", true}, Step{"Knife", false}}) {
        SCOPED_TRACE(step.item);
        clickItem(step.item);
        EXPECT_EQ(rendererOn("Light"), step.lit);
        EXPECT_EQ(object("BoardPicture").getComponent<engine::Image>()->enabled(), step.lit);
        EXPECT_EQ(rendererOn("SocketSprite"), step.lit) << "the socket's picture follows the light";
        EXPECT_EQ(rendererOn("Dark"), !step.lit);
    }
}

TEST_F(LightItemsTest, ALightPictureTheContentLeftOutIsNamedAndTheOthersStillSwitch) {
    start({"Phone", "Flashlight"});
    TurnLight& lights = *object("Dark").getComponent<TurnLight>();
    // Cleared before the click, so the switch itself meets the empty reference. It has to report
    // the field by name and still change "Light" and "Dark".
    lights.electrBoard = nullptr;
    clickItem("Flashlight");
    EXPECT_TRUE(rendererOn("Light"));
    EXPECT_FALSE(rendererOn("Dark"));
    EXPECT_TRUE(log.contains("TurnLight on Dark: 'electrBoard' has no image"));
}

TEST_F(LightItemsTest, EquippingTheChargerPlugsItInOnce) {
    start({"Phone", "FlatKey", "Charge"});
    RecordingListener<int> phoneProgress(GameEvent::UPDATE_PHONE);
    // The settings panel is opened first so that its closing below is a real change.
    hud().ShowSettings();
    ASSERT_FALSE(pluggedIn(room()));

    const std::vector<std::string> sounds = clickItem("Charge");
    EXPECT_TRUE(hud().isShowingPhone) << "the phone panel opens";
    EXPECT_TRUE(animatorOpen("Phone"));
    EXPECT_FALSE(animatorOpen("InventoryPopup")) << "and the window closes";
    EXPECT_FALSE(active("Settings"));
    EXPECT_TRUE(pluggedIn(room()));
    EXPECT_FALSE(holds(inventory().GetItemList(), "Charge"));
    EXPECT_FALSE(holds(SaveManager::getInstance().getItemList(), "Charge"));
    EXPECT_EQ(inventory().equippedItem, "FlatKey");
    // Charging and the click each start a clip, so the test looks for both names in the list
    // without fixing their order.
    EXPECT_TRUE(holds(sounds, "storage_4")) << "clip 4 of the storage room's group";
    EXPECT_TRUE(holds(sounds, "inv_6")) << "and the charger's own click sound";
    EXPECT_EQ(phoneProgress.received, std::vector<int>{1});
    EXPECT_TRUE(popup().charged);
    EXPECT_EQ(popup()._curItem, "");
    // The charger was third in pick-up order, at index 2. With two items left, only slots 0 and 1
    // are filled.
    EXPECT_FALSE(slot(2).object().activeSelf()) << "the charger's slot is gone";
    EXPECT_TRUE(ChargeOnWall::chargeEquped());
}

TEST_F(LightItemsTest, ARoomMadeAgainAfterChargingShowsThePluggedCharger) {
    start({"Phone", "Charge"});
    clickItem("Charge");
    // The room whose socket was filled is gone, so the new one can learn of the charging only from
    // state kept outside it. No frame runs after `instantiate`, which means the picture must
    // already be on when that call returns.
    runtime.world().destroy(room());
    runFrames(1);
    engine::SceneObject& again = engine::instantiate(runtime, kRoom);
    EXPECT_TRUE(pluggedIn(again)) << "at once, before the room's first frame";
}

} // namespace

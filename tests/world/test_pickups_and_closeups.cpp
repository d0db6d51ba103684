#include "platform/content/named_resources.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/texture_widget.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/collectible_item.hpp"
#include "world/interactive_objects.hpp"
#include "world/ui_interactive_object.hpp"
#include "world_fixture.hpp"

#include <algorithm>

namespace {

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(WorldTest, PickingUpAnItemStoresItHidesItAndGivesControlBack) {
    startIn("apt_1");
    engine::Ref<engine::SceneObject> knife(runtime.world().findByName("Item_Knife"));
    ASSERT_TRUE(knife);
    tap(*knife->getComponent<InteractiveInventoryItem>());
    EXPECT_TRUE(viewer().isAlive);
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(holds(inventory().GetItemList(), "Knife"));
    EXPECT_TRUE(holds(SaveManager::getInstance().getItemList(), "Knife"));
    EXPECT_TRUE(holds(SaveManager::getInstance().getEqupedItemList(), "Knife"));
}

TEST_F(WorldTest, CollectiblesFollowTheSavedInventoryWhenARoomIsMadeAgain) {
    SaveManager::getInstance().initSave();
    SaveManager::getInstance().addEqupedItemToSave("Charge"); // picked up once and used up
    SaveManager::getInstance().addEqupedItemToSave("Knife");
    SaveManager::getInstance().addItemToSave("Knife");
    startIn("apt_1");
    EXPECT_FALSE(runtime.world().findByName("Item_Knife")) << "held: stays hidden";
    EXPECT_FALSE(runtime.world().findByName("Item_Charge"))
        << "checkEquiped: gone after its first pick-up";

    inventory().RemoveItem("Knife");
    engine::SceneObject& again = engine::instantiate(runtime, "apt_1");
    runFrames(1);
    EXPECT_TRUE(again.findChild("Item_Knife")->activeSelf())
        << "removed from the inventory: shows again";
    EXPECT_FALSE(again.findChild("Item_Charge")->activeSelf());
}

TEST_F(WorldTest, ACloseUpShowsThePlainOrTheChangedPictureByTheEquippedItem) {
    startIn("apt_1");
    // The view and its own HUD panel share the name "Coat"; the view is the one in the room.
    UIInteractiveObject& coat = *runtime.world().findComponent<UIInteractiveObject>();
    engine::Image& shared =
        *runtime.world().findByName("CloseUpImage")->getComponent<engine::Image>();

    tap(coat);
    ASSERT_TRUE(shared.sprite);
    EXPECT_EQ(shared.sprite->name, "coat");
    coat.Hide();
    runFrames(1);
    EXPECT_FALSE(viewer().isAlive) << "control returns two frames after Hide, not one";
    runFrames(1);
    EXPECT_TRUE(viewer().isAlive);

    inventory().AddItem("Knife");
    inventory().EquipItem("Knife");
    engine::TextureWidget& own =
        *runtime.world().findByName("Coat")->getComponent<engine::TextureWidget>();
    ASSERT_TRUE(own.texture) << "equipping the view's item swaps its own panel's texture";
    EXPECT_EQ(own.texture->name, "coat_lit");
    tap(coat);
    EXPECT_EQ(shared.sprite->name, "coat_lit");
    coat.Hide();
    runSeconds(0.5);
    EXPECT_FALSE(own.texture) << "the texture is cleared once the panel has slid away";
}

} // namespace

// The game's rooms list the sheets their close-ups draw (the scene's panels show them, and no
// field of the room names them otherwise), so that a room gets them ready as it gets its own
// pictures ready; each sprite listed is one the sheet has.
TEST(CloseUpSheets, TheGamesRoomsListTheSpritesTheirCloseUpsDraw) {
    engine::ResourceStore game(AFTERHOURS_GAME_CONTENT);
    const std::pair<const char*, const char*> cases[] = {
        {"apt_5", "miror_pc_atlas:Mirror"},
        {"apt_5", "interactive_item_atlas:Flashlight"},
        {"apt_1", "miror_pc_atlas:PC"},
        {"apt_1", "Boards:Boards_1"},
        {"apt_2", "safe/safe_atlas:SafeKey"},
        {"apt_2", "safe/safe_atlas:safe_light_on"}, // the panel changes picture while open
        {"apt_3", "Boards:Boards_0"},
        {"apt_3", "interactive_item_atlas:ElectBoardLit"},
        {"apt_0", "interactive_item_atlas:CoatRack"},
    };
    for (const auto& [room, sprite] : cases) {
        SCOPED_TRACE(std::string(room) + " " + sprite);
        EXPECT_TRUE(holds(engine::resourcesOfTemplate(game, room).closeUps, sprite));
        EXPECT_NO_THROW(game.loadSprite(sprite));
    }
    EXPECT_TRUE(SafeManager::spritesOfCloseUp("NoSuchView").empty());
}

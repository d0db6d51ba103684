/*
 * Checks the static table of dialog lines that a DialogsManager fills on its first frame and that
 * callers read by room name. The table belongs to the class rather than to an object, so it
 * outlives its manager, and a room's first lines stay in force against a later manager. The last
 * test loads the game's real data and checks the lines that its code asks for by number.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../support/engine_fixture.hpp"
#include "core/dialogs_manager.hpp"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class DialogsManagerTest : public testing_support::EngineTest {
protected:
    // The caller passes only the lists; the component's type is added to a copy.
    DialogsManager& buildManager(const nlohmann::json& lists) {
        nlohmann::json component = lists;
        component["type"] = "DialogsManager";
        return *build({{"name", "Managers"}, {"components", {component}}})
                    .getComponent<DialogsManager>();
    }
};

TEST_F(DialogsManagerTest, FillsTheTableOnItsFirstFrameAndAnswersByRoomName) {
    DialogsManager& manager = buildManager(
        {{"dialogs_2", {"zero", "one", "two"}}, {"dialogs_6", {"a", "b"}}, {"dialogs_8", {"end"}}});
    manager.Startup();
    EXPECT_EQ(manager.status(), ManagerStatus::Started);
    EXPECT_TRUE(log.contains("Dialogs manager starting..."));
    EXPECT_TRUE(DialogsManager::levelDialogs().empty()) << "Startup does not touch the table";

    runFrames(1);
    // Only three lists were given, so rooms left out of the JSON get an entry too, with no lines.
    EXPECT_EQ(DialogsManager::levelDialogs().size(), 11u);
    EXPECT_EQ(DialogsManager::GetDialogs("apt_2").list(), (Lines{"zero", "one", "two"}));
    EXPECT_EQ(DialogsManager::GetDialogs("apt_2")[1], "one");
    EXPECT_EQ(DialogsManager::GetDialogs("apt_8").list(), Lines{"end"});
    EXPECT_TRUE(DialogsManager::GetDialogs("apt_0").empty());
    // Names must match exactly: case and a trailing space count, and "apt_6_1" does not fall back
    // to "apt_6". An unknown name gives an empty list instead of a failure.
    for (const char* name : {"apt_6_1", "", "APT_2", "apt_2 "}) {
        EXPECT_TRUE(DialogsManager::GetDialogs(name).empty()) << name;
    }
}

TEST_F(DialogsManagerTest, ALineBeyondTheListFailsNamingRoomAndLine) {
    // Two lines are numbered 0 and 1, so index 2 is the first one out of range.
    buildManager({{"dialogs_6", {"a", "b"}}});
    runFrames(1);
    try {
        (void)DialogsManager::GetDialogs("apt_6")[2];
        ADD_FAILURE() << "no failure raised";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "no dialog line 2 for \"apt_6\" (it has 2)");
    }
    EXPECT_THROW((void)DialogsManager::GetDialogs("apt_6_1")[0], std::out_of_range);
}

TEST_F(DialogsManagerTest, ALaterManagerLeavesTheFirstOnesLinesInUse) {
    buildManager({{"dialogs_0_0", {"first"}}});
    runFrames(1);
    // Cleared so that the single error counted below can only come from the second manager.
    log.clear();

    // The first manager's object goes (a scene load); its lines stay valid in the table.
    runtime.world().destroy(*runtime.world().findByName("Managers"));
    runFrames(1);
    buildManager({{"dialogs_0_0", {"second"}}});
    runFrames(1);

    EXPECT_EQ(DialogsManager::GetDialogs("apt_0_0").list(), Lines{"first"});
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 1);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().text.find("apt_0_0"), std::string::npos)
        << log.lines().back().text;
}

TEST_F(DialogsManagerTest, TheGamesLinesLoadFromTheirDataFileWithTheLinesTheCodeAsksFor) {
    // Switches from test data to the game's own content, where "fieldsFrom" supplies the lists
    // that the other tests write inline.
    runtime.resources().setRoot(AFTERHOURS_GAME_CONTENT);
    build({{"name", "Managers"},
           {"components", {{{"type", "DialogsManager"}, {"fieldsFrom", "story/dialogs"}}}}});
    runFrames(1);
    // The fixed line numbers that the game's code uses, counted from 0.
    const std::vector<std::pair<std::string, std::vector<size_t>>> asked = {
        {"apt_2", {1, 2, 6, 7, 9}}, {"apt_6", {0, 1}}};
    for (const auto& [room, lines] : asked) {
        for (size_t line : lines) {
            // A list that is too short throws here and fails the test, just as a blank line does.
            EXPECT_FALSE(DialogsManager::GetDialogs(room)[line].empty()) << room << " " << line;
        }
    }
    for (const auto& [room, lines] : DialogsManager::levelDialogs()) {
        EXPECT_FALSE(lines.empty()) << room;
    }
}

} // namespace

/*
 * Drives the start-up of the managers frame by frame and checks the log, the room that appears and
 * the handling of missing managers and unusable saves. createManagers puts the managers on one
 * object and adds Managers last, which starts its siblings at once; progress is reported in later
 * frames, and the frame after the last manager has started brings the room. RoomProbe, named in
 * the room templates, records when the room was created and how dark the screen was. Its static
 * fields and the level dialogs outlive a round, so tests that repeat the start-up reset them.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../support/engine_fixture.hpp"
#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "overlay_fixture.hpp"
#include "platform/content/field.hpp"
#include "platform/state_dump.hpp"
#include "player/player_manager.hpp"
#include "save_test_support.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace stand_in {

// Stand-ins for the audio and puzzle managers: the start-up needs only the manager contract.
// They carry the real managers' class names, which is what Managers looks for.
template <const char* Line> class Manager : public engine::Behaviour, public IGameManager {
public:
    // 0: Started inside Startup; n: Started in the tick of its n-th frame.
    int startOnFrame = 0;
    // Counts the calls of Startup, so a test can tell a single start from a repeated one.
    int startups = 0;

    // Logs first and sets the status afterwards, with no other work, so the log shows the order in
    // which Managers calls its siblings.
    void Startup() override {
        engine::Log::info(Line);
        ++startups;
        setStatus(startOnFrame == 0 ? ManagerStatus::Started : ManagerStatus::Initializing);
    }
    void tick() override {
        // Frames count only while Initializing, because the left side of && is checked first. With
        // startOnFrame 3 the first two ticks leave frames_ at 1 and 2, and the third sets Started.
        if (status() == ManagerStatus::Initializing && ++frames_ >= startOnFrame) {
            setStatus(ManagerStatus::Started);
        }
    }

private:
    int frames_ = 0;
};

// A string literal cannot be a template argument. These arrays can, because inline variables at
// namespace scope have linkage.
inline constexpr char kSoundsLine[] = "Sounds manager starting...";
inline constexpr char kSafeLine[] = "Safe manager starting...";

class SoundsManager : public Manager<kSoundsLine> {};
class SafeManager : public Manager<kSafeLine> {};

} // namespace stand_in

namespace {

// Sits on the test rooms and notes what the screen was like when the room was instantiated.
struct RoomProbe : engine::Behaviour {
    // Static, because the room is instantiated from a template and the test never holds the probe
    // itself. Empty means that no probe ran or that there was no overlay, which a plain 0 could
    // not tell from a bright screen.
    static inline std::optional<float> darknessAtCreate;
    // 0 stands for "no room yet", so a test that relies on it has to reset it before the start-up.
    static inline std::uint64_t frameAtCreate = 0;
    void onCreate() override {
        if (DarcScreenEffect::Instance()) {
            darknessAtCreate = DarcScreenEffect::Instance()->darkness();
        }
        frameAtCreate = frameCount();
    }
};
// Ties the type name used in the templates' JSON to RoomProbe; the two strings must stay the same.
const engine::ComponentRegistration<RoomProbe> probeRegistration("ManagersTestRoomProbe");

class ManagersTest : public testing_support::EngineTest {
protected:
    // The members data and content are constructed before this body runs, so both directories
    // exist when the templates are written.
    ManagersTest() {
        const std::string templates = content.file("templates");
        std::filesystem::create_directories(templates);
        for (const char* room : {"apt_0_0", "apt_5"}) {
            // The root is deliberately not named after its file. A room found as apt_5 therefore
            // got its name from the loading and not from the template.
            writeBytes(
                templates + "/" + room + ".json",
                R"({"name": "template root", "components": [{"type": "ManagersTestRoomProbe"}]})");
        }
        runtime.resources().setRoot(content.path());
        // Static values survive from the test before, so they are cleared for each new fixture.
        RoomProbe::darknessAtCreate.reset();
        RoomProbe::frameAtCreate = 0;
        makeOverlay(runtime);
    }

    // The managers' object as the game scene has it; `without` leaves one manager out.
    engine::SceneObject& createManagers(int safeStartsOnFrame = 0, const std::string& without = "",
                                        bool realSounds = false) {
        engine::SceneObject& object = makeObject("Managers");
        if (without != "InventoryManager") {
            object.addComponent<InventoryManager>();
        }
        if (without != "DialogsManager") {
            object.addComponent<DialogsManager>();
        }
        // realSounds takes precedence: with it set, asking to leave out SoundsManager has no
        // effect.
        if (realSounds) {
            object.addComponent<::SoundsManager>();
        } else if (without != "SoundsManager") {
            object.addComponent<stand_in::SoundsManager>();
        }
        if (without != "SafeManager") {
            // Set before Managers is added below, because that call already runs Startup, which
            // reads startOnFrame.
            object.addComponent<stand_in::SafeManager>().startOnFrame = safeStartsOnFrame;
        }
        // Has to come last: adding it starts the managers at once, so they must already be on the
        // object.
        object.addComponent<Managers>();
        return object;
    }

    // The frame (0 for the creation) in which each line of the log was written.
    std::vector<std::pair<int, std::string>> linesByFrame(int frames) {
        std::vector<std::pair<int, std::string>> lines;
        // Index of the first line not yet collected; it carries over between frames, so a line is
        // listed once, under the frame that wrote it.
        size_t seen = 0;
        for (int frame = 0; frame <= frames; ++frame) {
            // Pass 0 runs no frame and collects what the creation logged. A call with 4 thus makes
            // five passes but runs four frames.
            if (frame > 0) {
                runFrames(1);
            }
            for (; seen < log.lines().size(); ++seen) {
                lines.emplace_back(frame, log.lines()[seen].text);
            }
        }
        return lines;
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            if (line.level == engine::LogLevel::Error) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    TempDataDir data;
    TempDir content;
};

using Timeline = std::vector<std::pair<int, std::string>>;

TEST_F(ManagersTest, AFreshInstallStartsInTheFirstRoomTwoFramesAfterCreation) {
    // The start-up takes the new-game path only if no save exists, so the empty data directory is
    // checked before anything is created.
    ASSERT_FALSE(engine::pathExists(SaveManager::savePath()));
    engine::SceneObject& object = createManagers();
    EXPECT_TRUE(object.keptAcrossLoads());
    EXPECT_EQ(readBytes(SaveManager::savePath()), kInitialSaveText);

    const Timeline expected = {
        {0, "Write"},
        {0, "Inventory manager starting..."},
        {0, "Dialogs manager starting..."},
        {0, "Sounds manager starting..."},
        {0, "Safe manager starting..."},
        {1, "Progress: 4/4"},
        {2, "All managers started up"},
    };
    // Four frames are run although the last line is due in frame 2, so a line repeated later would
    // also fail the comparison.
    EXPECT_EQ(linesByFrame(4), expected);

    engine::SceneObject* room = runtime.world().findByName("apt_0_0");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->parent(), nullptr);
    EXPECT_EQ(RoomProbe::frameAtCreate, 2u);
    EXPECT_EQ(RoomProbe::darknessAtCreate, 1.0f) << "the screen is dark when the room appears";

    EXPECT_EQ(Managers::Inventory(), object.getComponent<InventoryManager>());
    EXPECT_EQ(Managers::Dialogs(), object.getComponent<DialogsManager>());
    EXPECT_EQ(Managers::Sounds(), nullptr) << "a stand-in is not a SoundsManager";
    for (auto* manager : object.getComponent<Managers>()->_startSequence) {
        EXPECT_EQ(manager->status(), ManagerStatus::Started);
    }
    EXPECT_EQ(object.getComponent<stand_in::SoundsManager>()->startups, 1);

    const nlohmann::json dump = engine::StateDump::capture(runtime);
    EXPECT_EQ(dump["save"]["aptName"], "apt_0_0");
    EXPECT_EQ(dump["darkness"], 1.0);
}

TEST_F(ManagersTest, TheAccessorsGiveTheManagersOfTheirKind) {
    engine::SceneObject& object = createManagers(0, "", /*realSounds=*/true);
    EXPECT_EQ(Managers::Sounds(), object.getComponent<::SoundsManager>());
    EXPECT_EQ(Managers::Safe(), nullptr) << "a stand-in is not a SafeManager";
    runtime.world().destroy(object);
    runFrames(1);
    EXPECT_EQ(Managers::Inventory(), nullptr);
    EXPECT_EQ(Managers::Sounds(), nullptr);
}

TEST_F(ManagersTest, StartsInTheSavedRoomNamedExactlyAfterIt) {
    SaveManager::getInstance().initSave();
    // The room name must be in the save before createManagers, since the managers start from it
    // during creation.
    SaveManager::getInstance().updateAptName("apt_5");
    PlayerManager& player = makeObject("Player").addComponent<PlayerManager>();
    player.verticalRotationAngle = 30;
    createManagers();
    runFrames(1);
    // The first frame only reports progress, so the angle is untouched; it is levelled in the
    // second, together with the room.
    EXPECT_EQ(player.verticalRotationAngle, 30);
    runFrames(1);
    EXPECT_NE(runtime.world().findByName("apt_5"), nullptr);
    EXPECT_EQ(player.verticalRotationAngle, 0) << "the saved room starts with a level view";
    EXPECT_EQ(runtime.world().findByName("template root"), nullptr);
    EXPECT_EQ(runtime.world().findByName("apt_0_0"), nullptr);
}

TEST_F(ManagersTest, AManagerThatStartsLateDelaysTheRoom) {
    createManagers(/*safeStartsOnFrame=*/3);
    Timeline progress;
    for (const auto& line : linesByFrame(6)) {
        // rfind with position 0 can match only at the start of the text, so this keeps the lines
        // that begin with Progress or All.
        if (line.second.rfind("Progress", 0) == 0 || line.second.rfind("All", 0) == 0) {
            progress.push_back(line);
        }
    }
    const Timeline expected = {
        {1, "Progress: 3/4"}, {3, "Progress: 4/4"}, {4, "All managers started up"}};
    // Frame 2 adds no line because the count is still 3 of 4: progress is logged when it changes,
    // not in each frame.
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(RoomProbe::frameAtCreate, 4u);
}

TEST_F(ManagersTest, AMissingManagerIsOneFailureLineAndTheOthersStillStartTheRoom) {
    for (const char* missing : {"InventoryManager", "SoundsManager"}) {
        SCOPED_TRACE(missing);
        log.clear();
        // The first round's room is not destroyed here, so finding apt_0_0 by name would not prove
        // a new load. A reset frame number does.
        RoomProbe::frameAtCreate = 0;
        DialogsManager::levelDialogs().clear();
        engine::SceneObject& object = createManagers(0, missing);
        runFrames(5);
        if (std::string(missing) != "InventoryManager") {
            EXPECT_EQ(object.getComponent<InventoryManager>()->status(), ManagerStatus::Started);
        }
        EXPECT_EQ(object.getComponent<DialogsManager>()->status(), ManagerStatus::Started);
        EXPECT_EQ(object.getComponent<stand_in::SafeManager>()->startups, 1);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(std::string("no ") + missing + " on Managers"),
                  std::string::npos)
            << errors()[0];
        // The total counts the managers that were found, so one missing manager gives 3/3 and does
        // not hold up the room.
        EXPECT_TRUE(log.contains("Progress: 3/3"));
        EXPECT_TRUE(log.contains("All managers started up"));
        EXPECT_NE(RoomProbe::frameAtCreate, 0u) << "the room is loaded";
        runtime.world().destroy(object);
        runFrames(1);
    }
}

TEST_F(ManagersTest, ASavedRoomTheContentCannotStartIsSetAsideForANewGame) {
    // "../templates/apt_5" would lead to a template that exists, yet it is refused too: the saved
    // value must be a plain room name, not a path.
    for (const char* room : {"apt_99", "", "../templates/apt_5", "/etc/passwd", "templates:x"}) {
        SCOPED_TRACE(room);
        // A new directory for each round, so neither the save nor the copy set aside by the
        // previous name is there.
        TempDataDir freshData;
        // phoneImageIndex is 2 here and 0 in the initial text, so the later comparison also shows
        // that the new game takes nothing over from the refused save.
        writeBytes(SaveManager::savePath(),
                   R"({"aptName":")" + std::string(room) + R"(","phoneImageIndex":2})");
        const std::string before = readBytes(SaveManager::savePath());
        log.clear();
        RoomProbe::frameAtCreate = 0;
        DialogsManager::levelDialogs().clear();
        engine::SceneObject& object = createManagers();
        runFrames(3);
        // The streamed part is evaluated only when the check fails, so errors()[0] is not read
        // from an empty list.
        EXPECT_TRUE(errors().empty()) << errors()[0];
        ASSERT_EQ(log.countAt(engine::LogLevel::Warning), 1);
        EXPECT_NE(log.lines()[0].text.find("aptName"), std::string::npos) << log.lines()[0].text;
        // The refused save is kept byte for byte under the other path before the initial text
        // takes its place.
        EXPECT_EQ(readBytes(SaveManager::corruptSavePath()), before);
        EXPECT_EQ(readBytes(SaveManager::savePath()), kInitialSaveText);
        EXPECT_NE(runtime.world().findByName("apt_0_0"), nullptr);
        EXPECT_NE(RoomProbe::frameAtCreate, 0u);
        runtime.world().destroy(object);
        // The room goes as well as the managers; otherwise the next round would find this round's
        // apt_0_0 and pass without loading one.
        if (engine::SceneObject* started = runtime.world().findByName("apt_0_0")) {
            runtime.world().destroy(*started);
        }
        runFrames(1);
    }
}

} // namespace

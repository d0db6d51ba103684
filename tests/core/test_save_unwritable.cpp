/*
 * Runs the game's usual sequence of save calls in data directories that refuse writes, and checks
 * that play continues from memory. Each case builds its directory inside a scratch folder, points
 * the engine at it, and then goes through start, reads and changes on the shared SaveManager.
 * However many writes fail, one warning goes to the log and one message to the player, and an
 * existing file keeps its bytes. The second test removes the obstacle halfway and checks that
 * changes held in memory then reach the disk.
 */
#include "core/save_manager.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save_test_support.hpp"
#include "temp_data_dir.hpp"
#include "unwritable_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Differs from a fresh save where it counts: the room is apt_5 and not apt_0_0, which shows that
// the file was really read, and finished is true, so clearing it at the start is a real change.
const std::string kSavedInApt5 =
    R"({"aptName":"apt_5","itemsList":[{"itemName":"Phone"}],"equpeditemsList":[],)"
    R"("phoneImageIndex":1,"safeState":0,"tempState":0,"apt2IsLoad":true,"apt3IsLoad":false,)"
    R"("apt7IsLoad":false,"finished":true})";

// A data directory the save cannot be written to. `make` returns the directory to use (and keeps
// whatever it needs alive in `keep`), or nothing when this machine cannot set the case up.
struct Unwritable {
    const char* title;
    std::optional<std::string> savedBefore; // a file already there, which must survive as it is
    std::function<std::optional<std::string>(const TempDir& scratch,
                                             std::unique_ptr<UnwritableFolder>& keep)>
        make;
    // The saved room where the old file can be read, otherwise the initial apt_0_0.
    std::string roomAfterStart; // what the game resumes in
};

// The inner directory takes the name of a file the save needs, so opening that file for writing
// fails, even for root.
std::optional<std::string> plainFolder(const TempDir& scratch, const char* directoryInside) {
    const std::string dir = scratch.file("data");
    fs::create_directories(dir + "/" + directoryInside);
    return dir;
}

// The folder is handed to `keep` because its destructor undoes the mount or the permissions; the
// returned path is useful just as long as `keep` holds it. Without root the Full kind is not
// available, and the result is then empty.
std::optional<std::string>
unwritable(const TempDir& scratch, std::unique_ptr<UnwritableFolder>& keep,
           const std::optional<std::string>& saved,
           UnwritableFolder::Kind kind = UnwritableFolder::Kind::ReadOnly) {
    std::map<std::string, std::string> files;
    if (saved) {
        // UnwritableFolder writes these files before it closes or fills the folder, so the old
        // save gets in whole.
        files["gamesave.save"] = *saved;
    }
    keep = std::make_unique<UnwritableFolder>(scratch.file("data"), files, kind);
    return keep->available() ? std::optional<std::string>(keep->path()) : std::nullopt;
}

TEST(SaveUnwritable, TheGamePlaysOnInMemoryWithOneWarningAndKeepsWhatWasSaved) {
    // Cut off after the colon, so it cannot be parsed. On a read-only folder it cannot be moved
    // aside either, and both troubles together must still give a single warning.
    const std::string garbage = "{\"aptName\":";
    const std::vector<Unwritable> cases = {
        {"a directory where the temporary file goes", std::nullopt,
         [](const TempDir& s, auto&) { return plainFolder(s, "gamesave.save.tmp"); }, "apt_0_0"},
        {"a full disk", std::nullopt,
         [](const TempDir& s, auto& keep) {
             return unwritable(s, keep, std::nullopt, UnwritableFolder::Kind::Full);
         },
         "apt_0_0"},
        {"a full disk under a valid save", kSavedInApt5,
         [](const TempDir& s, auto& keep) {
             return unwritable(s, keep, kSavedInApt5, UnwritableFolder::Kind::Full);
         },
         "apt_5"},
        {"a read-only data folder", std::nullopt,
         [](const TempDir& s, auto& keep) { return unwritable(s, keep, std::nullopt); }, "apt_0_0"},
        {"a valid save on a read-only folder", kSavedInApt5,
         [](const TempDir& s, auto& keep) { return unwritable(s, keep, kSavedInApt5); }, "apt_5"},
        {"a corrupt save on a read-only folder", garbage,
         [garbage](const TempDir& s, auto& keep) { return unwritable(s, keep, garbage); },
         "apt_0_0"},
        {"a data directory that is a regular file", std::nullopt,
         [](const TempDir& s, auto&) {
             writeBytes(s.file("data"), "not a folder");
             return std::optional<std::string>(s.file("data"));
         },
         "apt_0_0"},
    };
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir scratch;
        // Declared after `scratch` so that it is destroyed first, also when the loop continues
        // early: the mount has to go before the folder it sits in.
        std::unique_ptr<UnwritableFolder> keep;
        std::optional<std::string> dir = c.make(scratch, keep);
        if (!dir) {
            std::cout << "skipped (this machine cannot make it): " << c.title << "\n";
            continue;
        }
        engine::setPersistentDataPath(*dir);
        SaveManager& store = SaveManager::getInstance();
        const std::string path = SaveManager::savePath();

        engine::LogCapture log;
        // What a start from the menu does: the menu clears the finished flag, the game scene
        // makes sure there is a save, the managers read it and the first room writes its name.
        if (store.hasSave()) {
            // The saves that begin with finished set to true need this for the isFinished check
            // below, which must see the change although it could not be written.
            store.setFinished(false);
        }
        store.initSave();
        EXPECT_EQ(store.getAptName(), c.roomAfterStart);
        // Two more changes that cannot be written. They must not add to the warning count.
        store.updateAptName("apt_1");
        store.addItemToSave("Knife");

        EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 1);
        ASSERT_FALSE(log.lines().empty());
        const std::string warning = log.lines().front().text;
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_TRUE(store.savingFailed());
        std::optional<std::string> forPlayer = store.takePlayerWarning();
        // Stops here when there is no message, since the next line dereferences it. Taking the
        // message also removes it, so the second call below gets nothing.
        ASSERT_TRUE(forPlayer);
        EXPECT_NE(forPlayer->find("cannot be saved"), std::string::npos) << *forPlayer;
        EXPECT_FALSE(store.takePlayerWarning()) << "the player is told once";

        // The game goes on from memory, and nothing already saved is lost.
        EXPECT_EQ(store.getAptName(), "apt_1");
        EXPECT_EQ(store.getItemList().back(), "Knife");
        EXPECT_FALSE(store.isFinished());
        if (c.savedBefore) {
            // Has to be read before `keep` is reset: as root the file lives in a mounted tmpfs,
            // and its content goes with the mount.
            EXPECT_EQ(readBytes(path), *c.savedBefore);
        }
        keep.reset();
        engine::setPersistentDataPath("");
    }
}

TEST(SaveUnwritable, AChangeReachesTheDiskOnceItTakesWritesAgain) {
    TempDataDir data;
    // Blocks the temporary file's name, so no write can get as far as the save itself.
    fs::create_directory(data.file("gamesave.save.tmp"));
    SaveManager& store = SaveManager::getInstance();
    engine::LogCapture log;
    store.initSave();
    store.updateAptName("apt_3");
    EXPECT_FALSE(engine::pathExists(SaveManager::savePath()));

    // remove() deletes a directory if it is empty, as this one is.
    fs::remove(data.file("gamesave.save.tmp"));
    // Changes the phone index alone, yet the room name from the failed write must arrive with it,
    // because the save is written as a whole.
    store.updatePhoneIndex(2);
    EXPECT_FALSE(store.savingFailed());
    // Drops the copy in memory, so the values below come from the disk.
    store.reload();
    EXPECT_EQ(store.getAptName(), "apt_3");
    EXPECT_EQ(store.getPhoneIndex(), 2);
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 1);
}

} // namespace

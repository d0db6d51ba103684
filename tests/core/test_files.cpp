/*
 * Checks the engine's file functions on real files in a temporary directory: atomic writing,
 * reading with a size limit, and the choice of the per-user data directory. A missing file is a
 * normal answer, while other failures raise a FileError that says what went wrong. The tests
 * prepare and inspect files with plain byte helpers where the engine's own functions are under
 * test.
 */
#include "platform/files.hpp"
#include "save_test_support.hpp"
#include "support/scoped_env.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

using testing_support::ScopedEnv;

// Returns the error's message, or a text that contains none of the parts the tests search for, so
// a call that did not throw fails the check. Other exception types pass through.
template <class Call> std::string fileErrorOf(Call call) {
    try {
        call();
    } catch (const engine::FileError& error) {
        return error.what();
    }
    return "no FileError";
}

TEST(Files, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDataDir dir;
    const std::string path = dir.file("note.txt");
    engine::writeTextFileAtomically(path, "a much longer first content");
    // Shorter than the first text, so leftovers of the old content would show.
    engine::writeTextFileAtomically(path, "short");
    EXPECT_EQ(engine::readTextFile(path), "short");
    EXPECT_FALSE(engine::pathExists(path + ".tmp"));
}

TEST(Files, AFailedWriteNamesThePathAndKeepsTheOldContent) {
    TempDataDir dir;
    const std::string path = dir.file("note.txt");
    engine::writeTextFileAtomically(path, "old");
    fs::create_directory(path + ".tmp"); // nothing can be written where the new content goes
    EXPECT_NE(fileErrorOf([&] { engine::writeTextFileAtomically(path, "new"); }).find(path),
              std::string::npos);
    EXPECT_EQ(readBytes(path), "old");

    // The parent directory does not exist, and writing does not create it.
    const std::string nowhere = dir.file("missing/note.txt");
    EXPECT_NE(fileErrorOf([&] { engine::writeTextFileAtomically(nowhere, "x"); }).find(nowhere),
              std::string::npos);
}

TEST(Files, ReadingTellsAMissingFileFromAnUnreadableOne) {
    TempDataDir dir;
    EXPECT_EQ(engine::readTextFile(dir.file("none")), std::nullopt);
    EXPECT_NE(fileErrorOf([&] { (void)engine::readTextFile(dir.path()); }).find("directory"),
              std::string::npos);
    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "a".
    writeBytes(dir.file("binary"), std::string("a\0b", 3));
    EXPECT_EQ(engine::readTextFile(dir.file("binary")), std::string("a\0b", 3));
    // Larger than one read's worth, every byte in its place; past the limit, a FileError.
    std::string large(300 * 1024, '\0');
    // The pattern i * 7 repeats every 256 bytes, so i / 4096 shifts it by one per block: byte 0 is
    // 0 and byte 4096 is 1. A block read twice or out of order would therefore differ.
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7 + i / 4096);
    }
    writeBytes(dir.file("large"), large);
    EXPECT_EQ(engine::readTextFile(dir.file("large")), large);
    // One byte below the file's size, the smallest excess that must be refused.
    EXPECT_NE(fileErrorOf([&] {
                  (void)engine::readTextFile(dir.file("large"), large.size() - 1);
              }).find("longer than"),
              std::string::npos);
    EXPECT_TRUE(engine::fileExists(dir.file("binary")));
    EXPECT_FALSE(engine::fileExists(dir.path()));
    EXPECT_TRUE(engine::isDirectory(dir.path()));
}

TEST(Files, PersistentDataPathIsCreatedOnDemand) {
    TempDataDir dir;
    // The trailing slash is dropped from the reported path, and both missing levels of the
    // directory are created.
    engine::setPersistentDataPath(dir.file("nested/data/"));
    EXPECT_EQ(engine::persistentDataPath(), dir.file("nested/data"));
    EXPECT_TRUE(engine::isDirectory(dir.file("nested/data")));

    // The defaults, with the environment pointed into the temporary directory.
    engine::setPersistentDataPath("");
    {
        // Set only within this block, so that the next case starts with its own environment.
        ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
        EXPECT_EQ(engine::persistentDataPath(), dir.file("xdg/afterhours"));
    }
    {
        // A relative XDG_DATA_HOME is passed over, and the path is built from HOME instead.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", dir.file("home").c_str());
        EXPECT_EQ(engine::persistentDataPath(), dir.file("home/.local/share/afterhours"));
        EXPECT_TRUE(engine::isDirectory(dir.file("home/.local/share/afterhours")));
    }

    writeBytes(dir.file("plain"), "x");
    // Setting the path does not fail, even though a plain file is in the way; the error comes when
    // the path is asked for.
    engine::setPersistentDataPath(dir.file("plain"));
    EXPECT_NE(fileErrorOf([] { (void)engine::persistentDataPath(); }).find(dir.file("plain")),
              std::string::npos);
}

} // namespace

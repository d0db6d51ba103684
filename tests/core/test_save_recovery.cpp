/*
 * Puts many kinds of unusable things where the save file belongs and checks that the game recovers
 * from them. Every entry in the table of bad saves is combined with three SaveManager calls, so a
 * bad file is met once by an explicit start, once by a plain read and once by a change. Within a
 * combination the order matters: first the data directory, then an older kept file, then the bad
 * save, then the log capture, and last the call under test. Afterwards the save must hold exact
 * expected bytes, the bad one must lie beside it under ".corrupt", and a further read must be
 * quiet.
 */
#include "core/save_manager.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save_test_support.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The value is itself JSON text, so a string needs its own quotes: "9" gives the number 9, while
// "\"3\"" gives the text 3. The ordered type keeps the keys in their first order, which matters
// because the results are also compared byte for byte with what SaveManager writes.
std::string withValue(const std::string& key, const std::string& value) {
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(kInitialSaveText);
    document[key] = nlohmann::ordered_json::parse(value);
    return document.dump();
}

// The initial text with a key's value written as raw text, for values no JSON library would
// produce: a number beyond a double, nesting too deep to walk.
std::string withRawValue(const std::string& key, const std::string& raw) {
    // Works on a copy and inserts just behind the opening brace. A key the initial text already
    // has then occurs twice, with the raw value first, as in {"phoneImageIndex":1e400, followed by
    // the usual fields.
    std::string text = kInitialSaveText;
    return text.insert(1, "\"" + key + "\":" + raw + ",");
}

// Zero times gives an empty text. The long list below is "[", 3000 times "1," and "1]", which
// makes 3001 elements in 6003 characters.
std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// nested(2) is "[[]]", so a depth of 30000 makes 60000 characters of valid JSON. The depth must
// not be negative, because the cast would turn it into a huge length.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Something unusable in the save file's place. `text` is set for plain files, so that the test
// can find the same bytes kept aside.
struct BadSave {
    // Not just a label: the loop compares it with "directory in its place" to choose how the kept
    // copy is checked, so both texts must change together.
    const char* title;
    std::optional<std::string> text;
    // Called when `text` holds nothing, so one of the two must be set. An empty string still
    // counts as text, as the "empty" case needs.
    std::function<void(const std::string& path)> makeOther;
    const char* fault; // part of the warning that says what is wrong
};

// `expectedFile` is the whole save file after `run` has met the bad one. For getAptName it is the
// initial text, so even a read has to leave a fresh save behind.
struct Operation {
    const char* title;
    std::function<void()> run;
    std::string expectedFile;
};

TEST(SaveRecovery, AnUnusableFileIsKeptAsideWithOneWarningAndTheGameGoesOn) {
    // The garbage case passes its length, 3 bytes plus the 7 letters, because a plain C string
    // would end at the leading zero byte. 3000000000 lies above the signed 32-bit limit of
    // 2147483647 but would still fit an unsigned one, so it tells the two readings apart.
    std::vector<BadSave> cases = {
        {"empty", std::string(), nullptr, "the file is empty"},
        {"only spaces", std::string(" \n\t"), nullptr, "only spaces"},
        {"truncated", kInitialSaveText.substr(0, 57), nullptr, "not valid JSON"},
        {"garbage", std::string("\x00\xFF\xFEgarbage", 10), nullptr, "not valid JSON"},
        {"not an object", std::string(R"(["apt_0_0"])"), nullptr, "array where an object"},
        {"text for a number", withValue("safeState", R"("3")"), nullptr, "\"safeState\""},
        {"safe state out of range", withValue("tempState", "9"), nullptr, "\"tempState\""},
        {"fraction for a whole number", withValue("phoneImageIndex", "1.5"), nullptr,
         "\"phoneImageIndex\""},
        {"number beyond 32 bits", withValue("phoneImageIndex", "3000000000"), nullptr,
         "\"phoneImageIndex\""},
        {"null for a text", withValue("aptName", "null"), nullptr, "\"aptName\""},
        {"object for a list", withValue("itemsList", "{}"), nullptr, "\"itemsList\""},
        {"item without a name", withValue("equpeditemsList", R"([{"name":"Knife"}])"), nullptr,
         "\"equpeditemsList[0]\" has no \"itemName\""},
        {"number beyond a double in a known key", withRawValue("phoneImageIndex", "1e400"), nullptr,
         "1e400"},
        {"number beyond a double in an unknown key", withRawValue("version", "-1e400"), nullptr,
         "not valid JSON"},
        {"deep nesting in a known key", withRawValue("aptName", nested(30000)), nullptr,
         "nested deeper"},
        {"deep nesting in an unknown key", withRawValue("extra", nested(30000)), nullptr,
         "nested deeper"},
        {"a long value in a known key", withValue("aptName", "[" + repeated("1,", 3000) + "1]"),
         nullptr, "\"aptName\" should be a string"},
        {"a field larger than any save",
         withValue("aptName", "\"" + std::string(3 << 20, 'x') + "\""), nullptr, "longer than the"},
        {"directory in its place", std::nullopt,
         [](const std::string& path) {
             fs::create_directory(path);
             // Gives the directory some content, so the test can see that it was moved whole and
             // not replaced by an empty one.
             writeBytes(path + "/inside", "x");
         },
         "directory"},
        {"link to nothing", std::nullopt,
         [](const std::string& path) { fs::create_symlink(path + ".gone", path); },
         "link to nothing"},
        {"link to itself", std::nullopt,
         [](const std::string& path) { fs::create_symlink(path, path); }, "cannot open"},
        {"pipe in its place", std::nullopt,
         [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file"},
    };
    if (::geteuid() != 0) { // permissions do not stop root
        cases.push_back({"unreadable", std::nullopt,
                         [](const std::string& path) {
                             // The content is a valid save, so the missing permission is the sole
                             // thing wrong with it. Renaming stays possible, since that depends on
                             // the folder's permissions and not on the file's.
                             writeBytes(path, kInitialSaveText);
                             fs::permissions(path, fs::perms::none);
                         },
                         "cannot open"});
    }
    // The loop picks the kind of older kept file by position in this list, so reordering it
    // changes which call meets which kind.
    const std::vector<Operation> operations = {
        {"initSave", [] { SaveManager::getInstance().initSave(); }, kInitialSaveText},
        {"getAptName", [] { EXPECT_EQ(SaveManager::getInstance().getAptName(), "apt_0_0"); },
         kInitialSaveText},
        {"addItemToSave", [] { SaveManager::getInstance().addItemToSave("Knife"); },
         withValue("itemsList",
                   R"([{"itemName":"Phone"},{"itemName":"FlatKey"},{"itemName":"Knife"}])")},
    };

    for (const BadSave& bad : cases) {
        for (size_t index = 0; index < operations.size(); ++index) {
            const Operation& operation = operations[index];
            SCOPED_TRACE(std::string(bad.title) + " met by " + operation.title);
            TempDataDir data;
            const std::string path = SaveManager::savePath();
            const std::string corrupt = path + ".corrupt";
            // An older kept file, of either kind, gives way to the new one.
            if (index == 1) {
                writeBytes(corrupt, "older");
            } else if (index == 2) {
                // A directory with something in it is the harder case: rename() cannot put
                // anything over it, so it has to be cleared away first.
                fs::create_directory(corrupt);
                writeBytes(corrupt + "/older", "older");
            }
            if (bad.text) {
                writeBytes(path, *bad.text);
            } else {
                bad.makeOther(path);
            }

            // Starts after the setup, so the counts below cover the operation alone.
            engine::LogCapture log;
            operation.run();
            // Must stop the test on failure, because the next line takes the front of the list. It
            // also means the warning has to be the first line logged.
            ASSERT_EQ(log.countAt(engine::LogLevel::Warning), 1);
            const std::string warning = log.lines().front().text;
            // A bad value is quoted cut, never whole.
            EXPECT_LT(warning.size(), 600u) << warning.substr(0, 600);
            EXPECT_NE(warning.find(path), std::string::npos) << warning;
            EXPECT_NE(warning.find(bad.fault), std::string::npos) << warning;
            EXPECT_NE(warning.find(corrupt), std::string::npos) << warning;
            // Just initSave is expected to log this; the other two calls restore the file without
            // it. The title becomes a std::string because comparing two char pointers would
            // compare addresses.
            EXPECT_EQ(log.count("Write"), std::string(operation.title) == "initSave" ? 1 : 0);

            EXPECT_EQ(readBytes(path), operation.expectedFile);
            if (bad.text) {
                EXPECT_EQ(readBytes(corrupt), *bad.text);
            } else if (std::string(bad.title) == "directory in its place") {
                EXPECT_EQ(readBytes(corrupt + "/inside"), "x");
            } else {
                // The remaining kinds are not read back: opening a pipe without a writer would
                // block, and a dangling link has no content. pathExists has to count the link
                // itself for that case to pass.
                EXPECT_TRUE(engine::pathExists(corrupt));
            }

            log.clear();
            // The name is the initial one after all three operations, since addItemToSave changes
            // the item list and not the room.
            EXPECT_EQ(SaveManager::getInstance().getAptName(), "apt_0_0");
            EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0);
        }
    }
}

} // namespace

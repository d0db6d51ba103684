/*
 * Checks the save store against the exact text of its file. Tests either let initSave write the
 * initial text or put a text of their own in place with givenFile, which also makes the store
 * reload. After a change the whole file is compared, so an unwanted edit to another field or to
 * the order of the keys shows up. Once the store has read the file it answers queries from memory,
 * while changes are written out at once.
 */
#include "core/save_manager.hpp"
#include "platform/log.hpp"
#include "save_test_support.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

SaveManager& store() {
    return SaveManager::getInstance();
}

// The initial text with one key's value replaced, e.g. withValue("safeState", "3").
std::string withValue(const std::string& key, const std::string& value) {
    // ordered_json keeps the keys in the order of the text, where plain json would sort them, and
    // dump() without arguments adds no whitespace. Both are needed for a comparison byte by byte.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(kInitialSaveText);
    // The value is itself parsed as JSON, so a string has to bring its own quotes, as in "apt_5"
    // with the quotes included. An existing key keeps its place; an unknown one would be appended
    // at the end.
    document[key] = nlohmann::ordered_json::parse(value);
    return document.dump();
}

class SaveManagerTest : public ::testing::Test {
protected:
    // Built from the directory alone, without asking the store, so that the store's own path can
    // be checked against it.
    std::string savePath() const { return data.file("gamesave.save"); }
    // Written from outside the store, as another program would.
    void givenFile(const std::string& text) const {
        writeBytes(savePath(), text);
        // The store keeps the record in memory, so without the reload it could go on answering
        // from the text before.
        SaveManager::getInstance().reload();
    }
    std::string fileText() const { return readBytes(savePath()); }

    TempDataDir data;
};

TEST_F(SaveManagerTest, InitSaveWritesTheInitialFileOnceAndLogsWrite) {
    // The other checks read the file through the fixture's path, so they mean nothing unless the
    // store uses the same one.
    ASSERT_EQ(SaveManager::savePath(), savePath());
    engine::LogCapture log;
    store().initSave();
    EXPECT_EQ(fileText(), kInitialSaveText);
    EXPECT_EQ(log.count("Write"), 1);

    // Makes the file differ from the initial text, so a second initSave that wrote again would be
    // noticed.
    store().updatePhoneIndex(1);
    const std::string changed = fileText();
    log.clear();
    store().initSave();
    EXPECT_EQ(fileText(), changed);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveManagerTest, OperationsOnAMissingFileFailNamingIt) {
    try {
        store().getAptName();
        ADD_FAILURE() << "no failure raised";
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find(savePath()), std::string::npos);
    }
    // A change needs an existing record as well: it throws and does not create a file as a side
    // effect.
    EXPECT_THROW(store().addItemToSave("Knife"), SaveError);
    EXPECT_FALSE(engine::pathExists(savePath()));
}

// before and after are complete file texts, so a case states what must stay the same as well as
// what changes.
struct ChangeCase {
    const char* title;
    std::string before;
    std::function<void()> change;
    std::string after;
};

TEST_F(SaveManagerTest, EachChangeRewritesOnlyItsField) {
    // Phone stands first and third, so the result tells which one was removed: taking the first
    // leaves Knife, Phone, and taking the last would leave Phone, Knife.
    const std::string phoneTwice =
        R"({"aptName":"apt_0_0","itemsList":[{"itemName":"Phone"},{"itemName":"Knife"},)"
        R"({"itemName":"Phone"}],"equpeditemsList":[{"itemName":"Phone"}],"phoneImageIndex":0,)"
        R"("safeState":0,"tempState":0,"apt2IsLoad":false,"apt3IsLoad":false,)"
        R"("apt7IsLoad":false,"finished":false})";
    // Each field differs from its initial value, so after reset the fields that were kept stand
    // out: tempState stays 2 and finished stays true.
    const std::string finishedGame =
        R"({"aptName":"apt_8","itemsList":[{"itemName":"SafeKey"}],"equpeditemsList":)"
        R"([{"itemName":"Knife"}],"phoneImageIndex":2,"safeState":3,"tempState":2,)"
        R"("apt2IsLoad":true,"apt3IsLoad":true,"apt7IsLoad":true,"finished":true})";

    // The expected text comes from withValue where one key changes and is written out where
    // several do. Removing "phone" leaves the text as it was, because names are matched with their
    // case.
    const std::vector<ChangeCase> cases = {
        {"addItemToSave", kInitialSaveText, [] { store().addItemToSave("Knife"); },
         withValue("itemsList",
                   R"([{"itemName":"Phone"},{"itemName":"FlatKey"},{"itemName":"Knife"}])")},
        {"addItemToSave does not check for duplicates", kInitialSaveText,
         [] { store().addItemToSave("Phone"); },
         withValue("itemsList",
                   R"([{"itemName":"Phone"},{"itemName":"FlatKey"},{"itemName":"Phone"}])")},
        {"addEqupedItemToSave", kInitialSaveText, [] { store().addEqupedItemToSave("Knife"); },
         withValue("equpeditemsList", R"([{"itemName":"Knife"}])")},
        {"removeItem takes the first of two and keeps the history", phoneTwice,
         [] { store().removeItem("Phone"); },
         R"({"aptName":"apt_0_0","itemsList":[{"itemName":"Knife"},{"itemName":"Phone"}],)"
         R"("equpeditemsList":[{"itemName":"Phone"}],"phoneImageIndex":0,"safeState":0,)"
         R"("tempState":0,"apt2IsLoad":false,"apt3IsLoad":false,"apt7IsLoad":false,)"
         R"("finished":false})"},
        {"removeItem of a name not held", kInitialSaveText, [] { store().removeItem("phone"); },
         kInitialSaveText},
        {"updateAptName", kInitialSaveText, [] { store().updateAptName("apt_5"); },
         withValue("aptName", R"("apt_5")")},
        {"updatePhoneIndex", kInitialSaveText, [] { store().updatePhoneIndex(2); },
         withValue("phoneImageIndex", "2")},
        {"updateSafeState", kInitialSaveText, [] { store().updateSafeState(SafeState::OPEN_SAFE); },
         withValue("safeState", "3")},
        {"updateTempSafeState", kInitialSaveText,
         [] { store().updateTempSafeState(SafeState::CLOSE_SAFE_LIGHT); },
         withValue("tempState", "2")},
        {"setLoaded", kInitialSaveText, [] { store().setLoaded(); },
         withValue("apt2IsLoad", "true")},
        {"setLoaded3", kInitialSaveText, [] { store().setLoaded3(); },
         withValue("apt3IsLoad", "true")},
        {"setLoaded7", kInitialSaveText, [] { store().setLoaded7(); },
         withValue("apt7IsLoad", "true")},
        {"setFinished", kInitialSaveText, [] { store().setFinished(true); },
         withValue("finished", "true")},
        {"reset keeps tempState and finished", finishedGame, [] { store().reset(); },
         R"({"aptName":"apt_0_0","itemsList":[{"itemName":"Phone"},{"itemName":"FlatKey"}],)"
         R"("equpeditemsList":[],"phoneImageIndex":0,"safeState":0,"tempState":2,)"
         R"("apt2IsLoad":false,"apt3IsLoad":false,"apt7IsLoad":false,"finished":true})"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Writes the starting text anew for each case, so no case depends on the one before it.
        givenFile(c.before);
        c.change();
        EXPECT_EQ(fileText(), c.after);
    }
}

TEST_F(SaveManagerTest, QueriesReadBackWhatTheFileHolds) {
    // apt3IsLoad is false between two true neighbours, and the two safe states differ, so a query
    // that reads the wrong key gives a visible error. Knife appears twice in the history to show
    // that duplicates survive reading.
    givenFile(R"({"aptName":"apt_5","itemsList":[{"itemName":"Knife"},{"itemName":"Charge"}],)"
              R"("equpeditemsList":[{"itemName":"Knife"},{"itemName":"Charge"},)"
              R"({"itemName":"Knife"}],"phoneImageIndex":2,"safeState":3,"tempState":1,)"
              R"("apt2IsLoad":true,"apt3IsLoad":false,"apt7IsLoad":true,"finished":true})");
    EXPECT_EQ(store().getAptName(), "apt_5");
    EXPECT_EQ(store().getItemList(), (std::vector<std::string>{"Knife", "Charge"}));
    EXPECT_EQ(store().getEqupedItemList(), (std::vector<std::string>{"Knife", "Charge", "Knife"}));
    EXPECT_EQ(store().getPhoneIndex(), 2);
    EXPECT_EQ(store().getSafeState(), SafeState::OPEN_SAFE);
    EXPECT_EQ(store().getTempSafeState(), SafeState::CLOSE_SAFE);
    EXPECT_TRUE(store().isLoaded());
    EXPECT_FALSE(store().isLoaded3());
    EXPECT_TRUE(store().isLoaded7());
    EXPECT_TRUE(store().isFinished());
}

TEST_F(SaveManagerTest, ReadsAnyLayoutOfTheKeys) {
    // Starts from the initial save and changes only the two fields in which the first text differs
    // from it.
    Save expected = SaveManager::initialSave();
    expected.aptName = "apt_3";
    expected.safeState = SafeState::CLOSE_SAFE;
    Save defaults; // missing keys keep the values of a new Save
    defaults.aptName = "apt_3";
    defaults.finished = true;

    // The first text has a byte order mark, spaces, line breaks, another key order and keys the
    // store does not know, and all of that is accepted. The second has two keys only.
    const std::vector<std::pair<std::string, Save>> cases = {
        {"\xEF\xBB\xBF {\n  \"finished\" : false, \"safeState\": 1,\n \"aptName\": \"apt_3\",\n"
         "\t\"itemsList\": [ {\"itemName\": \"Phone\", \"extra\": 1}, {\"itemName\":\"FlatKey\"} ],"
         " \"equpeditemsList\": [], \"phoneImageIndex\": 0, \"tempState\": 0,"
         " \"apt2IsLoad\": false, \"apt3IsLoad\": false, \"apt7IsLoad\": false,"
         " \"version\": 9, \"settings\": {\"volume\": 0.5} }\n",
         expected},
        {R"({"aptName":"apt_3","finished":true})", defaults},
    };
    for (const auto& [text, save] : cases) {
        SCOPED_TRACE(text);
        givenFile(text);
        engine::LogCapture log;
        EXPECT_EQ(store().read(), save);
        // An unusual layout or missing keys do not count as damage, so nothing may be logged as a
        // warning.
        EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0);
    }
}

TEST_F(SaveManagerTest, StoresItemNamesExactlyAsGiven) {
    store().initSave();
    // Covers characters that JSON must escape, letters outside ASCII, surrounding spaces, and a
    // spelling that differs from Knife only in case and spaces, so trimming or folding would show.
    const std::vector<std::string> names = {"Say \"hi\"", R"(back\slash)",     "Schlüssel",
                                            "ключ",       "tab\tand\nnewline", " Knife ",
                                            "knife"};
    for (const std::string& name : names) {
        store().addItemToSave(name);
    }
    std::vector<std::string> expected = {"Phone", "FlatKey"};
    // The names follow the two initial items in the order they were added.
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(store().getItemList(), expected);
    EXPECT_TRUE(nlohmann::json::accept(fileText()));
    // One name contains a line break; it has to be stored as an escape sequence and not as a raw
    // character.
    EXPECT_EQ(fileText().find('\n'), std::string::npos) << "the file must stay on one line";
}

TEST_F(SaveManagerTest, AnItemNameThatIsNotUtf8IsRefusedAndTheFileKept) {
    store().initSave();
    // In UTF-8 the byte C3 opens a two-byte character and must be followed by a byte from 80 to
    // BF. 28 is not one, so the name cannot be stored as JSON text.
    EXPECT_THROW(store().addItemToSave("bad \xC3\x28"), SaveError);
    EXPECT_EQ(fileText(), kInitialSaveText);
}

} // namespace

namespace {

TEST_F(SaveManagerTest, TheFileIsReadOnceAndEveryChangeWrittenThrough) {
    givenFile(withValue("aptName", R"("apt_4")"));
    // This first query brings the record into memory; it has to come before the file is deleted
    // below.
    EXPECT_EQ(store().getAptName(), "apt_4");
    // Queries no longer touch the disk: they answer even with the file gone.
    std::filesystem::remove(savePath());
    EXPECT_EQ(store().getItemList(), (std::vector<std::string>{"Phone", "FlatKey"}));
    EXPECT_FALSE(store().isFinished());
    // A change writes the whole record, read once, back at once.
    store().updatePhoneIndex(1);
    // The file exists again and holds the full record, not just the changed field. withValue
    // replaces a single key, so the room is patched by position: {"aptName":" takes up indices 0
    // to 11, and the 7 characters of apt_0_0 start at 12.
    EXPECT_EQ(fileText(), withValue("phoneImageIndex", "1").replace(12, 7, "apt_4"));
}

} // namespace

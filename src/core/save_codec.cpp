/*
 * Turns a Save into JSON text and back. Writing builds an ordered document so the keys keep the
 * order in which they are assigned. Reading starts from a default Save and overwrites one field
 * per known key, each through a helper that checks type and range before it stores anything.
 * Failures on both sides surface as SaveFormatError, so callers need not know the JSON library's
 * own exceptions.
 */
#include "core/save_codec.hpp"

#include "platform/bounded_json.hpp"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

ordered_json itemsToJson(const std::vector<InventoryItem>& items) {
    ordered_json list = ordered_json::array();
    for (const InventoryItem& item : items) {
        list.push_back(ordered_json{{"itemName", item.itemName}});
    }
    return list;
}

// A save holds ten short fields; nothing in it nests deeper than an item in a list.
constexpr int kMaxSaveDepth = 8;

// Being [[noreturn]], this lets the readers below go straight on to the value after their check.
// The field may be a path such as itemsList[1].itemName, which leads to the exact entry.
[[noreturn]] void wrongValue(const std::string& field, const std::string& expected,
                             const json& value) {
    throw SaveFormatError("\"" + field + "\" should be " + expected + " but is " +
                          engine::excerptOf(value));
}

void readString(const json& value, const std::string& field, std::string& out) {
    if (!value.is_string()) {
        wrongValue(field, "a string", value);
    }
    out = value.get<std::string>();
}

void readBool(const json& value, const std::string& field, bool& out) {
    if (!value.is_boolean()) {
        wrongValue(field, "true or false", value);
    }
    out = value.get<bool>();
}

// Returns an integer within lowest..highest, both included. `highest` must not be negative,
// because it is cast to unsigned for the first comparison.
std::int64_t readWholeNumber(const json& value, const std::string& field, std::int64_t lowest,
                             std::int64_t highest, const std::string& expected) {
    // True for signed and unsigned integers but not for floating-point values, so 3.0 is refused
    // where 3 is accepted.
    if (!value.is_number_integer()) {
        wrongValue(field, expected, value);
    }
    // Has to come before the signed read: 18446744073709551615 would turn into -1 there and pass
    // as a phoneImageIndex.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) {
        wrongValue(field, expected, value);
    }
    std::int64_t number = value.get<std::int64_t>();
    if (number < lowest || number > highest) {
        wrongValue(field, expected, value);
    }
    return number;
}

void readSafeState(const json& value, const std::string& field, SafeState& out) {
    // The range check runs before the cast, so 4 is refused instead of becoming an enum value
    // without a name. A state added after OPEN_SAFE needs a new upper bound and a new message
    // here.
    out = static_cast<SafeState>(readWholeNumber(value, field, static_cast<int>(SafeState::PICTURE),
                                                 static_cast<int>(SafeState::OPEN_SAFE),
                                                 "a safe state from 0 to 3"));
}

// An empty array gives an empty list, while null is refused like any other non-array. Other keys
// inside an entry are ignored, and order and duplicates are kept.
void readItems(const json& value, const std::string& field, std::vector<InventoryItem>& out) {
    if (!value.is_array()) {
        wrongValue(field, "a list of items", value);
    }
    out.clear();
    for (size_t index = 0; index < value.size(); ++index) {
        const json& entry = value[index];
        // Counts from 0, so the second entry of itemsList is reported as itemsList[1].
        const std::string entryField = field + "[" + std::to_string(index) + "]";
        if (!entry.is_object()) {
            wrongValue(entryField, "an object with an \"itemName\"", entry);
        }
        auto name = entry.find("itemName");
        if (name == entry.end()) {
            throw SaveFormatError("\"" + entryField + "\" has no \"itemName\"");
        }
        std::string itemName;
        readString(*name, entryField + ".itemName", itemName);
        out.emplace_back(std::move(itemName));
    }
}

} // namespace

std::string serializeSave(const Save& save) {
    // Starts as null and becomes an object with the first key assigned. The keys must match those
    // compared in parseSave(), or a written field would be skipped on reading.
    ordered_json document;
    document["aptName"] = save.aptName;
    document["itemsList"] = itemsToJson(save.itemsList);
    document["equpeditemsList"] = itemsToJson(save.equpeditemsList);
    document["phoneImageIndex"] = save.phoneImageIndex;
    // The states are stored as plain numbers, so renumbering SafeState would change the meaning of
    // existing files.
    document["safeState"] = static_cast<int>(save.safeState);
    document["tempState"] = static_cast<int>(save.tempState);
    document["apt2IsLoad"] = save.apt2IsLoad;
    document["apt3IsLoad"] = save.apt3IsLoad;
    document["apt7IsLoad"] = save.apt7IsLoad;
    document["finished"] = save.finished;
    try {
        // dump() without arguments is strict about text and throws on a string that is not valid
        // UTF-8.
        return document.dump();
    } catch (const json::exception&) {
        throw SaveFormatError("cannot store the save: an item name is not valid UTF-8 text");
    }
}

Save parseSave(std::string_view text) {
    // Caught before parsing, so a blank file gets a message of its own instead of a syntax error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        throw SaveFormatError(text.empty() ? "the file is empty" : "the file holds only spaces");
    }
    json document;
    try {
        document = engine::parseBoundedJson(text, kMaxSaveDepth);
    } catch (const engine::JsonTextError& error) {
        throw SaveFormatError(error.what());
    }
    // An array or a bare number is valid JSON too, but it has no keys to read.
    if (!document.is_object()) {
        throw SaveFormatError("the file holds a JSON " + std::string(document.type_name()) +
                              " where an object belongs");
    }

    Save save;
    // This json type iterates its keys in sorted order, not file order, so with several bad fields
    // the alphabetically first is reported. The exception discards the partly filled Save.
    for (const auto& [key, value] : document.items()) {
        if (key == "aptName") {
            readString(value, key, save.aptName);
        } else if (key == "itemsList") {
            readItems(value, key, save.itemsList);
        } else if (key == "equpeditemsList") {
            readItems(value, key, save.equpeditemsList);
        } else if (key == "phoneImageIndex") {
            // The limits passed here make the cast lossless: 2147483647 is accepted and 2147483648
            // is refused.
            save.phoneImageIndex = static_cast<std::int32_t>(
                readWholeNumber(value, key, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max(), "a whole number"));
        } else if (key == "safeState") {
            readSafeState(value, key, save.safeState);
        } else if (key == "tempState") {
            readSafeState(value, key, save.tempState);
        } else if (key == "apt2IsLoad") {
            readBool(value, key, save.apt2IsLoad);
        } else if (key == "apt3IsLoad") {
            readBool(value, key, save.apt3IsLoad);
        } else if (key == "apt7IsLoad") {
            readBool(value, key, save.apt7IsLoad);
        } else if (key == "finished") {
            readBool(value, key, save.finished);
        }
        // Keys that Save does not have are ignored (and dropped by the next write).
    }
    return save;
}

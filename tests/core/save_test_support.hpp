/*
 * Gives tests the expected text of a fresh save and raw byte access to files, independent of the
 * engine's own file functions.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The file a new game starts from, byte for byte.
inline const std::string kInitialSaveText =
    R"({"aptName":"apt_0_0","itemsList":[{"itemName":"Phone"},{"itemName":"FlatKey"}],)"
    R"("equpeditemsList":[],"phoneImageIndex":0,"safeState":0,"tempState":0,)"
    R"("apt2IsLoad":false,"apt3IsLoad":false,"apt7IsLoad":false,"finished":false})";

// A file that cannot be opened gives an empty string, just like an empty file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
inline void writeBytes(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

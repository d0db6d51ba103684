#pragma once

#include "platform/files.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh directory that stands in for the per-user data directory while it lives, so that tests
// never touch the real one.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "afterhours-test-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        path_ = pattern;
        engine::setPersistentDataPath(path_);
    }
    ~TempDataDir() {
        engine::setPersistentDataPath("");
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

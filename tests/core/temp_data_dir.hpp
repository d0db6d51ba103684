#pragma once

#include "platform/files.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "afterhours-test-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A fresh directory that stands in for the per-user data directory while it lives, so that tests
// never touch the real one.
class TempDataDir : public TempDir {
public:
    TempDataDir() { engine::setPersistentDataPath(path()); }
    ~TempDataDir() { engine::setPersistentDataPath(""); }
};

#pragma once

#include "save_test_support.hpp"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A folder that refuses changes, holding the given files. Read-only: a read-only file system where
// the test may mount one (as root), else a folder without write permission. Full: a small file
// system filled up, which needs root. available() says whether this machine could make it.
class UnwritableFolder {
public:
    enum class Kind { ReadOnly, Full };

    UnwritableFolder(std::string path, const std::map<std::string, std::string>& files,
                     Kind kind = Kind::ReadOnly)
        : path_(std::move(path)) {
        std::filesystem::create_directories(path_);
        if (::geteuid() == 0) {
            if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") != 0) {
                return;
            }
            mounted_ = true;
        }
        for (const auto& [name, text] : files) {
            writeBytes(path_ + "/" + name, text);
        }
        if (mounted_ && kind == Kind::Full) {
            fill();
            available_ = true;
        } else if (mounted_) {
            available_ =
                ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
        } else if (kind == Kind::ReadOnly) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
            available_ = true;
        }
    }
    ~UnwritableFolder() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        } else {
            std::error_code ignored;
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        }
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool available() const { return available_; }
    const std::string& path() const { return path_; }

private:
    void fill() const {
        std::FILE* filler = std::fopen((path_ + "/filler").c_str(), "wb");
        const std::string block(4096, 'f');
        while (filler != nullptr &&
               std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        if (filler != nullptr) {
            std::fclose(filler);
        }
    }

    std::string path_;
    bool mounted_ = false;
    bool available_ = false;
};

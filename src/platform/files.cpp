/*
 * Wraps POSIX and std::filesystem calls so that a failed read, write or move becomes a FileError
 * with a path and a reason. A write passes through a temporary file, a flush, a rename and a flush
 * of the directory, and only then is the change hook told. The hook and the data directory's
 * override are process-wide and have no lock, so setting them must not overlap with their use on
 * another thread.
 */
#include "platform/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string errnoText(int error) {
    return std::strerror(error);
}

// The error comes in as a value because library calls made while the message is built may
// overwrite errno.
[[noreturn]] void failWithErrno(const std::string& path, const std::string& what, int error) {
    throw FileError(path, what + ": " + errnoText(error));
}

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the result, since close can be where a delayed write error shows.
    int close() {
        int result = ::close(fd_);
        // Without this the destructor would close the same number again, and by then it could
        // belong to another open file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// write may take only part of the data, so the loop goes on from where it stopped: if 4096 of
// 10000 bytes are taken, 5904 are left for the next call.
void writeAll(int fd, const std::string& text, const std::string& path) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            failWithErrno(path, "cannot write", errno);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

std::string parentDirectory(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.json" has an empty parent, and an empty path cannot be opened as a
    // directory.
    return parent.empty() ? std::string(".") : parent.string();
}

// A rename changes the directory, not the file, so the directory needs its own flush for the new
// name to survive a crash.
void syncDirectory(const std::string& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        failWithErrno(dir, "cannot open directory to flush it", errno);
    }
    if (::fsync(fd.get()) != 0) {
        failWithErrno(dir, "cannot flush directory", errno);
    }
}

// An empty HOME counts as unset. The user database comes next, and the current directory is the
// last resort.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

std::string defaultDataPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/afterhours";
    }
    return homeDirectory() + "/.local/share/afterhours";
}

// An empty string means that no override is set.
std::string& dataPathOverride() {
    static std::string dir;
    return dir;
}

std::function<void(const std::string&)>& fileChangeHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void reportChange(const std::string& path) {
    if (fileChangeHook()) {
        fileChangeHook()(path);
    }
}

} // namespace

void setFileChangeHook(std::function<void(const std::string& path)> hook) {
    fileChangeHook() = std::move(hook);
}

// The base class is initialised first, so the message is built from `path` before path_ takes it
// over.
FileError::FileError(std::string path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(reason) {}

std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking so that a pipe in the file's place cannot hang the game; checked below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        // Only a missing entry counts as "no file"; a denied permission, for one, throws. A
        // dangling link ends here too, since open follows links.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        failWithErrno(path, "cannot open for reading", errno);
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks below concern the very file that
    // is read even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        failWithErrno(path, "cannot read", errno);
    }
    if (S_ISDIR(info.st_mode)) {
        throw FileError(path, "it is a directory");
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileError(path, "it is not a regular file");
    }
    const std::string tooLong =
        "it is longer than the " + std::to_string(maxBytes) + " bytes such a file may hold";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        throw FileError(path, tooLong + " (" + std::to_string(info.st_size) + " bytes)");
    }
    // The whole file in one read where it can be: in the browser every read a worker makes is a
    // round trip to the page's thread, which answers between frames.
    std::string text;
    // A file of 100000 bytes asks for 100001: the first read can bring all of it, and the next
    // returns 0 and ends the loop. Small files ask for 65536.
    std::size_t chunk =
        std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        const std::size_t at = text.size();
        text.resize(at + chunk);
        ssize_t got = ::read(fd.get(), text.data() + at, chunk);
        // Cuts the text back to the bytes that arrived. A failed read returns -1 and counts as 0,
        // so a retry after a signal continues at the same place.
        text.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWithErrno(path, "cannot read", errno);
        }
        if (got == 0) {
            return text;
        }
        // The file may grow while it is read.
        if (text.size() > maxBytes) {
            throw FileError(path, tooLong);
        }
        chunk = 64 * 1024;
    }
}

void writeTextFileAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    // O_TRUNC clears what an interrupted earlier write may have left. The temporary file sits
    // beside the target because rename cannot cross file systems.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                             S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH));
    if (!fd.valid()) {
        failWithErrno(path, "cannot create temporary file " + temporary, errno);
    }
    try {
        writeAll(fd.get(), text, path);
        // The data must be on disk before the rename, or a crash could leave the new name pointing
        // at incomplete content.
        if (::fsync(fd.get()) != 0) {
            failWithErrno(path, "cannot flush temporary file " + temporary, errno);
        }
        if (fd.close() != 0) {
            failWithErrno(path, "cannot close temporary file " + temporary, errno);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            failWithErrno(path, "cannot replace with " + temporary, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    syncDirectory(parentDirectory(path));
    reportChange(path);
}

bool fileExists(const std::string& path) {
    // With an error_code the check does not throw for a file system error; a path that cannot be
    // examined reads as false.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool pathExists(const std::string& path) {
    struct stat info {};
    // lstat looks at a link itself, not at its target, so a dangling link still counts.
    return ::lstat(path.c_str(), &info) == 0;
}

void movePathReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    // Removed first because rename cannot replace a directory that has entries. A missing `to` is
    // no error here. If the rename then fails, nothing is left at `to`.
    fs::remove_all(to, error);
    if (error) {
        throw FileError(to, "cannot remove to make room for " + from + ": " + error.message());
    }
    // rename does not copy, so both paths must be on the same file system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        failWithErrno(from, "cannot move to " + to, errno);
    }
    reportChange(to);
}

std::string persistentDataPathWithoutCreating() {
    std::string dir = dataPathOverride().empty() ? defaultDataPath() : dataPathOverride();
    // "/data//" becomes "/data", while the size check keeps the root "/" from becoming empty.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string persistentDataPath() {
    const std::string dir = persistentDataPathWithoutCreating();
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        throw FileError(dir, "cannot create the data directory: " + error.message());
    }
    if (!fs::is_directory(dir, error)) {
        throw FileError(dir, "the data directory path is not a directory");
    }
    return dir;
}

// Only stores the path; persistentDataPath creates and checks the directory when it is next asked
// for.
void setPersistentDataPath(const std::string& dir) {
    dataPathOverride() = dir;
}

} // namespace engine

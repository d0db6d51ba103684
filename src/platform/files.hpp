#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A file operation that could not be carried out. The message names the path and the reason.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, const std::string& reason);
    const std::string& path() const { return path_; }
    // What went wrong, without the path.
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// Reads the whole file as bytes. Returns nothing when no entry exists at the path; throws
// FileError when something exists there but cannot be read (a directory, no permission, an I/O
// error), so that a caller can tell "no file yet" from "a file we cannot use". A file longer than
// `maxBytes` is a FileError too, found before more than that is read.
std::optional<std::string> readTextFile(const std::string& path,
                                        std::size_t maxBytes = std::string().max_size());

// Reads a whole file for a decoder that reports its own kind of error: a missing file throws
// `Error` with "<path>: cannot open the <what>", one that cannot be read "<path>: cannot read the
// <what> (<reason>)". One read of the whole file: in the browser each read a worker makes is a
// round trip to the page's thread.
template <class Error>
std::string readWholeFileOr(const std::string& path, const std::string& what) {
    std::optional<std::string> bytes;
    try {
        bytes = readTextFile(path);
    } catch (const FileError& error) {
        throw Error(path + ": cannot read the " + what + " (" + error.reason() + ")");
    }
    if (!bytes) {
        throw Error(path + ": cannot open the " + what);
    }
    return std::move(*bytes);
}

// Replaces the file's whole content so that a crash at any moment leaves either the old or the new
// content: the text goes to "<path>.tmp" in the same directory, is flushed to disk, renamed over
// the target, and the directory entry is flushed too. Throws FileError naming the path on failure;
// the target is then unchanged. Meant for one writer at a time (the game's main thread).
void writeTextFileAtomically(const std::string& path, const std::string& text);

// Called after every completed writeTextFileAtomically or movePathReplacing with the path that
// changed, so that a host whose file system is only a copy of the real storage (the browser's)
// can flush it at once. Empty by default; an empty function removes it.
void setFileChangeHook(std::function<void(const std::string& path)> hook);

// True when a regular file (or a link to one) exists at the path.
bool fileExists(const std::string& path);
// True when a directory (or a link to one) exists at the path.
bool isDirectory(const std::string& path);
// True when anything at all exists at the path, even a dangling link.
bool pathExists(const std::string& path);

// Moves whatever is at `from` (a file or a whole directory) to `to`, first removing whatever was at
// `to`. Throws FileError naming both paths on failure.
void movePathReplacing(const std::string& from, const std::string& to);

// The per-user directory where the game keeps its persistent data, without a trailing slash. It is
// created on demand, each time it is asked for; FileError if that is impossible. The default is
// $XDG_DATA_HOME/afterhours, else ~/.local/share/afterhours.
std::string persistentDataPath();
// The same path without creating anything, for read-only looks (a state dump).
std::string persistentDataPathWithoutCreating();
// Overrides the directory (a command line option, a backend, a test). An empty path restores the
// default.
void setPersistentDataPath(const std::string& dir);

} // namespace engine

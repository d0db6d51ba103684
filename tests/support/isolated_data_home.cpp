// Every test binary keeps the player's data folder out of reach: before any test runs, the
// per-user data directory's root points at a fresh temporary folder, removed at exit. Tests that
// want a folder of their own still use TempDataDir. The test framework's temporary folder is
// one of its own inside it too, so that the fixed file names tests write there cannot meet
// another test binary's running at the same time.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedDataHome {
    IsolatedDataHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "afterhours-home-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
            ::setenv("XDG_DATA_HOME", path.c_str(), 1);
            const std::filesystem::path scratch = std::filesystem::path(path) / "tmp";
            std::error_code failed;
            if (std::filesystem::create_directory(scratch, failed)) {
                ::setenv("TEST_TMPDIR", scratch.c_str(), 1);
            }
        }
    }
    ~IsolatedDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const IsolatedDataHome isolated;

} // namespace

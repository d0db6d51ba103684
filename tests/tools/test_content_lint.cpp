// The content linter on a small content folder with one fault of each kind it must catch: it
// reports each with its file (and field), and ends with a failure, never a signal.

#include "../core/temp_data_dir.hpp"
#include "../platform/content/media_fixtures.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace media_fixtures;

// Creates the folders of the name first, so a file such as templates/deep.json can be written into
// an empty root.
void put(const TempDir& root, const std::string& name, const ByteList& bytes) {
    fs::create_directories(fs::path(root.file(name)).parent_path());
    writeBytes(root.file(name), std::string(bytes.begin(), bytes.end()));
}
void put(const TempDir& root, const std::string& name, const std::string& text) {
    put(root, name, ByteList(text.begin(), text.end()));
}

TEST(ContentLint, ReportsEachBrokenFileByNameAndNeverCrashes) {
    TempDir root;
    TempDir outside;
    // Each of the 20000 levels opens an object and an array, and the second loop closes both in
    // reverse order. The result is well-formed JSON, so its depth is the only thing to report.
    std::string deep;
    for (int i = 0; i < 20000; ++i) {
        deep += R"({"name": "A", "children": [)";
    }
    for (int i = 0; i < 20000; ++i) {
        deep += "]}";
    }
    const ByteList png = bytesOf(AFTERHOURS_TEST_CONTENT "/ui_icon.png");
    put(root, "templates/name_number.json", R"({"name": 5})");
    put(root, "templates/template_list.json",
        R"({"name": "A", "children": [{"template": ["x"]}]})");
    put(root, "templates/deep.json", deep);
    put(root, "truncated.jpg",
        halved(bytesOf(AFTERHOURS_TEST_CONTENT "/desktop_heading_pitch_jpeg.jpg")));
    put(root, "wide.jpg", jpegClaiming(65535, 65535));
    put(root, "huge.png", pngClaiming(100000, 100000));
    put(root, "cut.ogg", halved(bytesOf(AFTERHOURS_GAME_CONTENT "/Sounds/Voices/apt_3/1.ogg")));
    // The sheet is an intact picture that both atlases below refer to, which leaves their sprite
    // rectangles as the fault.
    put(root, "sheet.png", png);
    put(root, "outside.atlas.json",
        R"({"picture": "sheet", "sprites": [{"name": "s", "x": 0, "y": 0, "w": 9999, "h": 1}]})");
    // 1e12 is a valid JSON number but far above the largest 32-bit int, about 2.1e9, so it must be
    // refused before it is used as a coordinate.
    put(root, "beyond_int.atlas.json",
        R"({"picture": "sheet", "sprites": [{"name": "s", "x": 1e12, "y": 0, "w": 1, "h": 1}]})");
    // The picture itself is intact and the link lies inside the root; only the link's target is
    // outside it.
    put(outside, "secret.png", png);
    fs::create_symlink(outside.file("secret.png"), root.file("linked.png"));

    const std::string output = root.file("lint.txt");
    // The error stream is redirected after the output, so both end up in the report.
    const int status = std::system((std::string(AFTERHOURS_LINT_BINARY) + " --content " +
                                    root.path() + " > " + output + " 2>&1")
                                       .c_str());
    const std::string report = readBytes(output);
    // A linter killed by a signal shows either as no normal exit here or as the shell's exit code
    // of 128 plus the signal number, which the next check refuses.
    ASSERT_TRUE(WIFEXITED(status)) << report;
    EXPECT_EQ(WEXITSTATUS(status), 1) << report;

    // Each pair is a file name and a text expected with it. The closing quote in 'sprites[0]'
    // keeps it from matching 'sprites[0].x'.
    const std::vector<std::vector<std::string>> expected = {
        {"name_number.json", "field 'name'"},
        {"template_list.json", "field 'template'"},
        {"deep.json", "nested deeper"},
        {"truncated.jpg", "truncated"},
        {"wide.jpg", "65535x65535"},
        {"huge.png", "100000x100000"},
        {"cut.ogg", "truncated"},
        {"outside.atlas.json", "'sprites[0]'"},
        {"beyond_int.atlas.json", "'sprites[0].x'"},
        {"linked.png", "outside the content root"},
    };
    for (const auto& parts : expected) {
        SCOPED_TRACE(parts[0]);
        bool found = false;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            // Both parts must stand on the same line, so a message about one file can't vouch for
            // another.
            found = found || (line.find(parts[0]) != std::string::npos &&
                              line.find(parts[1]) != std::string::npos);
        }
        EXPECT_TRUE(found) << report;
    }
}

} // namespace

// The include lines of src/ against the layer table of src/README.md, and the checker itself on
// small trees that break the rules one way each.

#include "core/temp_data_dir.hpp"
#include "layers/layer_rules.hpp"
#include "platform/files.hpp"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A file that cannot be opened gives empty text, which parse() refuses for having no block, so a
// missing README fails the test instead of passing with nothing checked.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Layers, TheSourceTreeKeepsItsLayers) {
    const std::string src = std::string(AFTERHOURS_SOURCE_DIR) + "/src";
    const layers::LayerTable table = layers::LayerTable::parse(readFile(src + "/README.md"));
    const std::vector<std::string> failures = layers::check(src, table);
    std::string report;
    for (const std::string& failure : failures) {
        // check() gives paths relative to src/, so the prefix makes each line of the report a path
        // from the project's root.
        report += "  src/" + failure + "\n";
    }
    EXPECT_THAT(failures, IsEmpty()) << "includes against the layers of src/README.md:\n" << report;
}

// A small tree: the engine, two backends, two game layers and the application.
constexpr char kTable[] = R"(Some prose.
```layers
platform:
platform/backends/one: platform
platform/backends/two: platform
core: platform
world: core
app: world platform/backends/one platform/backends/two
```
)";

// One tree and what check() must say about it. The files may be listed in any order, but the
// expected texts must follow the order of check()'s messages, as they are compared position by
// position.
struct TreeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // path, content
    std::vector<std::string> expected;                      // substrings, one per failure
};

class LayerCheck : public testing::TestWithParam<TreeCase> {};

TEST_P(LayerCheck, FindsWhatGoesAgainstTheTable) {
    TempDir root;
    for (const auto& [path, content] : GetParam().files) {
        // An ofstream does not create missing folders, so they are made first.
        std::filesystem::create_directories(std::filesystem::path(root.file(path)).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before check() reads it.
        std::ofstream(root.file(path)) << content;
    }
    const std::vector<std::string> failures =
        layers::check(root.path(), layers::LayerTable::parse(kTable));
    // This must be an assertion that stops the test: the loop below indexes the expected texts by
    // the number of failures and would run past their end if there were more.
    ASSERT_EQ(failures.size(), GetParam().expected.size()) << testing::PrintToString(failures);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        EXPECT_THAT(failures[i], HasSubstr(GetParam().expected[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayerCheck,
    testing::Values(
        TreeCase{"DownwardsAndBesideIsFine",
                 {{"platform/a.hpp", ""},
                  {"platform/ui/b.hpp", "#include \"platform/a.hpp\"\n#include <vector>\n"},
                  {"core/c.hpp", "#include \"platform/ui/b.hpp\"\n"},
                  {"world/d.cpp", "#include \"d.hpp\"\n#include \"core/c.hpp\"\n"},
                  {"world/d.hpp", ""},
                  {"app/main.cpp", "#include \"world/d.hpp\"\n#include "
                                   "\"platform/backends/one/x.hpp\"\n"},
                  {"platform/backends/one/x.hpp", "#include \"platform/a.hpp\"\n"}},
                 {}},
        TreeCase{"AnIncludeUpwardsNamesFileLineAndInclude",
                 {{"core/c.cpp", "// the bus\n\n#include \"world/d.hpp\"\n"}, {"world/d.hpp", ""}},
                 {"core/c.cpp:3: includes \"world/d.hpp\" of layer 'world', which layer 'core' "
                  "does not sit on"}},
        TreeCase{"TheEngineKnowsNoGame",
                 {{"platform/ui/w.cpp", "#include \"core/c.hpp\"\n"}, {"core/c.hpp", ""}},
                 {"platform/ui/w.cpp:1: includes \"core/c.hpp\""}},
        TreeCase{"ABackendKnowsNoOtherBackendNorTheGame",
                 {{"platform/backends/one/x.cpp",
                   "#include \"platform/backends/two/y.hpp\"\n#include \"world/d.hpp\"\n"},
                  {"platform/backends/two/y.hpp", ""},
                  {"world/d.hpp", ""}},
                 {"x.cpp:1: includes \"platform/backends/two/y.hpp\" of layer "
                  "'platform/backends/two'",
                  "x.cpp:2: includes \"world/d.hpp\""}},
        TreeCase{"AFolderWithoutALayer",
                 {{"tools/t.cpp", ""}, {"tools/u.cpp", ""}},
                 {"its folder 'tools' has no layer"}},
        TreeCase{"ALoopAcrossFoldersOfOneLayer",
                 {{"platform/scene/s.hpp", "#include \"platform/content/c.hpp\"\n"},
                  {"platform/content/c.hpp", "#include \"platform/scene/s.hpp\"\n"}},
                 {"include loop across folders: platform/content/c.hpp, platform/scene/s.hpp"}},
        TreeCase{"ALoopWithinAFolderIsItsOwnAffair",
                 {{"core/a.hpp", "#include \"b.hpp\"\n"}, {"core/b.hpp", "#include \"a.hpp\"\n"}},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first table names platform only as a base, never on a line of its own above core. The second
// text has no block at all, which is a separate fault with the same exception type.
TEST(Layers, TheTableMustNameEachLayerBeforeItIsSatOn) {
    EXPECT_THAT(
        [] { layers::LayerTable::parse("```layers\ncore: platform\n```\n"); },
        testing::ThrowsMessage<std::runtime_error>(HasSubstr("sits on 'platform', which no line")));
    EXPECT_THROW(layers::LayerTable::parse("no table here"), std::runtime_error);
}

// 'platform/backends' is no layer itself, so it falls back to platform even though two longer
// layer names begin with it. 'platformer' shares the letters but not the folder. The expected
// layers under world are in alphabetical order because usable() returns a sorted set, not the
// order in which the layers sit on each other.
TEST(Layers, AFolderBelongsToTheLongestLayerAboveIt) {
    const layers::LayerTable table = layers::LayerTable::parse(kTable);
    EXPECT_EQ(table.layerOf("platform/backends"), "platform");
    EXPECT_EQ(table.layerOf("platform/backends/one/deep"), "platform/backends/one");
    EXPECT_EQ(table.layerOf("platformer"), "");
    EXPECT_THAT(table.usable("world"), ElementsAre("core", "platform", "world"));
}

} // namespace

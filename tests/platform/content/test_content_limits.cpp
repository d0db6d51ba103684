// Content that cannot be built is a ContentError naming the file, object and field, never a
// library error or a crash: wrong types where names belong, nesting too deep, resource names
// the store refuses, links out of the content root, atlas rectangles outside their sheet.

#include "../../core/temp_data_dir.hpp"
#include "../../support/engine_fixture.hpp"
#include "core/save_test_support.hpp"
#include "media_fixtures.hpp"
#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Puts `depth` openings before as many closings. With the object text used below, depth 2 gives an
// object whose children list holds one object with an empty list, so the result is valid JSON at
// any depth from 1 up. Each level nests two containers, the object and its list.
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// Gives each test an empty content root of its own, so the store finds only the files that the
// test wrote.
class ContentLimits : public testing_support::EngineTest {
protected:
    // The base class and the members are constructed before this body runs, so both the runtime
    // and the directory exist by now.
    ContentLimits() { runtime.resources().setRoot(root.path()); }

    void file(const std::string& name, const std::string& text) const {
        // The name may contain folders, as in `templates/deep.json`, which have to exist before
        // the file is written.
        fs::create_directories(fs::path(root.file(name)).parent_path());
        writeBytes(root.file(name), text);
    }

    // The message of the ContentError that building the description raises.
    std::string buildFault(const std::string& text) {
        // Only a ContentError becomes text. An exception of an unrelated type passes through and
        // fails the test, which is how a library error leaking out would show.
        try {
            build(engine::parseBoundedJson(text));
        } catch (const engine::ContentError& error) {
            return error.what();
        }
        // Contains none of the parts the cases look for, so a description that builds without an
        // error fails its case.
        return "no ContentError";
    }

    TempDir root;
    // Holds the targets of links that lead out of `root`.
    TempDir outside;
};

TEST_F(ContentLimits, BadDescriptionsNameTheFileObjectAndField) {
    file("sheet.png", readBytes(AFTERHOURS_TEST_CONTENT "/ui_icon.png"));
    struct Case {
        const char* title;
        std::string text;
        // Pieces that must all occur in the message, in any order.
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"a number for a name", R"({"name": 5})", {"inline.json", "field 'name'", "5"}},
        {"a list for a name",
         R"({"name": "A", "children": [{"name": ["x"]}]})",
         {"inline.json", "object 'A'", "field 'name'"}},
        {"an object for a template",
         R"({"name": "A", "template": {"x": 1}})",
         {"inline.json", "field 'template'", "template name"}},
        {"a refused sprite name",
         R"({"name": "A", "components": [{"type": "Image", "sprite": "../sheet"}]})",
         {"inline.json", "object 'A'", "field 'Image.sprite'", "refused"}},
        {"a refused template name",
         R"({"name": "A", "template": "/etc/passwd"})",
         {"inline.json", "field 'template'", "refused"}},
        {"a very long refused name",
         R"({"name": "A", "template": "/)" + std::string(5000, 'x') + R"("})",
         {"field 'template'", "(5001 bytes)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string fault = buildFault(c.text);
        for (const std::string& part : c.parts) {
            EXPECT_NE(fault.find(part), std::string::npos) << fault;
        }
        // Bounds the message even for the last case, whose name is a slash and 5000 letters: the
        // error gives its size, 5001 bytes, instead of repeating it.
        EXPECT_LT(fault.size(), 400u);
    }
}

TEST_F(ContentLimits, NestingBeyondTheLimitIsRefusedBeforeAnythingWalksIt) {
    // 20000 levels make 40000 nested containers, all properly closed, so depth is the only thing
    // wrong with the text.
    const std::string deepChildren = nested(R"({"name": "A", "children": [)", "]}", 20000);
    EXPECT_THROW(engine::parseBoundedJson(deepChildren), engine::JsonTextError);
    file("templates/deep.json", deepChildren);
    try {
        // The same text read through the store must surface as a ContentError that names the file,
        // not as the parser's own JsonTextError.
        runtime.resources().loadTemplate("deep");
        ADD_FAILURE() << "no ContentError";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("deep.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("nested deeper"), std::string::npos);
    }
    // The real content's depth is well inside the limit.
    EXPECT_NO_THROW(engine::parseBoundedJson(nested(R"({"name": "A", "children": [)", "]}", 20)));
}

TEST_F(ContentLimits, LinksThatLeadOutOfTheContentRootAreRefused) {
    // The targets are a well-formed template and a real picture, so a refusal can only come from
    // where they lie, not from what they hold.
    writeBytes(outside.file("secret.json"), R"({"name": "Secret"})");
    writeBytes(outside.file("secret.png"), readBytes(AFTERHOURS_TEST_CONTENT "/ui_icon.png"));
    // The folder must exist before a link can be made in it.
    fs::create_directories(root.file("templates"));
    fs::create_symlink(outside.file("secret.json"), root.file("templates/away.json"));
    fs::create_symlink(outside.file("secret.png"), root.file("away.png"));
    // Here the folder is the link and the file behind it is an ordinary one. Looking only at the
    // last part of `elsewhere/secret` would miss it, so the whole path has to be resolved.
    fs::create_symlink(outside.path(), root.file("elsewhere"));
    file("inside.png", readBytes(AFTERHOURS_TEST_CONTENT "/ui_icon.png"));
    // The counterpart: a link whose target stays inside the root must still load, so links as such
    // are not refused.
    fs::create_symlink(root.file("inside.png"), root.file("alias.png"));

    EXPECT_THROW(runtime.resources().loadTemplate("away"), engine::ContentError);
    EXPECT_THROW(runtime.resources().loadPicture("away"), engine::ContentError);
    EXPECT_THROW(runtime.resources().loadPicture("elsewhere/secret"), engine::ContentError);
    EXPECT_NE(runtime.resources().loadPicture("alias"), nullptr)
        << "a link inside the root is fine";
}

TEST_F(ContentLimits, AtlasRectanglesLieInsideTheirSheetAndWithinAnInt) {
    file("sheet.png", readBytes(AFTERHOURS_TEST_CONTENT "/ui_icon.png"));
    const engine::PictureRef sheet = runtime.resources().loadPicture("sheet");
    ASSERT_NE(sheet, nullptr);
    // The first case starts at x = 1 and is as wide as the sheet, so it ends exactly one pixel
    // past the right edge.
    const int w = sheet->width;
    struct Case {
        const char* title;
        std::string sprite;
        // Where the message must put the blame: on one member when its value alone is bad, or on
        // the whole rectangle when the values only fail together, as with x = 2147483647 and w =
        // 2, whose sum no longer fits a 32-bit int.
        const char* field;
    };
    const std::vector<Case> cases = {
        {"beyond the right edge",
         R"({"name": "s", "x": 1, "y": 0, "w": )" + std::to_string(w) + R"(, "h": 1})",
         "sprites[0]"},
        {"beyond an int", R"({"name": "s", "x": 3000000000, "y": 0, "w": 1, "h": 1})",
         "sprites[0].x"},
        {"near the int limit", R"({"name": "s", "x": 2147483647, "y": 0, "w": 2, "h": 1})",
         "sprites[0]"},
        {"negative", R"({"name": "s", "x": 0, "y": -1, "w": 1, "h": 1})", "sprites[0].y"},
        {"a fraction", R"({"name": "s", "x": 0, "y": 0, "w": 1.5, "h": 1})", "sprites[0].w"},
        {"empty", R"({"name": "s", "x": 0, "y": 0, "w": 0, "h": 1})", "sprites[0]"},
        {"no name", R"({"x": 0, "y": 0, "w": 1, "h": 1})", "sprites[0].name"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new name for each case keeps its file, and the name expected in its message, apart
        // from those of the cases before.
        const std::string name = "atlas" + std::to_string(index++);
        file(name + ".atlas.json", R"({"picture": "sheet", "sprites": [)" + c.sprite + "]}");
        try {
            runtime.resources().loadAtlas(name);
            ADD_FAILURE() << "no ContentError";
        } catch (const engine::ContentError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(name + ".atlas.json"), std::string::npos) << what;
            // Only the opening quote is part of the search, so `'sprites[0]` also matches a
            // message that goes on to name a member, such as `'sprites[0].x`.
            EXPECT_NE(what.find(std::string("'") + c.field), std::string::npos) << what;
        }
    }
}

TEST_F(ContentLimits, PicturesOfAbsurdSizeAreRefusedWhenLoaded) {
    // The lambda is called on the spot to turn the fixture's bytes into the string that `file`
    // takes.
    file("huge.png", [] {
        // Only the header and its checksum change; the file stays as small as the test picture, so
        // its size on disk gives no hint of the claimed one.
        auto bytes = media_fixtures::pngClaiming(100000, 100000);
        return std::string(bytes.begin(), bytes.end());
    }());
    file("wide.jpg", [] {
        // 65535 is the largest size that the two-byte fields of a JPEG frame header can hold.
        auto bytes = media_fixtures::jpegClaiming(65535, 65535);
        return std::string(bytes.begin(), bytes.end());
    }());
    // Both formats must be refused with the same limit in the message.
    for (const char* name : {"huge", "wide"}) {
        SCOPED_TRACE(name);
        try {
            runtime.resources().loadPicture(name);
            ADD_FAILURE() << "no ContentError";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("beyond the 8192"), std::string::npos)
                << error.what();
        }
    }
}

} // namespace

// Checks the game's content: every template and scene is built and wired as a load would (types,
// fields, references, pictures, sprites, atlases, clips) without running any of it, then the
// game's own rules are applied. Prints one line per fault, naming the file, object and field.

#include "content_rules.hpp"
#include "control_rules.hpp"
#include "file_rules.hpp"
#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "puzzles/puzzle_settings.hpp"
#include "requirement_rules.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

std::vector<lint::ContentFile> readFiles(const std::string& root, const char* folder, bool isScene,
                                         std::vector<lint::Finding>& findings) {
    std::vector<lint::ContentFile> files;
    fs::path dir = fs::path(root) / folder;
    if (!fs::is_directory(dir)) {
        return files;
    }
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        lint::ContentFile file;
        file.path = path.string();
        file.name = fs::relative(path, dir).replace_extension().generic_string();
        file.isScene = isScene;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        try {
            file.data = engine::parseBoundedJson(text.str());
        } catch (const engine::JsonTextError& e) {
            findings.push_back({file.path, std::string("malformed JSON: ") + e.what()});
            continue;
        }
        // The rules below read names and lists as they should be; a file of another shape is
        // reported here and left out of them.
        std::vector<lint::Finding> shape = lint::checkShape(file);
        if (!shape.empty()) {
            findings.insert(findings.end(), shape.begin(), shape.end());
            continue;
        }
        files.push_back(std::move(file));
    }
    return files;
}

void check(engine::Runtime& runtime, const lint::ContentFile& file,
           std::vector<lint::Finding>& findings) {
    try {
        engine::checkContent(runtime, file.data, file.path, file.isScene);
    } catch (const engine::ContentError& e) {
        findings.push_back({"", e.what()});
    }
}

// Runs one pass of rules; a value of a type no rule expected ends that pass with a finding, not
// the linter.
template <class Rules>
void runRules(const char* what, std::vector<lint::Finding>& findings, Rules rules) {
    try {
        for (auto& f : rules()) {
            findings.push_back(std::move(f));
        }
    } catch (const std::exception& e) {
        findings.push_back({"", std::string(what) + " stopped: " + e.what()});
    }
}

// A directory of its own for the check's side effects, removed afterwards.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "content-lint-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch directory");
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Writes what the code asks of the content as JSON, for the tools' own tests; '-' is standard
// output. Nothing of the content is read.
int exportRequirements(const std::string& to) {
    const std::string text = engine::ContentRequirements::global().toJson().dump(1) + "\n";
    if (to == "-") {
        std::cout << text;
        return 0;
    }
    std::ofstream out(to, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "content_lint: cannot write " << to << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string root = "content";
    std::string exportTo;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--export-requirements" && i + 1 < argc) {
            exportTo = argv[++i];
        } else {
            std::cerr << "usage: content_lint [--content DIR] [--export-requirements FILE|-]\n";
            return 2;
        }
    }
    if (!exportTo.empty()) {
        return exportRequirements(exportTo);
    }
    std::vector<lint::Finding> findings;
    auto files = readFiles(root, "templates", false, findings);
    for (auto& scene : readFiles(root, "scenes", true, findings)) {
        files.push_back(std::move(scene));
    }

    engine::Runtime runtime({root, 0});
    for (const auto& file : files) {
        if (file.isScene) {
            check(runtime, file, findings);
        }
    }
    // Rooms may point at the game scene's objects ("/Hud/..."), so they are checked with that
    // scene built. Building runs its start-up steps, which write a save file: into a scratch
    // directory, never the player's.
    TempDir scratch;
    engine::setPersistentDataPath(scratch.path);
    try {
        runtime.scenes().loadNow("Apartment");
    } catch (const std::exception& e) {
        findings.push_back({"", std::string("the game scene does not load: ") + e.what()});
    }
    for (const auto& file : files) {
        if (!file.isScene) {
            check(runtime, file, findings);
        }
    }

    nlohmann::json dialogs = nlohmann::json::object();
    if (auto data = runtime.resources().loadData("story/dialogs")) {
        dialogs = *data;
    } else {
        findings.push_back({root + "/story/dialogs.json", "missing: the game's dialog lines"});
    }
    runRules("the game's rules", findings, [&] { return lint::checkGameRules(files, dialogs); });
    runRules("the content requirements", findings, [&] {
        return lint::checkRequirements(engine::ContentRequirements::global().merged(), files,
                                       dialogs, runtime.resources(), root);
    });
    std::string passcode;
    try {
        passcode = PuzzleAnswers::read(runtime.resources()).passcode;
    } catch (const engine::ContentError& e) {
        findings.push_back({"", e.what()});
    }
    runRules("the puzzle rules", findings, [&] { return lint::checkPuzzleParts(files, passcode); });
    runRules("the controls' reach", findings, [&] { return lint::checkControlsCanBeHit(files); });
    runRules("the media checks", findings,
             [&] { return lint::checkMediaFiles(root, runtime.resources()); });

    for (const auto& f : findings) {
        std::cout << (f.where.empty() ? f.message : f.where + ": " + f.message) << '\n';
    }
    std::cout << "content_lint: " << files.size() << " files checked, " << findings.size()
              << " faults\n";
    return findings.empty() ? 0 : 1;
}

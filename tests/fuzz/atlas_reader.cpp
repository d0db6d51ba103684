// The atlas reader: any JSON is an atlas whose every rectangle lies in its sheet, or a
// ContentError.

#include "platform/content/atlas_reader.hpp"
#include "fuzzed_json.hpp"
#include "platform/content/content_error.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<nlohmann::json> read = fuzzedJson(data, size);
    if (!read) {
        return 0;
    }
    const nlohmann::json& description = *read;
    // The only sheet the lookup below knows. Other names give null, so input can reach both a
    // found and a missing sheet.
    auto sheet = std::make_shared<engine::Picture>(engine::Picture{"sheet", "sheet.png", 512, 256});
    try {
        auto atlas =
            engine::readAtlas(description, "fuzz", "fuzz.atlas.json", [&](const std::string& name) {
                return name == "sheet" ? sheet : nullptr;
            });
        for (const auto& sprite : atlas->sprites) {
            // Edges may touch the sheet's border: x 500 with width 12 ends at 512 and passes,
            // width 13 aborts. Aborting is how the fuzzer learns of a broken rule, while a
            // ContentError is an accepted answer.
            if (sprite->x < 0 || sprite->y < 0 || sprite->width <= 0 || sprite->height <= 0 ||
                sprite->x + sprite->width > sheet->width ||
                sprite->y + sprite->height > sheet->height) {
                std::abort();
            }
        }
    } catch (const engine::ContentError&) {
    }
    return 0;
}

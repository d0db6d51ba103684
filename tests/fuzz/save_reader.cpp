// The save reader: any bytes either read as a save or are refused with SaveFormatError; a save
// that reads is written and read back unchanged.

#include "core/save_codec.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Save save;
    try {
        save = parseSave(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const SaveFormatError&) {
        return 0;
    }
    // The reader takes only valid UTF-8 text, so whatever it read can be written.
    if (!(parseSave(serializeSave(save)) == save)) {
        std::abort();
    }
    return 0;
}

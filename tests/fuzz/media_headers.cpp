// The picture and clip readers: the header readers the content store uses and the linter's
// whole-file checks, on any bytes. A picture whose check passes has a size within the limit.

#include "platform/content/media_check.hpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Bytes bytes{data, size};
    std::optional<engine::PictureSize> picture = engine::pictureSizeOf(bytes);
    const std::string pictureFault = engine::pictureFault(bytes);
    if (pictureFault.empty() &&
        (!picture || !engine::pictureSizeFault(picture->width, picture->height).empty())) {
        std::abort();
    }
    std::optional<engine::SoundInfo> sound = engine::soundInfoOf(bytes);
    const std::string soundFault = engine::soundFault(bytes);
    if (soundFault.empty() && (!sound || !(sound->lengthSeconds > 0))) {
        std::abort();
    }
    return 0;
}

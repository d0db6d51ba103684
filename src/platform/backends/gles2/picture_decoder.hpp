#pragma once

#include "platform/backends/gles2/decode_queue.hpp"
#include "platform/backends/gles2/pixel_image.hpp"

namespace engine::gles2 {

// Picture files decoded on two worker threads: the game scene's atlases decode side by side.
class PictureDecoder : public DecodeQueue<PixelImage> {
public:
    PictureDecoder() : DecodeQueue<PixelImage>(&decodeImageFile, 2) {}
};

} // namespace engine::gles2

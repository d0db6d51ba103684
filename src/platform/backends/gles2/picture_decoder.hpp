#pragma once

#include "platform/backends/gles2/decode_queue.hpp"
#include "platform/backends/gles2/pixel_image.hpp"

namespace engine::gles2 {

// Picture files decoded on the worker thread.
class PictureDecoder : public DecodeQueue<PixelImage> {
public:
    PictureDecoder() : DecodeQueue<PixelImage>(&decodeImageFile) {}
};

} // namespace engine::gles2

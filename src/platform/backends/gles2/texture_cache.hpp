#pragma once

#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/texture.hpp"
#include "platform/content/resources.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine::gles2 {

// The pictures on the GPU, by file. A picture the frame needs is uploaded before the frame draws
// (a JPEG nobody decoded yet is decoded and uploaded band by band; one that is decoding is
// waited for); prefetched pictures decode on the worker
// and are uploaded only while the screen is dark, so a room change shows no hitch. Textures not
// drawn for a while go when the total passes the budget.
class TextureCache {
public:
    TextureCache(const GlApi& gl, std::size_t budgetBytes = 192u << 20);

    // The picture's texture, uploaded now if needed; nullptr when the file cannot be decoded
    // (said once in the log).
    const Texture* acquire(const Picture& picture);
    // Starts decoding a file the game will probably show soon.
    void prefetch(const std::string& path);
    // Uploads the prefetched pictures that finished decoding (call while the screen is dark).
    void uploadPrefetched();
    // Ends a frame: counts it and lets textures unused for a while go when over the budget.
    void endFrame();

    bool resident(const std::string& path) const { return textures_.count(path) > 0; }
    std::size_t residentBytes() const { return residentBytes_; }
    PictureDecoder& decoder() { return decoder_; }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::uint64_t lastUsedFrame = 0;
    };
    const Texture* upload(const std::string& path, PictureDecoder::Result result);
    // Decodes a JPEG and uploads it band by band as the bands come.
    const Texture* uploadInBands(const std::string& path);
    const Texture* keep(const std::string& path, std::unique_ptr<Texture> texture);
    static bool isJpeg(const std::string& path);
    void evictUnused();

    const GlApi& gl_;
    std::size_t budget_;
    PictureDecoder decoder_;
    std::map<std::string, Entry> textures_;
    std::set<std::string> failed_;
    std::size_t residentBytes_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace engine::gles2

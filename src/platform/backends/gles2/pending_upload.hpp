#pragma once

#include "platform/backends/gles2/banded_decode.hpp"
#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/picture_texture.hpp"

#include <memory>
#include <optional>
#include <string>

namespace engine::gles2 {

// A picture on its way to the GPU a part at a time, so no frame pays for a whole 4K upload (a
// large picture goes in strips, see PictureTexture): a JPEG decodes on a thread of its own into
// 16-bit bands (it has no transparency); any other picture is decoded and packed on a picture
// worker (PackedPicture) and goes up a strip at a time. The decoded pixels are let go as soon
// as they are on the GPU.
class PendingUpload {
public:
    enum class Progress { Uploaded, Waiting, Complete, Failed };

    // `scale` 2, 4 or 8 decodes a JPEG at that fraction of its size (a preview). Strips are
    // uploaded into `spares` of their size where there are any, and what was created of a
    // picture dropped on its way goes back there.
    PendingUpload(const GlApi& gl, std::string path, PictureDecoder& decoder, int scale = 1,
                  SpareTextures* spares = nullptr);
    ~PendingUpload();
    PendingUpload(const PendingUpload&) = delete;
    PendingUpload& operator=(const PendingUpload&) = delete;

    // Uploads the next band if it is decoded; says what happened.
    Progress uploadBand();
    // Uploads the rest, waiting for the decode; Complete or Failed.
    Progress finish();

    // The picture's texture once Complete (taken once).
    std::unique_ptr<PictureTexture> takeTexture() { return std::move(texture_); }
    const std::string& error() const { return error_; }
    // Whether a strip still to be created may be of this size: a JPEG not sized yet may be any;
    // another picture not decoded yet is taken as none (a sheet is seldom a panorama's size).
    bool mayCreate(int textureWidth, int textureHeight) const;
    // What the picture holds on the device so far.
    std::size_t bytesOnDevice() const { return texture_ ? texture_->bytesCreated() : 0; }
    const std::string& path() const { return path_; }
    // The fraction of its size the picture comes up at (1 for any picture but a JPEG).
    int scale() const { return scale_; }

private:
    Progress fromJpeg(bool wait);
    Progress fromImage(bool wait);
    Progress fail(std::string error);

    const GlApi& gl_;
    std::string path_;
    PictureDecoder& decoder_;
    int scale_ = 1;
    SpareTextures* spares_ = nullptr;
    std::unique_ptr<BandedDecode> jpeg_;
    std::optional<PackedPicture> image_;
    std::size_t stripsDone_ = 0;
    std::unique_ptr<PictureTexture> texture_;
    int rowsDone_ = 0;
    bool complete_ = false;
    std::string error_;
};

// Whether a file starts like a JPEG (pictures are told apart by content, not by name).
bool isJpegFile(const std::string& path);

} // namespace engine::gles2

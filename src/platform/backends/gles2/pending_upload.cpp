/*
 * Carries a picture from its file to the GPU one step per call, by one of two routes chosen once
 * from the file's first bytes and the presence of a fast JPEG decoder. While jpeg_ is set, decoded
 * bands fill a texture created as soon as the size is known; otherwise decoder_ delivers a packed
 * image whose strips go up in order. Both routes build texture_ and end by setting complete_ or
 * error_, after which further calls only repeat that outcome.
 */
#include "platform/backends/gles2/pending_upload.hpp"

#include <algorithm>
#include <fstream>

namespace engine::gles2 {

namespace {
// Rows a JPEG decodes per band: 1 MB of a 4K panorama at 16 bits a texel.
constexpr int kJpegBandRows = 128;
} // namespace

// A file that cannot be opened or holds fewer than three bytes leaves the stream failed, so the
// answer is false.
bool isJpegFile(const std::string& path) {
    unsigned char start[3] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(start), 3);
    return in && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

PendingUpload::PendingUpload(const GlApi& gl, std::string path, PictureDecoder& decoder, int scale,
                             SpareTextures* spares)
    : gl_(gl), path_(std::move(path)), decoder_(decoder), spares_(spares) {
    // Only this route sets scale_: any other picture, and a JPEG where there is no fast decoder,
    // ignores the argument and reports a scale of 1.
    if (isJpegFile(path_) && hasFastJpegDecoder()) {
        scale_ = scale;
        jpeg_ = std::make_unique<BandedDecode>(path_, kJpegBandRows, JpegOutput{true, scale});
    } else {
        decoder_.request(path_);
    }
}

PendingUpload::~PendingUpload() {
    // A JPEG on its own thread made no request, and image_, complete_ or error_ show that a
    // requested result was already taken.
    if (!jpeg_ && !image_ && !complete_ && error_.empty()) {
        // Dropped before its picture was taken: the finished decode would wait for ever.
        decoder_.forget(path_);
    }
    // After takeTexture() this pointer is null, so a texture handed on keeps its strips.
    if (texture_ && spares_) {
        texture_->giveStripsTo(*spares_);
    }
}

bool PendingUpload::mayCreate(int textureWidth, int textureHeight) const {
    if (texture_) {
        return texture_->awaits(textureWidth, textureHeight);
    }
    return jpeg_ != nullptr;
}

PendingUpload::Progress PendingUpload::fail(std::string error) {
    // With texture_ dropped here, the destructor has no strips to give back and takeTexture()
    // yields null after a failure.
    error_ = std::move(error);
    texture_.reset();
    jpeg_.reset();
    image_.reset();
    return Progress::Failed;
}

PendingUpload::Progress PendingUpload::uploadBand() {
    if (complete_) {
        return Progress::Complete;
    }
    if (!error_.empty()) {
        return Progress::Failed;
    }
    return jpeg_ ? fromJpeg(false) : fromImage(false);
}

PendingUpload::Progress PendingUpload::finish() {
    Progress progress = uploadBand();
    // jpeg_ is reset only together with Complete or Failed, which end the loop, so a JPEG never
    // falls into the image route midway.
    while (progress == Progress::Uploaded || progress == Progress::Waiting) {
        progress = jpeg_ ? fromJpeg(true) : fromImage(true);
    }
    return progress;
}

PendingUpload::Progress PendingUpload::fromJpeg(bool wait) {
    int width = 0, height = 0;
    if (!texture_) {
        bool sized = wait ? jpeg_->waitForSize(width, height) : jpeg_->sizeIfKnown(width, height);
        if (!sized) {
            if (!wait && !jpeg_->finished()) {
                return Progress::Waiting;
            }
            std::string error = jpeg_->error();
            return fail(error.empty() ? path_ + ": decoding stopped" : error);
        }
        texture_ = std::make_unique<PictureTexture>(width, height, true, TexelFormat::Rgb565);
        texture_->reuse(spares_);
    }
    std::optional<BandedDecode::Band> band = wait ? jpeg_->next() : jpeg_->nextIfReady();
    if (!band) {
        if (!jpeg_->finished()) {
            return Progress::Waiting;
        }
        // A decode can end before the last row, so the rows are counted: at a height of 1024,
        // eight bands of 128 complete the picture, while five give 640 and fail.
        if (rowsDone_ != texture_->height()) {
            std::string error = jpeg_->error();
            return fail(error.empty() ? path_ + ": decoding stopped" : error);
        }
        jpeg_.reset();
        complete_ = true;
        return Progress::Complete;
    }
    texture_->update(gl_, band->firstRow, band->rows, band->pixels.data());
    rowsDone_ += band->rows;
    return Progress::Uploaded;
}

PendingUpload::Progress PendingUpload::fromImage(bool wait) {
    if (!image_) {
        std::optional<PictureDecoder::Result> result;
        if (wait) {
            result = decoder_.wait(path_);
        } else {
            result = decoder_.take(path_);
        }
        if (!result) {
            return Progress::Waiting;
        }
        if (!result->value) {
            return fail(result->error);
        }
        image_ = std::move(result->value);
        texture_ = image_->parts.empty()
                       ? std::make_unique<PictureTexture>(image_->width, image_->height,
                                                          image_->opaque, TexelFormat::Rgba8)
                       : std::make_unique<PictureTexture>(image_->width, image_->height,
                                                          image_->opaque, image_->parts);
        texture_->reuse(spares_);
        // stripsDone_ indexes both lists, so their lengths must agree before the first strip goes
        // up.
        if (texture_->strips().size() != image_->strips.size()) {
            return fail(path_ + ": decoded in a layout of strips the texture does not have");
        }
    }
    // Complete comes on the call after the last upload: three strips take three calls that return
    // Uploaded and a fourth that finishes.
    if (stripsDone_ >= image_->strips.size()) {
        image_.reset();
        complete_ = true;
        return Progress::Complete;
    }
    // A strip a step; its packed rows go as soon as they are on the GPU.
    PackedPicture::Strip& strip = image_->strips[stripsDone_];
    texture_->setStrip(gl_, stripsDone_, strip.format, strip.pixels.data());
    strip.pixels = {};
    ++stripsDone_;
    return Progress::Uploaded;
}

} // namespace engine::gles2

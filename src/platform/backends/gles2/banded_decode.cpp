/*
 * Decodes a JPEG on a worker thread and passes its bands to the caller through a short queue. The
 * worker publishes the size first, then pushes bands and blocks while the queue is full; taking a
 * band lets it go on. One mutex guards the shared state and one condition variable signals each
 * change, so every waiter tests its own condition again.
 */
#include "platform/backends/gles2/banded_decode.hpp"

#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/files.hpp"

namespace engine::gles2 {

BandedDecode::BandedDecode(std::string path, int bandRows, JpegOutput output)
    : path_(std::move(path)), bandRows_(bandRows), output_(output), worker_([this] { run(); }) {}

BandedDecode::~BandedDecode() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. It may be asleep on a full queue, and the notify below wakes it for the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

bool BandedDecode::waitForSize(int& width, int& height) {
    std::unique_lock lock(mutex_);
    // Also ends when the decode finishes without a size, which returns false with width and height
    // 0.
    changed_.wait(lock, [&] { return sized_ || finished_; });
    width = width_;
    height = height_;
    return sized_;
}

bool BandedDecode::sizeIfKnown(int& width, int& height) const {
    std::lock_guard lock(mutex_);
    width = width_;
    height = height_;
    return sized_;
}

// The caller holds mutex_ and has checked that bands_ is not empty. The notify wakes a worker
// waiting for room.
std::optional<BandedDecode::Band> BandedDecode::popBand() {
    Band band = std::move(bands_.front());
    bands_.pop_front();
    changed_.notify_all();
    return band;
}

std::optional<BandedDecode::Band> BandedDecode::next() {
    std::unique_lock lock(mutex_);
    // Bands still queued when the decode ends, even by an error, are handed out before the empty
    // answer.
    changed_.wait(lock, [&] { return !bands_.empty() || finished_; });
    if (bands_.empty()) {
        return std::nullopt;
    }
    return popBand();
}

std::optional<BandedDecode::Band> BandedDecode::nextIfReady() {
    std::lock_guard lock(mutex_);
    if (bands_.empty()) {
        return std::nullopt;
    }
    return popBand();
}

std::size_t BandedDecode::waitingBands() const {
    std::lock_guard lock(mutex_);
    return bands_.size();
}

bool BandedDecode::finished() const {
    std::lock_guard lock(mutex_);
    return finished_ && bands_.empty();
}

std::string BandedDecode::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void BandedDecode::run() {
    std::string failure;
    try {
        // In one read: in the browser each read of this worker waits for the page's thread.
        const std::string bytes = readWholeFileOr<ImageError>(path_, "picture");
        JpegBandSink sink{
            [this](int width, int height) {
                std::lock_guard lock(mutex_);
                width_ = width;
                height_ = height;
                sized_ = true;
                changed_.notify_all();
                return !stopping_;
            },
            [this](int firstRow, int rows, const std::uint8_t* pixels) {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || bands_.size() < kMostWaitingBands; });
                if (stopping_) {
                    return false;
                }
                // Relies on width_ from the size callback: 4096 pixels at 2 bytes over 128 rows
                // make 1,048,576 bytes.
                std::size_t bytes =
                    static_cast<std::size_t>(width_) * output_.bytesPerPixel() * rows;
                bands_.push_back({firstRow, rows, {pixels, pixels + bytes}});
                changed_.notify_all();
                return true;
            }};
        decodeJpegBands(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path_,
                        bandRows_, sink, output_);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The error and the end are published under one lock, so whoever sees finished_ also finds the
    // reason.
    std::lock_guard lock(mutex_);
    error_ = failure;
    finished_ = true;
    changed_.notify_all();
}

} // namespace engine::gles2

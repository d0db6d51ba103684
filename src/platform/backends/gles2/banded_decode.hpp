#pragma once

#include "platform/backends/gles2/jpeg_decoder.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::gles2 {

// One JPEG decoded band by band on a thread of its own while the caller uploads the bands that
// are ready: the upload of a 4K panorama overlaps its decoding, and at no time are all of its
// pixels held outside the texture. At most a few bands wait at a time.
class BandedDecode {
public:
    // Decoded bands waiting for their upload at most: a 4K panorama's are 1 MB each, and the
    // uploader takes several a frame while the screen is dark, so two keep it fed.
    static constexpr std::size_t kMostWaitingBands = 2;

    struct Band {
        int firstRow = 0;
        int rows = 0;
        std::vector<std::uint8_t> pixels; // in the output's format, tightly packed
    };

    explicit BandedDecode(std::string path, int bandRows = 128, JpegOutput output = {});
    // Stops the decode if it is still running.
    ~BandedDecode();
    BandedDecode(const BandedDecode&) = delete;
    BandedDecode& operator=(const BandedDecode&) = delete;

    // Waits for the picture's size; false when the file failed before it (see error()).
    bool waitForSize(int& width, int& height);
    // The size without waiting: false while it is not known yet or the file failed.
    bool sizeIfKnown(int& width, int& height) const;
    // Waits for the next band; none once the picture is complete or has failed.
    std::optional<Band> next();
    // The next band if one is ready, without waiting.
    std::optional<Band> nextIfReady();
    // Bands decoded and not taken yet.
    std::size_t waitingBands() const;
    // Every band has been taken, or the decode failed.
    bool finished() const;
    // Why the decode failed; empty while it has not.
    std::string error() const;
    const JpegOutput& output() const { return output_; }

private:
    void run();
    std::optional<Band> popBand();

    std::string path_;
    int bandRows_;
    JpegOutput output_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Band> bands_;
    int width_ = 0, height_ = 0;
    bool sized_ = false;
    bool finished_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread worker_; // last: it starts in the constructor
};

} // namespace engine::gles2

/*
 * Bounds how far the CPU runs ahead of the GPU. Each presented frame leaves a fence in a queue,
 * oldest first, and drawing waits on the front until there is room. Without fences the queue stays
 * empty and each frame is finished right before its swap.
 */
#include "platform/backends/desktop/frames_in_flight.hpp"

#include <algorithm>

namespace engine::desktop {

FramesInFlight::FramesInFlight(FrameFences& fences, int limit)
    : fences_(fences), limit_(std::max(1, limit)) {}

FramesInFlight::~FramesInFlight() {
    drain();
}

void FramesInFlight::beforeDrawing() {
    // With a limit of 2 and fences A and B queued, A is waited for and B stays.
    while (static_cast<int>(queue_.size()) >= limit_) {
        fences_.waitAndRelease(queue_.front());
        queue_.pop_front();
    }
}

void FramesInFlight::beforePresent() {
    if (!fences_.available()) {
        fences_.finish();
    }
}

void FramesInFlight::afterPresent() {
    if (!fences_.available()) {
        return;
    }
    if (FrameFences::Fence fence = fences_.insert()) {
        queue_.push_back(fence);
    } else {
        // The driver gave no fence this time: a finished frame is the safe way on.
        fences_.finish();
    }
}

void FramesInFlight::drain() {
    while (!queue_.empty()) {
        fences_.waitAndRelease(queue_.front());
        queue_.pop_front();
    }
}

} // namespace engine::desktop

#pragma once

#include <deque>

namespace engine::desktop {

// Where the end of a frame's GL commands can be marked and waited for: a GL sync object, or
// nothing (an ES 2.0 driver), in which case finishing each frame is all there is.
class FrameFences {
public:
    using Fence = const void*;

    virtual ~FrameFences() = default;
    // Whether insert() gives fences at all.
    virtual bool available() const = 0;
    // Marks the end of the commands given so far and sends them on their way.
    virtual Fence insert() = 0;
    // Returns once the commands before the fence are done, and lets the fence go.
    virtual void waitAndRelease(Fence fence) = 0;
    // Returns once every command given so far is done.
    virtual void finish() = 0;
};

// Keeps the frames drawn but not yet done by the GPU to a few. A driver left to queue frames
// takes memory and cores without bound; finishing every frame before showing it (the fallback
// when there are no fences) makes the game wait for all of a software rasteriser's threads each
// frame, where with one frame queued the next frame's game logic runs while the last is drawn.
class FramesInFlight {
public:
    static constexpr int kDefaultLimit = 2;

    // `limit` frames at most are queued while the next one is being drawn (at least 1).
    explicit FramesInFlight(FrameFences& fences, int limit = kDefaultLimit);
    // Waits for what is still queued: the GL objects it uses may go next.
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // Call before the frame's first draw: waits until fewer than `limit` frames are queued.
    void beforeDrawing();
    // Call right before the swap: without fences, the frame is finished here.
    void beforePresent();
    // Call right after the swap: the frame joins the queue.
    void afterPresent();
    // Waits until every queued frame is done (a frame whose moment on the screen is measured).
    void drain();

    int queued() const { return static_cast<int>(queue_.size()); }
    bool usesFences() const { return fences_.available(); }

private:
    FrameFences& fences_;
    int limit_;
    std::deque<FrameFences::Fence> queue_;
};

} // namespace engine::desktop

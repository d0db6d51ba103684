/*
 * Samples keyframed channels and registers the records that motions are made of. A motion's length
 * comes from its latest key in either channel, and sampleKeys blends linearly between the two keys
 * around a time.
 */
#include "platform/render/motion.hpp"

#include "platform/content/field.hpp"

#include <algorithm>

namespace engine {

namespace {
const RecordRegistration<MotionKey> keyRecord("MotionKey", [](auto& f) {
    f.add("time", &MotionKey::time).add("value", &MotionKey::value);
});

const RecordRegistration<Motion> motionRecord("Motion", [](auto& f) {
    f.add("name", &Motion::name)
        .add("parameter", &Motion::parameter)
        .add("when", &Motion::when)
        .add("loop", &Motion::loop)
        .add("relative", &Motion::relative)
        .add("position", &Motion::position)
        .add("rotation", &Motion::rotation);
});

float lastKeyTime(const std::vector<MotionKey>& keys) {
    // Starting at zero gives an empty channel no length. Taking the maximum makes the result
    // independent of key order.
    float last = 0;
    for (const MotionKey& key : keys) {
        last = std::max(last, key.time);
    }
    return last;
}
} // namespace

float Motion::duration() const {
    return std::max(lastKeyTime(position), lastKeyTime(rotation));
}

Vec3 sampleKeys(const std::vector<MotionKey>& keys, float time) {
    // Keys are taken in the order written; content lists them by time.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const MotionKey& a = keys[i - 1];
        const MotionKey& b = keys[i];
        if (time < b.time) {
            float span = b.time - a.time;
            // With keys 0 at 0 s and 10 at 2 s, time 0.5 gives t = 0.25 and the value 2.5. Where
            // two keys share a time, sampling at that time passes both and starts from the second,
            // which makes a clean jump.
            float t = span > 0 ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

} // namespace engine

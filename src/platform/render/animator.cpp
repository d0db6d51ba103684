/*
 * Plays keyframed motions on an object's transform, each with its own playback record at the same
 * index as in motions. A parameter change in setBool, or onEnable for motions without a parameter,
 * calls start, which captures the current pose and time. From then on lateTick adds the game time
 * passed and has apply sample the keys and write the pose, until a motion that does not loop
 * reaches its end. When several running motions write the same channel, the one later in the list
 * wins, because they are applied in order.
 */
#include "platform/render/animator.hpp"

#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const ComponentRegistration<Animator> registration("Animator", [](auto& f) {
    f.add("motions", &Animator::motions);
});

// Frame steps add up in floats; a motion that should end on a frame must not miss it.
constexpr double kEndTolerance = 1e-6;

bool byTime(const MotionKey& a, const MotionKey& b) {
    return a.time < b.time;
}

// Keys out of order would make the motion jump; keep them in time order and say so once.
void orderKeys(std::vector<MotionKey>& keys, const std::string& where) {
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        Log::warning(where + ": keys are not in time order; they are played sorted by time");
        std::stable_sort(keys.begin(), keys.end(), byTime);
    }
}
} // namespace

void Animator::setBool(std::string_view parameter, bool value) {
    auto found = parameters_.find(parameter);
    // An unknown parameter counts as false, so a first setBool(name, false) only records the name
    // and starts nothing, not even motions whose when is false.
    bool previous = found != parameters_.end() && found->second;
    if (found == parameters_.end()) {
        parameters_.emplace(std::string(parameter), value);
    } else {
        found->second = value;
    }
    if (previous == value) {
        return;
    }
    for (std::size_t i = 0; i < motions.size(); ++i) {
        if (motions[i].parameter != parameter) {
            continue;
        }
        // Starting also rewinds: a motion still running from an earlier change begins again at
        // zero from the object's present pose.
        if (motions[i].when == value) {
            start(i);
        } else {
            playback(i).running = false;
        }
    }
}

bool Animator::getBool(std::string_view parameter) const {
    auto found = parameters_.find(parameter);
    return found != parameters_.end() && found->second;
}

bool Animator::isPlaying(std::string_view motionName) const {
    for (std::size_t i = 0; i < motions.size() && i < playbacks_.size(); ++i) {
        if (motions[i].name == motionName && playbacks_[i].running) {
            return true;
        }
    }
    return false;
}

bool Animator::isAnimating() const {
    return std::any_of(playbacks_.begin(), playbacks_.end(),
                       [](const Playback& p) { return p.running; });
}

void Animator::onEnable() {
    // The time spent disabled does not count: running motions go on from here.
    const double now = runtime().clock().time;
    for (Playback& p : playbacks_) {
        p.lastTime = now;
    }
    for (std::size_t i = 0; i < motions.size(); ++i) {
        Motion& motion = motions[i];
        std::string where = object().name() + ".Animator motion '" + motion.name + "'";
        orderKeys(motion.position, where + " position");
        orderKeys(motion.rotation, where + " rotation");
        // These motions restart from their first key on each enable, unlike parameter-driven ones,
        // which keep their elapsed time.
        if (motion.parameter.empty()) {
            start(i);
        }
    }
}

void Animator::lateTick() {
    const double now = runtime().clock().time;
    for (std::size_t i = 0; i < motions.size(); ++i) {
        Playback& p = playback(i);
        if (!p.running) {
            continue;
        }
        p.elapsed += now - p.lastTime;
        p.lastTime = now;
        apply(i);
    }
}

void Animator::start(std::size_t index) {
    Playback& p = playback(index);
    const Transform& t = object().transform();
    // The reset clears the elapsed time left by an earlier run. The base pose is taken even for
    // absolute motions, though apply reads it only for relative ones.
    p = Playback{};
    p.running = true;
    p.lastTime = runtime().clock().time;
    p.basePosition = t.localPosition();
    p.baseEuler = t.localEuler().asVec3();
}

void Animator::apply(std::size_t index) {
    const Motion& motion = motions[index];
    Playback& p = playback(index);
    const double duration = motion.duration();
    double at = p.elapsed;
    bool finished = false;
    // Elapsed time keeps growing and is wrapped only for sampling: 2.5 s into a 1 s loop samples
    // at 0.5. A loop of zero length cannot be wrapped, so it takes the other branch, writes its
    // pose once and finishes.
    if (motion.loop && duration > 0) {
        at = std::fmod(p.elapsed, duration);
    } else if (p.elapsed + kEndTolerance >= duration) {
        // Sampling at exactly the duration makes the last pose land on the final keys, even when
        // the frame overshoots them.
        at = duration;
        finished = true;
    }
    Transform& t = object().transform();
    if (!motion.position.empty()) {
        Vec3 value = sampleKeys(motion.position, static_cast<float>(at));
        t.setLocalPosition(motion.relative ? p.basePosition + value : value);
    }
    if (!motion.rotation.empty()) {
        Vec3 value = sampleKeys(motion.rotation, static_cast<float>(at));
        t.setLocalEuler(Euler::fromVec3(motion.relative ? p.baseEuler + value : value));
    }
    // Cleared only after the pose is written, so the frame that ends the motion still shows its
    // last key.
    if (finished) {
        p.running = false;
    }
}

Animator::Playback& Animator::playback(std::size_t index) {
    // Records are added on demand, so motions may be filled after construction. Growing can move
    // the records, so a reference returned earlier must not be kept across a call that grows the
    // list.
    if (playbacks_.size() < motions.size()) {
        playbacks_.resize(motions.size());
    }
    return playbacks_[index];
}

} // namespace engine

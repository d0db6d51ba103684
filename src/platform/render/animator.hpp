#pragma once

#include "platform/math.hpp"
#include "platform/render/motion.hpp"
#include "platform/scene/component.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays content-given motions of its object's transform, driven by boolean parameters:
//   animator.setBool("isOpen", true);   // starts the motions waiting for isOpen to become true
// A parameter change starts the motions whose `parameter` and `when` match the new value and
// ends the ones of the same parameter waiting for the other value (they stay where they are).
// Setting a parameter to the value it has changes nothing. Parameters start false.
//
// Timing, by game time: the animator writes poses in the late ticks, after the game's ticks and
// sequences; a motion started at game time T shows the pose of its time t at the frame whose game
// time is T + t (a start during frame N shows its first key at the end of frame N). A disabled
// animator (or one on an inactive object) holds: its motions neither advance nor write the
// transform, and go on from where they were when it is enabled again; time spent disabled does
// not count. A finished motion that does not loop stops writing
// the transform, so game code may move the object afterwards.
class Animator : public Component {
public:
    std::vector<Motion> motions;

    void setBool(std::string_view parameter, bool value);
    // False for a parameter never set.
    bool getBool(std::string_view parameter) const;

    // Whether the named motion is running (started and not finished or ended).
    bool isPlaying(std::string_view motionName) const;
    // Whether any motion is running.
    bool isAnimating() const;

    void onEnable() override;
    void lateTick() override;

private:
    struct Playback {
        bool running = false;
        double elapsed = 0;  // seconds of the motion played so far
        double lastTime = 0; // game time up to which `elapsed` counts
        Vec3 basePosition{};
        Vec3 baseEuler{};
    };

    void start(std::size_t index);
    void apply(std::size_t index);
    Playback& playback(std::size_t index);

    std::map<std::string, bool, std::less<>> parameters_;
    std::vector<Playback> playbacks_; // one per motion, grown to match `motions`
};

} // namespace engine

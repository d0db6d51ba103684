#pragma once

#include "platform/content/resources.hpp"
#include "platform/scene/component.hpp"

#include <cstdint>
#include <vector>

namespace engine {

template <class T> class Fields;

// A sound player on a scene object: one main clip (played, looped, paused, delayed) and any
// number of overlapping one-shots. It is plain state computed from game time, never wall time,
// so the headless run and every backend agree on what sounds when:
//
// - play() at game time t starts the main clip at position 0; at the frame whose game time is
//   t + d the position is d. A clip that does not loop has ended, and isPlaying() is false, from
//   the first frame whose game time is at or past its start plus its length (and play time lost
//   to pauses). A looping clip never ends; its position wraps; turning the loop off lets the
//   pass that sounds finish. A clip of length 0 ends at once, looping or not.
// - playDelayed(s) starts the clip s seconds later; in the meantime the source counts as playing
//   (isPlaying() true, isDelayed() true, time() 0), so a pool does not hand it out again.
// - pause() holds the main clip and the one-shots where they are (isPlaying() false, isPaused()
//   true) until resume(); a paused delay does not count down. While the global listener is paused
//   (AudioSystem) every source that does not ignore the listener pause holds the same way, but
//   still counts as playing.
// - stop() ends everything the source plays and rewinds. So does disabling the source or
//   deactivating its object; enabling it again plays the clip again when playOnAwake is set.
// - Changing the clip to another one stops the main clip (a device cannot go on with a
//   different sound at the same position); setting the clip it already has changes nothing.
//
// Play requests on a source that is disabled or whose object is inactive are refused with a
// warning that names the object.
class AudioSource : public Component {
public:
    // A one-shot sounding on this source, for backends.
    struct OneShot {
        std::uint64_t id = 0; // unique within the runtime; a new id is a new sound to start
        ClipRef clip;
        float volumeScale = 1;
        double position = 0; // seconds into the clip
    };

    const ClipRef& clip() const { return clip_; }
    void setClip(ClipRef clip);

    // 0..1; values outside are kept at the nearest end.
    float volume() const;
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    // True by default: the clip plays each time the source becomes enabled and active.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // The listener volume does not scale this source.
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void setIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }
    // The listener pause does not hold this source.
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void setIgnoreListenerPause(bool ignore);

    // Plays the main clip from its start (also when it is playing or paused). Without a clip
    // nothing plays.
    void play();
    // Plays the main clip from its start after `seconds` of game time (0 or less: at once).
    void playDelayed(double seconds);
    // Plays `clip` once on top of whatever this source plays, at volume × volumeScale. It does not
    // change the main clip, ignores the loop flag and ends by itself.
    void playOneShot(ClipRef clip, float volumeScale = 1);
    // Holds the main clip and the one-shots; nothing happens when nothing plays.
    void pause();
    // Lets a paused source go on from where it was held.
    void resume();
    void stop();

    // The main clip is playing or waiting for its delay, and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    bool isDelayed() const;
    // Held by pause() or by the listener pause.
    bool isHeld() const;
    // Seconds into the main clip: 0 while stopped or delayed, within [0, length) for a loop.
    double time() const;
    // Counts every start of the main clip (play, playDelayed): a backend that sees it change
    // restarts its voice from the beginning.
    std::uint64_t playGeneration() const { return generation_; }
    // The one-shots still sounding, oldest first.
    std::vector<OneShot> oneShots() const;
    // What the device should play at: volume, times the listener volume unless ignored, 0 when
    // muted.
    float effectiveVolume() const;
    // Stable for the source's life, unique within the runtime; 0 until the source is created.
    std::uint64_t sourceId() const { return sourceId_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The content fields; called by the registration.
    static void describeFields(Fields<AudioSource>& f);

private:
    friend class AudioSystem;

    struct ShotState {
        std::uint64_t id;
        ClipRef clip;
        float volumeScale;
        double startRun;
    };

    double now() const;
    // Running time: game time that passed while this source was not held.
    double runTime() const;
    bool heldNow() const;
    // Brings the running clock and the ended sounds up to the present; every change of state
    // calls it first, so that what was decided by time is fixed before anything changes.
    void settle();
    bool mainEndedAt(double run) const;
    bool shotEndedAt(const ShotState& shot, double run) const;
    bool canPlay(const char* request);
    void registerWithSystem();
    double clipLength() const;

    ClipRef clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerVolume_ = false;
    bool ignoreListenerPause_ = false;

    bool mainActive_ = false; // started (maybe delayed) and not stopped or ended
    bool paused_ = false;     // held by pause()
    double mainStartRun_ = 0; // running time at which the main clip is at position 0
    std::vector<ShotState> shots_;
    std::uint64_t generation_ = 0;

    bool anchored_ = false;
    double anchorTime_ = 0;      // game time of the last settle
    double anchorRun_ = 0;       // running time at that moment
    std::uint64_t sourceId_ = 0; // non-zero once registered with the runtime's AudioSystem
};

} // namespace engine

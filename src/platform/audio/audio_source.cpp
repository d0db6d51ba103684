/*
 * Works out what a source sounds from a running time that follows game time but stands still while
 * the source is held. Starts are stored as running times, so a position is a plain difference and
 * a pause needs no correction of the starts. Methods that change playback call settle() first,
 * which moves the anchor to the present and drops what has ended. The const queries compute from
 * runTime() and change nothing, so mainActive_ can still be true after the clip's end; they check
 * mainEndedAt as well.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const ComponentRegistration<AudioSource> registration("AudioSource", AudioSource::describeFields);

// Game time is a sum of frame steps; a clip that should end exactly on a frame must not miss it
// by a rounding error (the same tolerance as the waits of sequences).
constexpr double kEndTolerance = 1e-9;

// NaN is handled apart, because clamp would let it through and it would spread into every product.
float unitRange(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace

void AudioSource::describeFields(Fields<AudioSource>& f) {
    f.add("clip", &AudioSource::clip_)
        .add("volume", &AudioSource::volume_)
        .add("loop", &AudioSource::loop_)
        .add("mute", &AudioSource::mute_)
        .add("playOnAwake", &AudioSource::playOnAwake_)
        .add("ignoreListenerVolume", &AudioSource::ignoreListenerVolume_)
        .add("ignoreListenerPause", &AudioSource::ignoreListenerPause_);
}

void AudioSource::setClip(ClipRef clip) {
    settle();
    if (clip == clip_) {
        return;
    }
    clip_ = std::move(clip);
    mainActive_ = false;
    // The pause is shared with the one-shots: any that are still held must stay held, and only
    // without them is there nothing left to pause.
    if (shots_.empty()) {
        paused_ = false;
    }
}

float AudioSource::volume() const {
    return unitRange(volume_);
}

void AudioSource::setVolume(float volume) {
    volume_ = unitRange(volume);
}

void AudioSource::setLoop(bool loop) {
    settle();
    if (loop_ && !loop && mainActive_) {
        // Ending a loop lets the pass that sounds now finish, rather than ending at once.
        double length = clipLength();
        double position = anchorRun_ - mainStartRun_;
        if (length > 0 && position > 0) {
            // Moves the start so that only the current pass counts. For a 3 s clip at position 7,
            // fmod gives 1 and the clip ends 2 s later; with the old start, 7 is past 3 and it
            // would end at once. A start still delayed has a negative position and is left alone.
            mainStartRun_ = anchorRun_ - std::fmod(position, length);
        }
    }
    loop_ = loop;
}

void AudioSource::setIgnoreListenerPause(bool ignore) {
    // The time up to now has to be counted under the old flag, since heldNow() reads it.
    settle();
    ignoreListenerPause_ = ignore;
}

void AudioSource::play() {
    playDelayed(0);
}

void AudioSource::playDelayed(double seconds) {
    if (!canPlay("play")) {
        return;
    }
    settle();
    if (!clip_) {
        return;
    }
    mainActive_ = true;
    // The pause covers the whole source, so starting the main clip also lets held one-shots go on.
    paused_ = false;
    // The comparison also turns NaN into no delay.
    mainStartRun_ = anchorRun_ + (seconds > 0 ? seconds : 0);
    ++generation_;
}

void AudioSource::playOneShot(ClipRef clip, float volumeScale) {
    if (!canPlay("play a one-shot on")) {
        return;
    }
    settle();
    if (!clip) {
        return;
    }
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    // On a paused source the shot waits at position 0, because running time does not advance until
    // the source is released.
    shots_.push_back({runtime().audio().nextOneShotId(), std::move(clip), scale, anchorRun_});
}

void AudioSource::pause() {
    // Drops sounds that have just ended, so that a pause after the end does not leave an idle
    // source marked as paused.
    settle();
    if (mainActive_ || !shots_.empty()) {
        paused_ = true;
    }
}

void AudioSource::resume() {
    settle();
    paused_ = false;
}

void AudioSource::stop() {
    settle();
    mainActive_ = false;
    shots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return mainActive_ && !paused_ && !mainEndedAt(runTime());
}

bool AudioSource::isPaused() const {
    return paused_;
}

bool AudioSource::isDelayed() const {
    double run = runTime();
    return mainActive_ && !mainEndedAt(run) && run < mainStartRun_;
}

bool AudioSource::isHeld() const {
    return heldNow() && (mainActive_ || !shots_.empty());
}

double AudioSource::time() const {
    double run = runTime();
    if (!mainActive_ || mainEndedAt(run) || run <= mainStartRun_) {
        return 0;
    }
    double position = run - mainStartRun_;
    double length = clipLength();
    if (loop_ && length > 0) {
        return std::fmod(position, length);
    }
    return std::min(position, length);
}

std::vector<AudioSource::OneShot> AudioSource::oneShots() const {
    std::vector<OneShot> out;
    double run = runTime();
    for (const ShotState& shot : shots_) {
        if (!shotEndedAt(shot, run)) {
            out.push_back({shot.id, shot.clip, shot.volumeScale, run - shot.startRun});
        }
    }
    return out;
}

float AudioSource::effectiveVolume() const {
    if (mute_) {
        return 0;
    }
    float listener = ignoreListenerVolume_ ? 1.0f : runtime().audio().listenerVolume();
    return unitRange(volume() * listener);
}

void AudioSource::onCreate() {
    registerWithSystem();
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    runtime().audio().remove(*this);
    sourceId_ = 0;
}

double AudioSource::now() const {
    return runtime().clock().time;
}

bool AudioSource::heldNow() const {
    return paused_ || (!ignoreListenerPause_ && runtime().audio().listenerPaused());
}

// Example: anchored at game time 10 with running time 4, the source is at 6.5 when game time
// reaches 12.5, or still at 4 if held. Before the first settle it is 0, so earlier game time does
// not count.
double AudioSource::runTime() const {
    if (!anchored_) {
        return 0;
    }
    return heldNow() ? anchorRun_ : anchorRun_ + (now() - anchorTime_);
}

void AudioSource::settle() {
    // Has to be read before the anchor moves; afterwards the elapsed time would come out as zero
    // and be lost.
    double run = runTime();
    anchorTime_ = now();
    anchorRun_ = run;
    anchored_ = true;
    if (mainActive_ && mainEndedAt(run)) {
        mainActive_ = false;
    }
    std::erase_if(shots_, [&](const ShotState& shot) { return shotEndedAt(shot, run); });
    if (!mainActive_ && shots_.empty()) {
        paused_ = false;
    }
}

double AudioSource::clipLength() const {
    return clip_ ? clip_->lengthSeconds : 0;
}

bool AudioSource::mainEndedAt(double run) const {
    // A clip still waiting for its delay has not ended, however short it is.
    if (!mainActive_ || run < mainStartRun_) {
        return false;
    }
    double length = clipLength();
    // A looping clip of length 0 falls through to the test below and ends at once, which also
    // keeps fmod from dividing by zero elsewhere.
    if (loop_ && length > 0) {
        return false;
    }
    // Ten steps of 0.1 add up to slightly less than 1; the tolerance lets a 1 s clip end on that
    // frame and not one later.
    return run - mainStartRun_ + kEndTolerance >= length;
}

// The clip is never null here, since playOneShot turns empty ones away.
bool AudioSource::shotEndedAt(const ShotState& shot, double run) const {
    return run - shot.startRun + kEndTolerance >= shot.clip->lengthSeconds;
}

bool AudioSource::canPlay(const char* request) {
    if (!isActiveAndEnabled()) {
        Log::warning(std::string("Cannot ") + request + " the audio source of '" + object().name() +
                     "': the source is disabled or its object is inactive");
        return false;
    }
    // Covers a play request that comes before onCreate; the sourceId_ check keeps the source from
    // being added twice.
    registerWithSystem();
    return true;
}

void AudioSource::registerWithSystem() {
    if (sourceId_ == 0) {
        sourceId_ = runtime().audio().add(*this);
    }
}

} // namespace engine

/*
 * Mirrors the audio model onto OpenAL sources, once per sync(). Each call turns finished decodes
 * into buffers, asks for short clips ahead of time, drives one voice for each sound in the mix,
 * drops or keeps the voices the model let go, and last evicts idle buffers. A clip that is not
 * decoded yet leaves its voice waiting, and the voice tries again on the next frame. frame_ counts
 * the sync() calls and is the clock by which a buffer's age is measured.
 */
#include "platform/backends/desktop/openal_audio.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/content/file_arrival.hpp"
#include "platform/log.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine::desktop {

namespace {

// The device may run a little ahead or behind the game clock; past this it is put back in step.
constexpr double kDriftSeconds = 0.15;
// Sounds this small (clicks, effects, short lines) are decoded as soon as a source holds one, and
// one heard late for its decode is heard whole rather than joined where the model is.
constexpr std::uintmax_t kShortSoundBytes = 256 * 1024;
// The longest frame the model may take to let a sound go after its end.
constexpr double kLastFrameSeconds = 0.25;
// Short sounds kept decoded on the device beyond what plays now (they come back often: clicks,
// steps, lines); past it, those not heard for ten seconds are let go.
constexpr std::size_t kShortSoundBudget = 16u << 20;
// Counted in sync() calls: 600 of them are ten seconds at 60 frames a second.
constexpr std::uint64_t kRecentFrames = 600;
// A long sound (a room's music, ~10 MB decoded) is let go this soon after nothing plays it: a
// room plays its own, and each one kept would stay resident for the rest of the game.
constexpr std::uint64_t kLongSoundFrames = 60;

bool audioDriverDisabled() {
    // The same switch that silences SDL's own audio (CI, machines without a sound card).
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "disk");
}

// On Linux a machine with no sound card and no sound server (a container, CI) makes the device
// search print a screen of driver errors before it fails; spare the player that.
bool noSoundHardware() {
#ifdef __linux__
    std::error_code error;
    // The overload with an error code does not throw, so a path that cannot be examined simply
    // counts as absent.
    if (std::filesystem::exists("/dev/snd", error) || std::getenv("PULSE_SERVER")) {
        return false;
    }
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = runtimeDir;
        // The sockets that a PulseAudio or PipeWire server keeps in the user's runtime directory.
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (std::filesystem::exists(dir + socket, error)) {
                return false;
            }
        }
    }
    return true;
#else
    // Other systems are not examined in advance: alcOpenDevice() gives the answer there.
    return false;
#endif
}

} // namespace

// Owns the device and its context. The order of the teardown matters: a context must not be
// current when it is destroyed, and a device cannot be closed while it still has one. The null
// checks let open() return early with only part of this filled in.
struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context) {
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(SoundDecoder decode) {
    if (audioDriverDisabled()) {
        Log::warning("Sound is off (SDL_AUDIODRIVER=" +
                     std::string(std::getenv("SDL_AUDIODRIVER")) + "): the game runs silent");
        return nullptr;
    }
    // A chosen OpenAL driver (ALSOFT_DRIVERS, e.g. its null output) is tried whatever the
    // machine has.
    if (!std::getenv("ALSOFT_DRIVERS") && noSoundHardware()) {
        Log::warning("No sound card or sound server on this machine: the game runs silent");
        return nullptr;
    }
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        Log::warning("No sound device could be opened: the game runs silent");
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        Log::warning("The sound device refused a context: the game runs silent");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(device), std::move(decode)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<Device> device, SoundDecoder decode)
    : device_(std::move(device)), decoder_(std::move(decode)) {}

// Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to a
// source. All of this needs the context, which lives until device_ is destroyed after this body.
OpenAlAudio::~OpenAlAudio() {
    for (auto& [id, voice] : mainVoices_) {
        release(voice);
    }
    for (auto& [id, voice] : shotVoices_) {
        release(voice);
    }
    for (Voice& voice : lateVoices_) {
        release(voice);
    }
    for (auto& [path, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer.id);
    }
}

// A hit marks the clip as used in this frame, which puts off its eviction. A miss returns at once
// and the caller asks again on a later frame. A path for which fileArrived() is false is not
// marked as failed, so it still gets its chance.
const OpenAlAudio::Buffer* OpenAlAudio::buffer(const std::string& path) {
    if (auto found = buffers_.find(path); found != buffers_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    if (failed_.count(path) || !fileArrived(path)) {
        return nullptr;
    }
    // Wanted now: ahead of the decodes asked for in advance.
    decoder_.request(path, true);
    requested_.insert(path);
    return nullptr;
}

void OpenAlAudio::collectDecoded() {
    // Takes all the results that are ready, so a sound whose decode ended since the last frame can
    // start in this one.
    while (auto done = decoder_.takeAny()) {
        // From here on the path is in buffers_ or in failed_, and either one keeps decodeAhead()
        // from asking for it again.
        requested_.erase(done->first);
        makeBuffer(done->first, done->second);
    }
}

// A failure is logged once: the path lands in failed_, which is not cleared, so buffer() gives
// nullptr for it from then on without a new request.
void OpenAlAudio::makeBuffer(const std::string& path,
                             const gles2::DecodeQueue<DecodedSound>::Result& done) {
    if (!done.value) {
        failed_.insert(path);
        Log::warning("Sound not played: " + done.error);
        return;
    }
    const DecodedSound& sound = *done.value;
    if (sound.channels != 1 && sound.channels != 2) {
        failed_.insert(path);
        Log::warning("Sound not played: " + path + " has " + std::to_string(sound.channels) +
                     " channels (1 or 2 play)");
        return;
    }
    Buffer made;
    alGenBuffers(1, &made.id);
    // One second of stereo at 44100 Hz is 88200 samples, or 176400 bytes. alBufferData copies
    // them, so the decoded sound need not outlive this call.
    made.bytes = sound.samples.size() * sizeof(std::int16_t);
    alBufferData(made.id, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 sound.samples.data(), static_cast<ALsizei>(made.bytes), sound.sampleRate);
    made.length = sound.lengthSeconds();
    made.lastUsedFrame = frame_;
    bufferBytes_ += made.bytes;
    buffers_[path] = made;
}

// Goes by the size of the file on disk, not of the decoded sound. The answer is kept per path, so
// the disk is asked once, and a file whose size cannot be read counts as long.
bool OpenAlAudio::isShort(const std::string& path) {
    auto known = short_.find(path);
    if (known == short_.end()) {
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(path, error);
        known = short_.emplace(path, !error && size <= kShortSoundBytes).first;
    }
    return known->second;
}

void OpenAlAudio::decodeAhead(const AudioSystem& audio) {
    for (const AudioSource* source : audio.sources()) {
        const ClipRef& clip = source->clip();
        // The order of the tests matters: isShort() may touch the disk and remembers what it
        // found, so it comes last, after the file is known to have arrived.
        if (!clip || buffers_.count(clip->path) || requested_.count(clip->path) ||
            failed_.count(clip->path) || !fileArrived(clip->path) || !isShort(clip->path)) {
            continue;
        }
        decoder_.request(clip->path);
        requested_.insert(clip->path);
    }
}

// Does nothing for a voice without a source. The id is zeroed so that a second call does not
// delete it again and start() knows to make a new one.
void OpenAlAudio::release(Voice& voice) {
    if (voice.source) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
}

// Reuses the voice's source if it has one. It is stopped first because OpenAL rejects a new buffer
// on a source that is playing or paused. This only attaches the clip and records what it is:
// looping, offset and playing are left to the caller.
void OpenAlAudio::start(Voice& voice, const Buffer& clip, const std::string& path,
                        std::uint64_t generation) {
    if (!voice.source) {
        alGenSources(1, &voice.source);
    }
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(clip.id));
    voice.path = path;
    voice.generation = generation;
    voice.started = true;
    voice.waiting = false;
}

// A new path or generation restarts the voice, otherwise it plays on and is only corrected. The
// position, length and loop flag are stored before anything can return, because
// playsOnAfterTheModel() judges by them once the model has dropped the sound, even if its clip
// never came in.
void OpenAlAudio::drive(Voice& voice, const AudioClip& sound, std::uint64_t generation,
                        double position, bool loop, bool held, float volume) {
    voice.lastPosition = position;
    voice.clipLength = sound.lengthSeconds;
    voice.loop = loop;
    bool restart = !voice.started || voice.path != sound.path || voice.generation != generation;
    const Buffer* clip = buffer(sound.path);
    if (!clip) {
        // Only the first frame of a wait sets dueAt. Later frames with the same path and
        // generation leave it alone, so it keeps the position at which the sound was first wanted.
        if (restart && (!voice.waiting || voice.waitingPath != sound.path ||
                        voice.waitingGeneration != generation)) {
            voice.waiting = true;
            voice.waitingPath = sound.path;
            voice.waitingGeneration = generation;
            voice.dueAt = position;
        }
        return;
    }
    if (restart) {
        // A short sound heard late is heard whole; a long one joins the model where it is.
        bool late = voice.waiting && voice.waitingPath == sound.path &&
                    voice.waitingGeneration == generation && isShort(sound.path);
        // A short sound due at 0 s whose decode is in when the model is at 0.4 s gets a lateBy of
        // 0.4, so the position below becomes 0 and it plays from its beginning. This must be
        // worked out before start(), which clears the waiting flag.
        voice.lateBy = late ? std::max(0.0, position - voice.dueAt) : 0;
        start(voice, *clip, sound.path, generation);
    }
    position -= voice.lateBy;
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_GAIN, volume);
    // A looping position is wrapped into the clip: 7.5 s in a loop of 3 s is 1.5 s.
    double target = loop && clip->length > 0 ? std::fmod(position, clip->length) : position;
    // OpenAL does not take an offset beyond the end of the clip, so a sound that has run out is
    // stopped before any seek is tried.
    if (!loop && target >= clip->length) {
        alSourceStop(voice.source);
        return;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A voice restarted while held has its clip attached but is not played. Its source is then
    // still initial or stopped, which makes a later frame seek to the model's position and play
    // it.
    if (held || suspended_) {
        if (state == AL_PLAYING) {
            alSourcePause(voice.source);
        }
        return;
    }
    // For a clip of 2 s this holds once the model is at 1.7 s or later. Without it the last moment
    // of the sound would be played a second time. A source that stopped earlier than that is
    // started again below.
    if (!restart && !loop && state == AL_STOPPED && target >= clip->length - 2 * kDriftSeconds) {
        // The device reached the end a moment before the game clock: it has finished.
        return;
    }
    float offset = 0;
    alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
    bool stopped = state == AL_INITIAL || state == AL_STOPPED;
    // A source that is not running has no useful offset, so it is always placed. A running one is
    // left alone within the tolerance: with the device at 1.00 s, a model at 1.10 s changes
    // nothing and one at 1.20 s causes a jump.
    if (restart || stopped || std::fabs(offset - target) > kDriftSeconds) {
        alSourcef(voice.source, AL_SEC_OFFSET, static_cast<float>(target));
    }
    if (state != AL_PLAYING) {
        alSourcePlay(voice.source);
    }
}

// A voice still waiting is judged by the size of its clip, one that has started by whether it lags
// behind the model. For a late clip of 1 s, a last position of 0.8 s means it ran out and is kept,
// while 0.5 s means it was stopped.
bool OpenAlAudio::playsOnAfterTheModel(const Voice& voice) {
    // The model lets a sound go in the first frame past its end; one it stops before that
    // stops at once.
    bool late = voice.waiting ? isShort(voice.waitingPath) : voice.lateBy > 0;
    return late && !voice.loop && voice.lastPosition >= voice.clipLength - kLastFrameSeconds;
}

// Looks after voices that drive() no longer reaches. A waiting one starts from its beginning when
// its buffer is in, or leaves when its decode failed. One that has started leaves when the device
// is done with it.
void OpenAlAudio::playOutLateVoices() {
    for (auto it = lateVoices_.begin(); it != lateVoices_.end();) {
        Voice& voice = *it;
        if (voice.waiting) {
            if (const Buffer* clip = buffer(voice.waitingPath)) {
                start(voice, *clip, voice.waitingPath, voice.waitingGeneration);
                alSourcei(voice.source, AL_LOOPING, AL_FALSE);
                if (suspended_) {
                    voice.suspended = true;
                } else {
                    alSourcePlay(voice.source);
                }
            } else if (failed_.count(voice.waitingPath)) {
                it = lateVoices_.erase(it);
                continue;
            }
            ++it;
            continue;
        }
        ALint state = AL_STOPPED;
        if (voice.source) {
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        }
        if (state == AL_STOPPED || state == AL_INITIAL) {
            release(voice);
            it = lateVoices_.erase(it);
        } else {
            ++it;
        }
    }
}

// A source that is not sounding is not added to `seen`, and that is how sync() learns to let its
// voice go. The voice itself is made by the map on first use.
void OpenAlAudio::syncMain(const SourceMix& mix, std::set<std::uint64_t>& seen) {
    if (!mix.mainSounding || !mix.clip) {
        return;
    }
    seen.insert(mix.sourceId);
    drive(mainVoices_[mix.sourceId], *mix.clip, mix.playGeneration, mix.position, mix.loop,
          mix.held, mix.volume);
}

void OpenAlAudio::syncShots(const SourceMix& mix, std::set<std::uint64_t>& seen) {
    for (const SourceMix::Shot& shot : mix.oneShots) {
        if (!shot.clip) {
            continue;
        }
        seen.insert(shot.id);
        // The shot's id serves as key and as generation, so a running shot does not restart. It
        // never loops, and it is held along with its source.
        drive(shotVoices_[shot.id], *shot.clip, shot.id, shot.position, false, mix.held,
              shot.volume);
    }
}

void OpenAlAudio::sync(const AudioSystem& audio) {
    ++frame_;
    // Comes before decodeAhead() and the voices, so that both find the buffers that have just
    // become ready.
    collectDecoded();
    decodeAhead(audio);
    std::set<std::uint64_t> mains, shots;
    for (const SourceMix& mix : audio.mix()) {
        syncMain(mix, mains);
        syncShots(mix, shots);
    }
    // Whatever the model no longer plays stops at once.
    auto prune = [this](std::map<std::uint64_t, Voice>& voices,
                        const std::set<std::uint64_t>& keep) {
        for (auto it = voices.begin(); it != voices.end();) {
            if (keep.count(it->first)) {
                ++it;
            } else if (playsOnAfterTheModel(it->second)) {
                // The source now belongs to the entry in lateVoices_. The map's entry is erased
                // without release(), which would stop the sound that is meant to go on.
                lateVoices_.push_back(std::move(it->second));
                it = voices.erase(it);
            } else {
                release(it->second);
                it = voices.erase(it);
            }
        }
    };
    prune(mainVoices_, mains);
    prune(shotVoices_, shots);
    // Runs after both maps are pruned, so a voice let go in this frame is taken up at once.
    // Eviction follows last, when it is settled which clips the voices still hold.
    playOutLateVoices();
    evictBuffers();
}

void OpenAlAudio::evictBuffers() {
    // The clips named by a voice, whether it plays, is paused, has finished or still waits. They
    // must stay, since a source may have the buffer attached.
    std::set<std::string> playing;
    const auto holds = [&](const Voice& voice) {
        playing.insert(voice.path);
        playing.insert(voice.waitingPath);
    };
    for (const auto* voices : {&mainVoices_, &shotVoices_}) {
        for (const auto& [id, voice] : *voices) {
            holds(voice);
        }
    }
    for (const Voice& voice : lateVoices_) {
        holds(voice);
    }
    const auto idleFor = [&](const auto& entry, std::uint64_t frames) {
        // lastUsedFrame is always taken from frame_, which only grows, so the unsigned difference
        // cannot wrap.
        return !playing.count(entry.first) && frame_ - entry.second.lastUsedFrame > frames;
    };
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // The total includes long sounds and is read anew for each entry, so once enough has gone
        // to bring it down to the budget, the remaining short sounds stay. Long ones ignore the
        // budget and go after more than 60 idle frames.
        const bool letGo = isShort(it->first)
                               ? bufferBytes_ > kShortSoundBudget && idleFor(*it, kRecentFrames)
                               : idleFor(*it, kLongSoundFrames);
        if (letGo) {
            alDeleteBuffers(1, &it->second.id);
            bufferBytes_ -= it->second.bytes;
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

bool OpenAlAudio::mainPlaying(std::uint64_t sourceId) const {
    auto found = mainVoices_.find(sourceId);
    if (found == mainVoices_.end() || !found->second.source) {
        return false;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(found->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double OpenAlAudio::mainOffset(std::uint64_t sourceId) const {
    auto found = mainVoices_.find(sourceId);
    if (found == mainVoices_.end() || !found->second.source) {
        return -1;
    }
    float offset = 0;
    alGetSourcef(found->second.source, AL_SEC_OFFSET, &offset);
    return offset;
}

void OpenAlAudio::setSuspended(bool suspended) {
    if (suspended == suspended_) {
        return;
    }
    suspended_ = suspended;
    auto suspend = [suspended](Voice& voice) {
        if (!voice.source) {
            return;
        }
        ALint state = AL_INITIAL;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        // Only what is playing at this moment is marked, so a voice the model had paused before
        // stays paused when the game comes back. drive() checks suspended_ too, so a sync() in
        // between does not set its voices playing.
        if (suspended && state == AL_PLAYING) {
            alSourcePause(voice.source);
            voice.suspended = true;
        } else if (!suspended && voice.suspended) {
            alSourcePlay(voice.source);
            voice.suspended = false;
        }
    };
    for (auto* voices : {&mainVoices_, &shotVoices_}) {
        for (auto& [id, voice] : *voices) {
            suspend(voice);
        }
    }
    for (Voice& voice : lateVoices_) {
        suspend(voice);
    }
}

std::size_t OpenAlAudio::playingCount() const {
    std::size_t playing = 0;
    auto count = [&](const Voice& voice) {
        // A voice without a source keeps this state and is not counted.
        ALint state = AL_INITIAL;
        if (voice.source) {
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        }
        playing += state == AL_PLAYING ? 1 : 0;
    };
    for (const auto* voices : {&mainVoices_, &shotVoices_}) {
        for (const auto& [id, voice] : *voices) {
            count(voice);
        }
    }
    for (const Voice& voice : lateVoices_) {
        count(voice);
    }
    return playing;
}

} // namespace engine::desktop

#include "platform/backends/desktop/openal_audio.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/content/file_arrival.hpp"
#include "platform/log.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine::desktop {

namespace {

// The device may run a little ahead or behind the game clock; past this it is put back in step.
constexpr double kDriftSeconds = 0.15;
// Sounds this small decode at once on first use, so that a click is not late by a frame.
constexpr std::uintmax_t kDecodeAtOnceBytes = 256 * 1024;
// Decoded sound kept on the device beyond what plays now.
constexpr std::size_t kBufferBudget = 96u << 20;
constexpr std::uint64_t kRecentFrames = 600;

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
    if (std::filesystem::exists("/dev/snd", error) || std::getenv("PULSE_SERVER")) {
        return false;
    }
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = runtimeDir;
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (std::filesystem::exists(dir + socket, error)) {
                return false;
            }
        }
    }
    return true;
#else
    return false;
#endif
}

} // namespace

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

std::unique_ptr<OpenAlAudio> OpenAlAudio::open() {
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
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(device)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<Device> device)
    : device_(std::move(device)), decoder_(&decodeSoundFile) {}

OpenAlAudio::~OpenAlAudio() {
    for (auto& [id, voice] : mainVoices_) {
        release(voice);
    }
    for (auto& [id, voice] : shotVoices_) {
        release(voice);
    }
    for (auto& [path, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer.id);
    }
}

const OpenAlAudio::Buffer* OpenAlAudio::buffer(const std::string& path) {
    if (auto found = buffers_.find(path); found != buffers_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    if (failed_.count(path) || !fileArrived(path)) {
        return nullptr;
    }
    std::optional<gles2::DecodeQueue<DecodedSound>::Result> result = decoder_.take(path);
    if (!result) {
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size <= kDecodeAtOnceBytes) {
            result = decoder_.wait(path);
        } else {
            decoder_.request(path, true);
            return nullptr;
        }
    }
    if (!result->value) {
        failed_.insert(path);
        Log::warning("Sound not played: " + result->error);
        return nullptr;
    }
    const DecodedSound& sound = *result->value;
    if (sound.channels != 1 && sound.channels != 2) {
        failed_.insert(path);
        Log::warning("Sound not played: " + path + " has " + std::to_string(sound.channels) +
                     " channels (1 or 2 play)");
        return nullptr;
    }
    Buffer made;
    alGenBuffers(1, &made.id);
    made.bytes = sound.samples.size() * sizeof(std::int16_t);
    alBufferData(made.id, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 sound.samples.data(), static_cast<ALsizei>(made.bytes), sound.sampleRate);
    made.length = sound.lengthSeconds();
    made.lastUsedFrame = frame_;
    bufferBytes_ += made.bytes;
    return &(buffers_[path] = made);
}

void OpenAlAudio::release(Voice& voice) {
    if (voice.source) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
}

void OpenAlAudio::drive(Voice& voice, const std::string& path, std::uint64_t generation,
                        double position, bool loop, bool held, float volume) {
    const Buffer* clip = buffer(path);
    if (!clip) {
        return;
    }
    if (!voice.source) {
        alGenSources(1, &voice.source);
    }
    bool restart = !voice.started || voice.path != path || voice.generation != generation;
    if (restart) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(clip->id));
        voice.path = path;
        voice.generation = generation;
        voice.started = true;
    }
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_GAIN, volume);
    double target = loop && clip->length > 0 ? std::fmod(position, clip->length) : position;
    if (!loop && target >= clip->length) {
        alSourceStop(voice.source);
        return;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (held || suspended_) {
        if (state == AL_PLAYING) {
            alSourcePause(voice.source);
        }
        return;
    }
    if (!restart && !loop && state == AL_STOPPED && target >= clip->length - 2 * kDriftSeconds) {
        // The device reached the end a moment before the game clock: it has finished.
        return;
    }
    float offset = 0;
    alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
    bool stopped = state == AL_INITIAL || state == AL_STOPPED;
    if (restart || stopped || std::fabs(offset - target) > kDriftSeconds) {
        alSourcef(voice.source, AL_SEC_OFFSET, static_cast<float>(target));
    }
    if (state != AL_PLAYING) {
        alSourcePlay(voice.source);
    }
}

void OpenAlAudio::syncMain(const SourceMix& mix, std::set<std::uint64_t>& seen) {
    if (!mix.mainSounding || !mix.clip) {
        return;
    }
    seen.insert(mix.sourceId);
    drive(mainVoices_[mix.sourceId], mix.clip->path, mix.playGeneration, mix.position, mix.loop,
          mix.held, mix.volume);
}

void OpenAlAudio::syncShots(const SourceMix& mix, std::set<std::uint64_t>& seen) {
    for (const SourceMix::Shot& shot : mix.oneShots) {
        if (!shot.clip) {
            continue;
        }
        seen.insert(shot.id);
        drive(shotVoices_[shot.id], shot.clip->path, shot.id, shot.position, false, mix.held,
              shot.volume);
    }
}

void OpenAlAudio::sync(const AudioSystem& audio) {
    ++frame_;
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
            } else {
                release(it->second);
                it = voices.erase(it);
            }
        }
    };
    prune(mainVoices_, mains);
    prune(shotVoices_, shots);
    evictBuffers();
}

void OpenAlAudio::evictBuffers() {
    if (bufferBytes_ <= kBufferBudget) {
        return;
    }
    std::set<std::string> playing;
    for (const auto* voices : {&mainVoices_, &shotVoices_}) {
        for (const auto& [id, voice] : *voices) {
            playing.insert(voice.path);
        }
    }
    for (auto it = buffers_.begin(); it != buffers_.end() && bufferBytes_ > kBufferBudget;) {
        if (!playing.count(it->first) && frame_ - it->second.lastUsedFrame > kRecentFrames) {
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
    for (auto* voices : {&mainVoices_, &shotVoices_}) {
        for (auto& [id, voice] : *voices) {
            if (!voice.source) {
                continue;
            }
            ALint state = AL_INITIAL;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (suspended && state == AL_PLAYING) {
                alSourcePause(voice.source);
                voice.suspended = true;
            } else if (!suspended && voice.suspended) {
                alSourcePlay(voice.source);
                voice.suspended = false;
            }
        }
    }
}

} // namespace engine::desktop

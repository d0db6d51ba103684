#pragma once

#include "platform/backends/desktop/sound_decoder.hpp"
#include "platform/backends/gles2/decode_queue.hpp"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class AudioSystem;
struct AudioClip;
struct SourceMix;
} // namespace engine

namespace engine::desktop {

// Plays the engine's audio model on an OpenAL device. The model decides by game time what sounds
// where; every frame this mirrors it: a voice per sounding source and per one-shot, started at
// the model's position, held while the model holds it, at its effective volume, and moved back
// in step when the device drifts from the model. No frame waits for a decode: short clips are
// decoded as soon as a source holds them, and a short sound that was due before its decode ended
// plays whole once it is ready, as late as the decode made it.
class OpenAlAudio {
public:
    using SoundDecoder = std::function<DecodedSound(const std::string& path)>;

    // Opens the default device; nullptr after one warning when there is none, and the game
    // goes on silent with the model running as it does headless.
    static std::unique_ptr<OpenAlAudio> open(SoundDecoder decode = &decodeSoundFile);
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void sync(const AudioSystem& audio);
    // Holds everything that plays (the game in the background) and lets it go on again.
    void setSuspended(bool suspended);

    std::size_t voiceCount() const {
        return mainVoices_.size() + shotVoices_.size() + lateVoices_.size();
    }
    // Voices the device is playing now (not paused, not finished).
    std::size_t playingCount() const;
    // Decoded sound held on the device, in bytes.
    std::size_t bufferBytes() const { return bufferBytes_; }
    // Whether a decode asked for is not in yet.
    bool decoding() const { return !requested_.empty(); }
    // Whether the device is playing a source's main clip now (not paused, not finished).
    bool mainPlaying(std::uint64_t sourceId) const;
    // Where the device is in a source's main clip, in seconds; -1 when it has no voice.
    double mainOffset(std::uint64_t sourceId) const;

private:
    struct Device;
    struct Voice {
        unsigned source = 0;
        std::string path;
        std::uint64_t generation = 0;
        bool started = false;
        bool suspended = false;
        // A sound due before its decode was in: what it was and where the model was then.
        bool waiting = false;
        std::string waitingPath;
        std::uint64_t waitingGeneration = 0;
        double dueAt = 0;
        // How far behind the model a late short sound plays, so that it is heard whole.
        double lateBy = 0;
        // The model's last word on it, to tell a sound that ran out from one that was stopped.
        double lastPosition = 0;
        double clipLength = 0;
        bool loop = false;
    };
    struct Buffer {
        unsigned id = 0;
        double length = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    OpenAlAudio(std::unique_ptr<Device> device, SoundDecoder decode);
    // The device buffer of a clip, or nullptr while it decodes (or when it cannot be decoded).
    const Buffer* buffer(const std::string& path);
    // Turns the finished decodes into device buffers.
    void collectDecoded();
    void makeBuffer(const std::string& path, const gles2::DecodeQueue<DecodedSound>::Result& done);
    // Asks for the short clips the sources hold, before they are played.
    void decodeAhead(const AudioSystem& audio);
    bool isShort(const std::string& path);
    // Keeps a voice the model let go when it is a late sound that ran out in the model only.
    bool playsOnAfterTheModel(const Voice& voice);
    void playOutLateVoices();
    void start(Voice& voice, const Buffer& clip, const std::string& path, std::uint64_t generation);
    void syncMain(const SourceMix& mix, std::set<std::uint64_t>& seen);
    void syncShots(const SourceMix& mix, std::set<std::uint64_t>& seen);
    // Starts, holds, or corrects one voice so that it plays `path` at `position`.
    void drive(Voice& voice, const AudioClip& clip, std::uint64_t generation, double position,
               bool loop, bool held, float volume);
    void release(Voice& voice);
    void evictBuffers();

    std::unique_ptr<Device> device_;
    gles2::DecodeQueue<DecodedSound> decoder_;
    std::map<std::uint64_t, Voice> mainVoices_;
    std::map<std::uint64_t, Voice> shotVoices_;
    std::list<Voice> lateVoices_;
    std::map<std::string, Buffer> buffers_;
    std::set<std::string> failed_;
    std::set<std::string> requested_;
    std::map<std::string, bool> short_;
    std::size_t bufferBytes_ = 0;
    std::uint64_t frame_ = 0;
    bool suspended_ = false;
};

} // namespace engine::desktop

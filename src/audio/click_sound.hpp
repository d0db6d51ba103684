#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/scene/behaviour.hpp"

// A button click that alternates between two clips. The count is shared by every click of the
// run, so the alternation goes on across buttons and scenes.
class ClickSound : public engine::Behaviour {
public:
    engine::ClipRef sound1;
    engine::ClipRef sound2;
    // The number of the next click; 1 at the start of the run (kept with the runtime, so a new
    // run starts again at the first clip).
    static int& count();

    // The source the click made for itself on its first frame. (Not simply the first source
    // on the object: the menu's music channels may sit there, and a click must neither replace
    // their track nor escape the sound mute as they do.)
    engine::AudioSource* source() const { return source_.getIfAlive(); }

    void onFirstFrame() override;
    void PlaySound();

private:
    engine::Ref<engine::AudioSource> source_;
};

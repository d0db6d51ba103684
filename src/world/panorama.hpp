#pragma once

#include "audio/audio_manager.hpp"
#include "core/current_level.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/image.hpp"

#include <string>

// One room of the apartment: the root of a room template. On its first frame it fades the
// screen in, hands the player control (or not), starts the room's music and one-off voice,
// announces its level to the story script, re-equips the phone, becomes the current room and
// writes its name to the save file.
class Panorama : public engine::Behaviour {
public:
    // The room whose first frame ran last: the current room for everyone else. It tests absent
    // before any room of the run has started and once that room has been destroyed.
    static engine::Ref<Panorama> lastLoadablePanorama();

    AudioManager::eSound soundOnAwakeType = AudioManager::eSound::BACKGROUND_MAIN_THEME;
    int soundNumber = 0;
    int disposableSoundNumber = -2;
    CURRENT_LEVEL currentlevel = CURRENT_LEVEL::LEVEL_0_0;
    bool isControlActive = true;
    float fadeOutTime = 1;
    bool isFadeEnable = true;
    engine::Ref<engine::Image> image;
    std::string resourceAptName;
    float deltaTime = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    // Keeps "ITEM_EQUPPED" listened to while a room exists; it does nothing itself.
    void ItemLis(std::string itemName);
    engine::Sequence Fade(float duration, float _from, float to);
    void SetDarcScreen(float dark);
    void PlaySoundIfFirst();

    // The current room's name, or empty when there is no current room.
    static std::string currentName();
};

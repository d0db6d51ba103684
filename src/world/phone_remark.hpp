#pragma once

#include "core/current_level.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

// Marlek's remark when the phone's screen reaches a stage (the unlocked phone showing Mum's
// message with the safe's digits): said as the phone changes, so never on a resumed game whose
// phone was unlocked before.
class PhoneRemark : public engine::Behaviour {
public:
    int progress = 2; // the phone's progress index that earns the remark
    std::string dialogRoom;
    int dialogNumber = -1;
    CURRENT_LEVEL voiceGroup = CURRENT_LEVEL::LEVEL_END;
    int voiceNumber = -1;

    void onCreate() override;
    void onDestroy() override;
    void onPhone(int index);
};

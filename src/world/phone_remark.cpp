/*
 * Speaks a remark when the phone's progress changes to a chosen stage. The component listens to
 * UPDATE_PHONE from its creation to its destruction, and its fields choose the stage, the dialog
 * line and the voice clip that it hands to sayRemark.
 */
#include "world/phone_remark.hpp"

#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "platform/content/field.hpp"
#include "world/remark_line.hpp"

namespace {

const engine::ComponentRegistration<PhoneRemark> registration("PhoneRemark", [](auto& f) {
    f.add("progress", &PhoneRemark::progress)
        .add("dialogRoom", &PhoneRemark::dialogRoom)
        .add("dialogNumber", &PhoneRemark::dialogNumber)
        .add("voiceGroup", &PhoneRemark::voiceGroup)
        .add("voiceNumber", &PhoneRemark::voiceNumber);
});

} // namespace

void PhoneRemark::onCreate() {
    Messenger<int>::AddListener(GameEvent::UPDATE_PHONE, this, &PhoneRemark::onPhone);
}

void PhoneRemark::onDestroy() {
    Messenger<int>::RemoveListener(GameEvent::UPDATE_PHONE, this, &PhoneRemark::onPhone);
}

void PhoneRemark::onPhone(int index) {
    // The test is for equality: with progress 2, an index of 3 says nothing, and index 2 sent
    // twice says the remark twice.
    if (index == progress) {
        sayRemark({dialogRoom, dialogNumber, voiceGroup, voiceNumber},
                  "PhoneRemark on '" + object().name() + "'");
    }
}

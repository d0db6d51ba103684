/*
 * Shows and voices one remark, and forgets the remarks already said when the close-up manager
 * changes. The subtitle and the voice are separate halves of a remark, and a negative number
 * switches its half off.
 */
#include "world/remark_line.hpp"

#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/log.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/panorama.hpp"

#include <cstddef>

void RemarksSaid::followScene() {
    const SafeManager* closeUps = Managers::Safe().getIfAlive();
    // The stored pointer serves only as an identity and is not dereferenced. Any change of it, to
    // null included, clears the names.
    if (closeUps != scene_) {
        names_.clear();
        scene_ = closeUps;
    }
}

void sayRemark(const RemarkLine& remark, const std::string& who) {
    if (remark.dialogNumber >= 0) {
        const std::string room = remark.room.empty() ? Panorama::currentName() : remark.room;
        const auto lines = DialogsManager::GetDialogs(room).list();
        const auto number = static_cast<std::size_t>(remark.dialogNumber);
        if (number >= lines.size()) {
            engine::Log::warning(who + ": \"" + room + "\" has no dialog line " +
                                 std::to_string(remark.dialogNumber));
            // A missing line drops the voice as well, whereas a remark with dialogNumber -1 skips
            // this block and can still play its clip.
            return;
        }
        Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[number]);
    }
    if (remark.voiceNumber >= 0) {
        if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
            sounds->PlayCharacterVoice(remark.voiceGroup, remark.voiceNumber, 0);
        }
    }
}

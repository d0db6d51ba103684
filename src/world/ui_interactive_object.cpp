/*
 * Opens and closes a close-up view, choosing its picture and spoken line by whether the player has
 * the view's item equipped. onCreate finds the shared panel and the view's own panel and keeps
 * handles to them, which Show and Hide use to slide both in and out. Equipping the item is
 * followed through ITEM_EQUPPED, which redraws the view's own texture. Hide leaves two timed steps
 * to sequences: handing back control and clearing the texture.
 */
#include "world/ui_interactive_object.hpp"

#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/operations.hpp"
#include "world/panorama.hpp"

namespace {
const char* const kItemAtlas = "interactive_item_atlas";
} // namespace

std::vector<std::string> UIInteractiveObject::spritesOfPanel(const std::string& path) {
    // For "ui/Key" the last slash is at 2, so the name is "Key" and the result is
    // "interactive_item_atlas:Key". Without a slash, npos + 1 wraps to 0 and the whole path is the
    // name; a path that ends in a slash gives an empty list.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.empty()) {
        return {};
    }
    return {std::string(kItemAtlas) + ":" + name};
}

void UIInteractiveObject::onCreate() {
    allSprites = runtime().resources().loadAllSprites(kItemAtlas);
    if (engine::SceneObject* shared = runtime().world().findWithTag("NewInteractiveObject")) {
        newInteractiveObject = shared;
        newTweenPosition = shared->getComponentInChildren<engine::PositionTween>();
        image = shared->getComponentInChildren<engine::Image>();
    }
    for (engine::SceneObject* panel : runtime().world().findAllWithTag("IUI")) {
        auto* tween = panel->getComponent<engine::PositionTween>();
        // A panel with the right name but no tween is passed over, and the search stops at the
        // first that has both. With no match, tp and uiTexture stay unset.
        if (panel->name() == object().name() && tween) {
            tp = tween;
            uiTexture = panel->getComponent<engine::TextureWidget>();
            break;
        }
    }
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this,
                                        &UIInteractiveObject::OnTextureUpdate);
}

void UIInteractiveObject::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this,
                                           &UIInteractiveObject::OnTextureUpdate);
}

// Names are compared exactly and the first match wins. An unknown name gives a null sprite, which
// Show then assigns to the shared image.
engine::SpriteRef UIInteractiveObject::getSpriteImage(const std::string& spriteName) const {
    for (const auto& sprite : allSprites) {
        if (sprite->name == spriteName) {
            return sprite;
        }
    }
    return nullptr;
}

CURRENT_LEVEL UIInteractiveObject::getCurrentLevel(const std::string& levelName) {
    if (levelName == "apt_3") {
        return CURRENT_LEVEL::LEVEL_3;
    }
    if (levelName == "apt_5") {
        return CURRENT_LEVEL::LEVEL_5;
    }
    if (levelName == "apt_0") {
        return CURRENT_LEVEL::LEVEL_0;
    }
    // Other room names, including the empty one that Panorama::currentName gives when there is no
    // current room, end up here.
    return CURRENT_LEVEL::LEVEL_END;
}

// The item is looked at once, as the view opens. Equipping it later reaches OnTextureUpdate
// instead, which changes uiTexture and leaves the shared image as it was.
void UIInteractiveObject::Show() {
    const std::string room = Panorama::currentName();
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    const bool itemEquipped = inventory && inventory->equippedItem == interactiveItemName;
    engine::Ref<SoundsManager> sounds = Managers::Sounds();
    if (itemEquipped) {
        if (image) {
            image->sprite = getSpriteImage(changedPazzleName);
        }
        // In this branch dialogNumber only decides whether anything is said: the clip is number 4
        // and the line is index 2, whatever dialogNumber and voiceNumber hold.
        if (dialogNumber >= 0) {
            DialogLines lines = DialogsManager::GetDialogs(room);
            if (sounds) {
                sounds->PlayCharacterVoice(getCurrentLevel(room), 4, 0);
            }
            Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[2]);
        }
    } else {
        if (dialogNumber >= 0) {
            DialogLines lines = DialogsManager::GetDialogs(room);
            if (sounds) {
                sounds->PlayCharacterVoice(getCurrentLevel(room), voiceNumber, 0);
            }
            Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[dialogNumber]);
        }
        if (image) {
            image->sprite = getSpriteImage(pazzleName);
            image->setNativeSize();
        }
    }
    object().setActive(true);
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->play();
    }
    if (tp) {
        tp->playForward();
    }
    if (newTweenPosition) {
        newTweenPosition->playForward();
    }
    open_ = true;
}

void UIInteractiveObject::Hide() {
    if (tp) {
        tp->playReverse();
    }
    if (newTweenPosition) {
        newTweenPosition->playReverse();
    }
    // The view counts as closed from here on, although its panels have only begun to slide back.
    open_ = false;
    // Control comes back after two frames, but the picture must stay for the whole slide: with a
    // duration of 0.5 and a start delay of 0.1, the texture is cleared after 0.6 seconds.
    startSequence("WaitAndSetActive", WaitAndSetActive());
    // A view without its own panel has no texture to clear: content must give it one.
    startSequence("WaitAndDestroyTexture", WaitAndDestroyTexture(tp->duration + tp->startDelay));
}

engine::Sequence UIInteractiveObject::WaitAndSetActive() {
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
}

engine::Sequence UIInteractiveObject::WaitAndDestroyTexture(float delay) {
    co_await engine::waitSeconds(delay);
    // The widget is tested after the wait, not before it, because it may have been destroyed in
    // the meantime.
    if (uiTexture) {
        uiTexture->texture = nullptr;
    }
}

void UIInteractiveObject::OnTextureUpdate(std::string itemName) {
    // The event carries the name of whatever was equipped, so each view ignores items other than
    // its own.
    if (itemName != interactiveItemName || !uiTexture) {
        return;
    }
    uiTexture->texture =
        changedPazzleName.empty() ? nullptr : runtime().resources().loadPicture(changedPazzleName);
}

namespace {

// This names the same tag that onCreate searches for, so the two have to change together.
const engine::RequiresTag closeUpTag("Apartment", "NewInteractiveObject",
                                     "the close-up panel that every close-up shows its picture on");
const engine::OperationRegistration<UIInteractiveObject> operations([](auto& ops) {
    ops.add("Show", &UIInteractiveObject::Show).add("Hide", &UIInteractiveObject::Hide);
});
const engine::ComponentRegistration<UIInteractiveObject>
    registration("UIInteractiveObject", [](auto& f) {
        describeBaseInteractiveObj(f);
        f.add("uiTexture", &UIInteractiveObject::uiTexture)
            .add("pazzleName", &UIInteractiveObject::pazzleName)
            .add("changedPazzleName", &UIInteractiveObject::changedPazzleName)
            .add("dialogNumber", &UIInteractiveObject::dialogNumber)
            .add("voiceNumber", &UIInteractiveObject::voiceNumber)
            .add("interactiveItemName", &UIInteractiveObject::interactiveItemName);
    });
} // namespace

/*
 * Sets the viewer up, keeps its look settings current and decides in each late tick what a touch
 * does to the view. Broadcasts set the sensitivity, the inversion and isAlive, while the input
 * controller's notifications set the anchor and the widget flags. The late tick reads those fields
 * and hands a tap to tapPath and a drag to dragPath. The viewer ticks before the controller, so a
 * state assigned in the controller's late tick is acted on in the next frame.
 */
#include "player/player_manager.hpp"

#include "audio/sounds_manager.hpp"
#include "core/content_needs.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/settings.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/physics/camera.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/widget_raycaster.hpp"
#include "story/apt_scenario.hpp"

#include <stdexcept>

namespace {

// Declares the line and the clip that ShowDialogs plays; the indices have to match its sayLine
// call.
const RequiresDialogLines apt6Remark("apt_6", {1}, "the remark in apt_6");
const RequiresClips apt6RemarkVoice("LEVEL_6", {1}, "the remark in apt_6");

const engine::ComponentRegistration<PlayerManager> registration("PlayerManager", [](auto& f) {
    f.add("uiCamera", &PlayerManager::uiCamera)
        .add("gameCamera", &PlayerManager::gameCamera)
        .add("rotationSpeed", &PlayerManager::rotationSpeed)
        .add("maxDeltaRotation", &PlayerManager::maxDeltaRotation)
        .add("rootPlayerObj", &PlayerManager::rootPlayerObj)
        .add("inversion", &PlayerManager::inversion)
        .add("stateStartTouchPosition", &PlayerManager::stateStartTouchPosition)
        .add("inputController", &PlayerManager::inputController)
        .add("scenario", &PlayerManager::scenario)
        .add("lookToPicture", &PlayerManager::lookToPicture)
        .add("lookToDoor1", &PlayerManager::lookToDoor1)
        .add("lookToDoor2", &PlayerManager::lookToDoor2)
        .add("lookCount", &PlayerManager::lookCount)
        .add("delayTime", &PlayerManager::delayTime)
        .add("isAlive", &PlayerManager::isAlive)
        .add("lookAtX", &PlayerManager::lookAtX)
        .add("lookAtZ", &PlayerManager::lookAtZ)
        .add("lookAtY", &PlayerManager::lookAtY)
        .add("horisontalRotationAngle", &PlayerManager::horisontalRotationAngle)
        .add("verticalRotationAngle", &PlayerManager::verticalRotationAngle)
        .add("oldVerticalRotationAngle", &PlayerManager::oldVerticalRotationAngle)
        .add("startAngleY", &PlayerManager::startAngleY)
        .add("isPressOnUIComponent", &PlayerManager::isPressOnUIComponent)
        .add("buttonSlowSnowActive", &PlayerManager::buttonSlowSnowActive)
        .add("sensitivity", &PlayerManager::sensitivity)
        .add("isInversion", &PlayerManager::isInversion)
        .add("minimum", &PlayerManager::minimum)
        .add("maximum", &PlayerManager::maximum)
        .add("m_Raycaster", &PlayerManager::m_Raycaster)
        .add("m_EventSystem", &PlayerManager::m_EventSystem);
});

// The operations scene content may bind to widgets or animation events.
const engine::OperationRegistration<PlayerManager> operations([](auto& ops) {
    ops.add("ShakePlayer", &PlayerManager::ShakePlayer)
        .add("BreathPlayer", &PlayerManager::BreathPlayer)
        .add("Blur", &PlayerManager::Blur)
        .add("RefreshStartRotationAngle", &PlayerManager::RefreshStartRotationAngle)
        .add("ShowDialogs", &PlayerManager::ShowDialogs);
});

// Subscribing and unsubscribing both build their owner and operation pair here, since unsubscribe
// finds its entry by comparing targets.
InputController::SimpleDelegate stateChangedHandler(PlayerManager* viewer) {
    return InputController::SimpleDelegate(viewer, &PlayerManager::OnInputStateChanged);
}

} // namespace

namespace {
// The phase of the breathing nod, held by the runtime's services instead of a viewer; Breath
// continues from the value stored there.
struct BreathPhase {
    float t = 0;
};
} // namespace

float& PlayerManager::t() {
    return engine::Runtime::current().services().value<BreathPhase>().t;
}

engine::Ref<PlayerManager> PlayerManager::Instance() {
    return engine::Runtime::current().services().find<PlayerManager>();
}

void PlayerManager::onCreate() {
    Messenger<bool>::AddListener(GameEvent::CONTROL_ENABLE, this, &PlayerManager::OnControlEnable);
    Messenger<float>::AddListener(GameEvent::SENSITIVITY_CHANGED, this,
                                  &PlayerManager::SensitivityChange);
    Messenger<bool>::AddListener(GameEvent::INVERSION_CHANGED, this,
                                 &PlayerManager::InversionChange);

    // Content names the controller; a viewer without one follows the registered controller.
    if (!inputController) {
        inputController = InputController::Instance();
    }
    if (inputController) {
        inputController->InputStateChanged.subscribe(stateChangedHandler(this));
    } else {
        engine::Log::warning("PlayerManager on '" + object().name() +
                             "': no inputController is set and no InputController exists, so "
                             "the view will not follow touches");
    }

    engine::Services& services = runtime().services();
    // The first viewer stays registered. A second one destroys its own object and returns before
    // publishing, so it does not replace the first; onDestroy removes the listeners it added
    // above.
    if (engine::Ref<PlayerManager> running = services.find<PlayerManager>();
        running && running.get() != this) {
        runtime().world().destroy(object());
        return;
    }
    services.publish<PlayerManager>(*this);
    services.publish<PlayerView>(*this);
}

void PlayerManager::onFirstFrame() {
    // A missing HUD is no error here, since hidePopups looks for it again; the settings holder
    // below is required.
    uiController = findUiController();

    Settings* holder = Settings::Find(runtime().world());
    if (holder == nullptr) {
        throw std::runtime_error("PlayerManager on '" + object().name() + "': no object tagged \"" +
                                 Settings::kTag + "\" with Settings exists");
    }
    setting = engine::Ref<Settings>(holder);
    sensitivity = holder->sensitivity1();
    isInversion = holder->inversion1();

    RefreshStartRotationAngle();
    engine::Log::info("Set on start");
    // Control starts here whatever value content gave isAlive; afterwards CONTROL_ENABLE
    // broadcasts switch it.
    isAlive = true;
}

void PlayerManager::onDestroy() {
    Messenger<bool>::RemoveListener(GameEvent::CONTROL_ENABLE, this,
                                    &PlayerManager::OnControlEnable);
    Messenger<float>::RemoveListener(GameEvent::SENSITIVITY_CHANGED, this,
                                     &PlayerManager::SensitivityChange);
    Messenger<bool>::RemoveListener(GameEvent::INVERSION_CHANGED, this,
                                    &PlayerManager::InversionChange);
    // The controller may be gone already, and its subscriber list with it.
    if (inputController) {
        inputController->InputStateChanged.unsubscribe(stateChangedHandler(this));
    }
}

void PlayerManager::OnControlEnable(bool _isAlive) {
    engine::Log::info(std::string("set isAlive") + (_isAlive ? "True" : "False"));
    isAlive = _isAlive;
}

void PlayerManager::SensitivityChange(float value) {
    sensitivity = value;
}

void PlayerManager::InversionChange(bool value) {
    isInversion = value;
}

void PlayerManager::RefreshStartRotationAngle() {
    startAngleY = object().transform().localEuler().heading;
    horisontalRotationAngle = 0;
}

engine::Vec2 PlayerManager::pointerPosition() const {
    return runtime().input().lastEventPosition;
}

// Runs on every state assignment, so the anchor also moves when a press becomes a drag. On a
// screen 1000 pixels high, a press at y 500 becomes a drag once the finger is more than 40 pixels
// away; if that happens at 545, the turn is measured from 545 and does not start with an offset of
// 45.
void PlayerManager::OnInputStateChanged() {
    stateStartTouchPosition = pointerPosition();
    RefreshStartRotationAngle();
    const InputController::eState state = inputController->CurrentState();
    if (state == InputController::eState::PRESS) {
        // Only a press tests for widgets. The answer holds through the tap or drag that follows,
        // so a finger that slides off a widget does not start turning the view.
        gestureBeganOnWidget_ = widgetsUnderPointer().blocksWorld;
        if (gestureBeganOnWidget_) {
            isPressOnUIComponent = true;
        }
    } else if (state == InputController::eState::NONE) {
        isPressOnUIComponent = false;
        gestureBeganOnWidget_ = false;
    }
}

void PlayerManager::lateTick() {
    // Comes before the checks below so that it also runs with control off: GyroLook then drops its
    // reference reading, and the view does not jump by all the turning done meanwhile when control
    // returns.
    followDevice();
    // A press that began on a widget suppresses exactly one late tick.
    if (!isAlive || isPressOnUIComponent) {
        isPressOnUIComponent = false;
        return;
    }
    if (!inputController) {
        return;
    }
    switch (inputController->CurrentState()) {
    case InputController::eState::TAP:
        // The controller holds TAP until the end of the following frame at the latest, so one tap
        // gets here in one late tick.
        tapPath();
        break;
    case InputController::eState::DRAG:
        // isPressOnUIComponent is spent after one tick; this flag lasts for the whole gesture.
        if (!gestureBeganOnWidget_) {
            dragPath();
        }
        break;
    default:
        break;
    }
}

// The line must be a valid index into the room's dialogs. The text is broadcast before the sound
// manager is looked up, so it goes out even when no voice can play.
void PlayerManager::sayLine(const std::string& room, std::size_t line, CURRENT_LEVEL level,
                            int clip) {
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE,
                                      DialogsManager::GetDialogs(room)[line]);
    if (engine::Ref<SoundsManager> sounds = Managers::Sounds()) {
        sounds->PlayCharacterVoice(level, clip, 0);
    } else {
        engine::Log::warning("No sound manager plays the voice of line " + std::to_string(line) +
                             " of " + room);
    }
}

engine::Sequence PlayerManager::ShowDialogs(float delay) {
    co_await engine::waitSeconds(delay);
    sayLine("apt_6", 1, CURRENT_LEVEL::LEVEL_6, 1);
    delayTime = 0.5f;
}

#pragma once

#include "core/current_level.hpp"
#include "core/player_view.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "player/gyro_look.hpp"
#include "player/input_controller.hpp"

#include <string>
#include <vector>

class AptScenario;
class Settings;
class UIController;

namespace engine {
class BlurEffect;
class Camera;
class PointerEvents;
class SceneObject;
class WidgetRaycaster;
} // namespace engine

// The first-person viewer at the centre of the panorama. While the player drags it turns its
// own object at a rate that follows the finger's distance from where the drag began, keeps the
// pitch within limits, locks the view in two rooms and gives two look-triggered lines; a tap
// becomes a call of Show on the tappable object under the finger. `isAlive` is the player's
// control: while it is off the viewer neither turns nor taps. It also owns three small effects:
// a shake of its position, a breathing nod and the screen blur.
class PlayerManager : public PlayerView {
public:
    // Scene content; the game reads none of these.
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> gameCamera;
    float rotationSpeed = 5;
    // Clamp of the per-frame turn rate, in degrees per second before the 0.1 damping.
    float maxDeltaRotation = 700;
    engine::Ref<engine::SceneObject> rootPlayerObj;
    // The sign of the last drag: -1 when inverted, else 1.
    int inversion = 1;
    // The pointer position at the latest input state change: the drag anchor.
    engine::Vec2 stateStartTouchPosition;
    engine::Ref<InputController> inputController;
    engine::Ref<AptScenario> scenario;
    bool lookToPicture = false;
    bool lookToDoor1 = false;
    bool lookToDoor2 = false;
    // Entries into the bedroom's picture range, plus 3.
    int lookCount = 3;
    float delayTime = 5;
    bool isAlive = false;
    float lookAtX = 0;
    float lookAtZ = 0;
    float lookAtY = 0;
    float horisontalRotationAngle = 0;
    float verticalRotationAngle = 0;
    float oldVerticalRotationAngle = 0;
    float startAngleY = 0;
    // The current press began on an interface widget.
    bool isPressOnUIComponent = false;
    // Raised by the doors' slow-snow button and read by the phone; not read here.
    bool buttonSlowSnowActive = false;
    engine::Ref<Settings> setting;
    float sensitivity = 0.5f;
    bool isInversion = false;
    engine::Ref<UIController> uiController;
    // The pitch bounds of the breathing nod.
    float minimum = 0;
    float maximum = 0;
    // The phase of the breathing nod in [0, 1], shared by every viewer of this run of the game.
    static float& t();
    // The ray caster of the interface widgets; without one, every canvas is cast against.
    engine::Ref<engine::WidgetRaycaster> m_Raycaster;
    // The pointer of the latest widget ray cast.
    engine::PointerEvent m_PointerEventData;
    // The scene's pointer events (scene content; the casts do not need it).
    engine::Ref<engine::PointerEvents> m_EventSystem;

    // The viewer of the running game (the first one created); absent when there is none (or
    // its object was destroyed), and using an absent one raises MissingObjectError.
    static engine::Ref<PlayerManager> Instance();
    bool isAlive1() const override { return isAlive; }
    bool slowSnowActive() const override { return buttonSlowSnowActive; }
    void setSlowSnowActive(bool active) override { buttonSlowSnowActive = active; }
    void levelView() override { verticalRotationAngle = 0; }

    void OnControlEnable(bool _isAlive);
    void SensitivityChange(float value);
    void InversionChange(bool value);
    void OnInputStateChanged();
    void RefreshStartRotationAngle();
    engine::Sequence ShowDialogs(float delay);

    // Effects.
    void ShakePlayer(float duration) override;
    void BreathPlayer();
    void Blur(float blurItem);
    void SlowBlur(float from, float to, float duration);
    engine::Sequence ShakeSomeTime(float duration);
    engine::Sequence Breath();
    engine::Sequence CSlowBlur(float from, float to, float duration);

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
    void lateTick() override;
    // The viewer's late tick comes before the controller's, so it reads the state the
    // controller assigned in the previous frame. TAP lasts from the controller's late tick in
    // the frame the release is seen to the end of the next frame, so this way exactly one late
    // tick of the viewer sees it: one tap, one dispatch. Read after the controller, a tap would
    // be seen twice: a tap on the HUD's hide button would close the popups and, a frame later,
    // reach the object behind them; an item that gives control back at once would be followed
    // by a second dispatch to whatever lies under the finger. The price is one frame between a
    // gesture and its answer.
    int tickOrder() const override { return InputController::kLateTickOrder - 1; }

private:
    // The current gesture began on an interface widget (a slider of the settings panel, a
    // button): its drag moves that widget, not the view. isPressOnUIComponent only holds off one
    // late tick.
    bool gestureBeganOnWidget_ = false;
    GyroLook gyro_;

    void tapPath();
    void dragPath();
    // The turn by the phone's own turns, while the setting is on and the player has control.
    void followDevice();
    // The turn of one drag frame, then the limits, triggers and locks that follow it.
    void turnView(engine::Vec2 fingerFromAnchor, float screenHeight);
    void limitPitch(const std::string& room);
    void pictureTrigger();
    void doorTrigger();
    // Broadcasts a room's dialog line and plays its voice clip, as the two look lines do.
    void sayLine(const std::string& room, std::size_t line, CURRENT_LEVEL level, int clip);

    // The pointer position of the interface toolkit, in pixels.
    engine::Vec2 pointerPosition() const;
    // The names of the widgets under the pointer, and whether one of them blocks the world.
    struct WidgetsUnderPointer {
        std::vector<std::string> names;
        bool blocksWorld = false;
    };
    WidgetsUnderPointer widgetsUnderPointer();
    // Asks the HUD to hide its popups.
    void hidePopups();
    // The name of the current panorama's object, or empty before any room is loaded.
    static std::string currentRoomName();
    engine::BlurEffect& blurEffect() const;
    // Sets the apartment scenario's state to its NONE, as the blur ramp does every frame.
    void holdScenarioStill();
    // The HUD on the object tagged "UIController", absent when there is none.
    engine::Ref<UIController> findUiController() const;
};

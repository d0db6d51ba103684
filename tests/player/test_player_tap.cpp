/*
 * Checks which taps, presses and drags get past the interface to the room behind it. A probe with
 * a collider stands straight ahead of the camera and counts its Show calls, while widgets of
 * chosen names and layers are laid over the screen. Touches are fed to the input with frames run
 * in between, because the gesture is worked out frame by frame. The count shows whether a tap got
 * through; the control flag shows it too, since a dispatch takes control away unless the probe
 * gives it back.
 */
#include "core/base_interactive_obj.hpp"
#include "viewer_fixture.hpp"

namespace player_tests {
namespace {

// A tappable object that counts its Show calls and may give control back at once, as a
// picked-up item does.
class TapProbe : public BaseInteractiveObj {
public:
    int shows = 0;
    bool givesControlBack = false;
    void Show() override {
        ++shows;
        if (givesControlBack) {
            // Show runs after the dispatch has taken control, so the value set here stays and the
            // next tap can be dispatched.
            PlayerManager::Instance()->isAlive = true;
        }
    }
};
// Makes the probe known by a type name, so that target() can list it in a scene description like
// any other component.
const engine::ComponentRegistration<TapProbe> probeRegistration("PlayerTapProbe", [](auto& f) {
    describeBaseInteractiveObj(f);
});

// The middle of the fixture's 1920 x 1080 screen.
constexpr engine::Vec2 kCentre{960, 540};

nlohmann::json target(bool tappable) {
    nlohmann::json components = {{{"type", "BoxCollider"}}};
    if (tappable) {
        components.push_back({{"type", "PlayerTapProbe"}});
    }
    // On the view's axis, so a tap at kCentre hits it and one near the screen's corner misses.
    return {{"name", "Target"}, {"position", {0, 0, 5}}, {"components", components}};
}

// A full-screen interface widget of that name on that layer.
nlohmann::json widgetOver(const std::string& name, int layer) {
    return {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children", {{{"name", name}, {"layer", layer}, {"components", {{{"type", "Image"}}}}}}}};
}

class PlayerTapTest : public PlayerViewTest {
protected:
    TapProbe& addTarget() { return *build(target(true)).getComponent<TapProbe>(); }
    void tap(engine::Vec2 at = kCentre) {
        runtime.input().touchDown(0, at);
        // The press needs a frame of its own before the lift. The four frames after the lift
        // outlast the TAP state, so a following tap starts afresh.
        runFrames(1);
        runtime.input().touchUp(0, at);
        runFrames(4);
    }
};

struct WidgetCase {
    const char* title;
    const char* widget; // nullptr: no widget
    // Layer 5 counts as the interface; the same widget on layer 0 lets the tap through.
    int layer;
    bool reachesWorld;
};

class PlayerTapThroughWidgets : public PlayerTapTest,
                                public testing::WithParamInterface<WidgetCase> {};

TEST_P(PlayerTapThroughWidgets, OnlyInterfaceWidgetsOtherThanTheChapterTitleStopATap) {
    TapProbe& probe = addTarget();
    if (GetParam().widget != nullptr) {
        build(widgetOver(GetParam().widget, GetParam().layer));
    }
    tap();
    EXPECT_EQ(probe.shows, GetParam().reachesWorld ? 1 : 0);
    EXPECT_EQ(viewer->isAlive1(), !GetParam().reachesWorld) << "a dispatch takes control";
}

INSTANTIATE_TEST_SUITE_P(Widgets, PlayerTapThroughWidgets,
                         testing::Values(WidgetCase{"NoWidget", nullptr, 0, true},
                                         WidgetCase{"ChapterTitle", "Chapter", 5, true},
                                         WidgetCase{"InterfaceWidget", "Label", 5, false},
                                         WidgetCase{"WidgetOffTheInterfaceLayer", "Label", 0,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.title); });

// The HUD with its full-screen hide button and, over it, another widget when one is named.
nlohmann::json hudOver(const char* widgetAbove) {
    nlohmann::json children = {
        {{"name", "HidePopupButton"}, {"layer", 5}, {"components", {{{"type", "Image"}}}}}};
    // This widget covers the button, and yet the button must still react under a "Label". The
    // topmost widget alone therefore does not decide; what lies below it under the pointer counts
    // as well.
    if (widgetAbove != nullptr) {
        children.push_back(
            {{"name", widgetAbove}, {"layer", 5}, {"components", {{{"type", "Image"}}}}});
    }
    return {{"name", "HUD"},
            {"tag", "UIController"},
            {"layer", 5},
            {"components",
             {{{"type", "Canvas"}},
              {{"type", "UIController"}, {"hidePopupButton", "HidePopupButton"}}}},
            {"children", children}};
}

struct HideCase {
    const char* widgetAbove;
    bool hides;
};

TEST_F(PlayerTapTest, TheHideButtonHidesThePopupsUnlessAPopupWidgetIsUnderThePointerToo) {
    // The name of the upper widget decides: a "Label" changes nothing, while the inventory, phone
    // and settings names keep the popups open.
    for (HideCase c :
         {HideCase{nullptr, true}, HideCase{"Inventory", false}, HideCase{"InventoryPopup", false},
          HideCase{"Phone", false}, HideCase{"Label", true}, HideCase{"Settings", false}}) {
        TapProbe& probe = addTarget();
        engine::SceneObject& hud = build(hudOver(c.widgetAbove));
        engine::SceneObject& button = *hud.findChild("HidePopupButton");
        runFrames(1);
        tap();
        EXPECT_EQ(!button.activeSelf(), c.hides) << (c.widgetAbove ? c.widgetAbove : "alone");
        EXPECT_EQ(probe.shows, 0) << "the hide button is a widget: the world is not tapped";
        // A HUD left behind would put its widgets under the pointer of the next case, and a button
        // once hidden would stay hidden.
        runtime.world().destroy(hud);
        runtime.world().destroy(probe.object());
        runFrames(1);
    }
}

TEST_F(PlayerTapTest, ATapBesideTheTargetOrOnAPlainColliderLeavesControlOn) {
    TapProbe& probe = addTarget();
    tap({50, 50});
    build(target(false)).transform().setPosition({0, 0, 3}); // in front of the probe
    // The plain collider at distance 3 takes the hit before the probe at 5. It has nothing to
    // dispatch to, so control stays on.
    tap();
    EXPECT_EQ(probe.shows, 0);
    EXPECT_TRUE(viewer->isAlive1());
}

TEST_F(PlayerTapTest, ATapWithoutControlDoesNothing) {
    TapProbe& probe = addTarget();
    viewer->isAlive = false;
    tap();
    EXPECT_EQ(probe.shows, 0);
}

TEST_F(PlayerTapTest, OneTapDispatchesOnceEvenWhenControlComesBackAtOnce) {
    // TAP lasts two frame ends; the viewer sees it in one late tick only.
    TapProbe& probe = addTarget();
    // Without this, the lost control alone would prevent a second dispatch, and the count of 1
    // would say nothing about the length of TAP.
    probe.givesControlBack = true;
    tap();
    EXPECT_EQ(probe.shows, 1);
    tap();
    EXPECT_EQ(probe.shows, 2);
}

TEST_F(PlayerTapTest, APressOverAnInterfaceWidgetIsMarkedUntilNone) {
    build(widgetOver("Label", 5));
    // The states are set by hand here, without a touch, so the pointer position has to be set by
    // hand too.
    runtime.input().lastEventPosition = kCentre;
    controller->SetCurrentState(InputController::eState::PRESS);
    EXPECT_TRUE(viewer->isPressOnUIComponent);
    // The mark outlives the press, so that a tap can be judged by where the finger came down.
    controller->SetCurrentState(InputController::eState::TAP);
    EXPECT_TRUE(viewer->isPressOnUIComponent);
    controller->SetCurrentState(InputController::eState::NONE);
    EXPECT_FALSE(viewer->isPressOnUIComponent);
}

TEST_F(PlayerTapTest, ATapThatCameDownOnAWidgetGoneByItsEndStaysOffTheRoomBehind) {
    TapProbe& probe = addTarget();
    engine::SceneObject& canvas = build(widgetOver("PickUp", 5));
    runtime.input().touchDown(0, kCentre);
    // The press is seen in this frame, while the widget is still there; that is what later keeps
    // the tap off the room.
    runFrames(1);
    // The widget's click closes what it lay on before the finger's lift reaches the room.
    canvas.findChild("PickUp")->setActive(false);
    runtime.input().touchUp(0, kCentre);
    runFrames(4);
    EXPECT_EQ(probe.shows, 0);
    // The next tap there is the room's.
    tap();
    EXPECT_EQ(probe.shows, 1);
}

TEST_F(PlayerTapTest, ADragThatBeganOnAnInterfaceWidgetLeavesTheView) {
    // "Chapter" is the counterpart: it has the same size and layer, but the title lets the drag
    // through, so the view must turn.
    for (const char* widget : {"Label", "Chapter"}) {
        engine::SceneObject& canvas = build(widgetOver(widget, 5));
        view().setLocalEuler({0, 100, 0});
        runtime.input().touchDown(0, kCentre);
        runFrames(1);
        // The drag is anchored where it is detected; the finger then moves on from there.
        runtime.input().touchMove(0, kCentre + engine::Vec2{60, 0});
        runFrames(1);
        // With the anchor at 60, the finger is now 200 pixels to the right of it, or 0.185 screen
        // heights. At sensitivity 0.5 that is about 0.46 degrees a frame, so ten frames bring the
        // yaw from 100 to roughly 95, clearly below the 99 checked for.
        runtime.input().touchMove(0, kCentre + engine::Vec2{260, 0});
        runFrames(10);
        const bool turned = view().localEuler().heading < 99;
        EXPECT_EQ(turned, std::string(widget) == "Chapter") << widget;
        runtime.input().touchUp(0, kCentre);
        runFrames(3);
        runtime.world().destroy(canvas);
        runFrames(1);
    }
}

TEST_F(PlayerTapTest, AViewerWithoutACameraNamesItselfWhenTapped) {
    addTarget();
    // Only the child with the camera goes. The viewer and its controller stay, so the tap is still
    // handled up to the point where a camera is needed.
    runtime.world().destroy(*viewer->object().findChild("Camera"));
    tap();
    EXPECT_TRUE(anyLineContains(log, "has no camera")) << "the failure says what is missing";
}

} // namespace
} // namespace player_tests

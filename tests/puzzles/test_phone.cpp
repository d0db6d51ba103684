/*
 * Runs the phone from dead to unlocked: the charge message, the keypad's entry of four digits, its
 * dots and clicks, and the panel that slides in when the phone is clicked. PhoneTest starts a game
 * at a saved phone index (0 dead, 1 locked, 2 unlocked) and feeds digits straight to the keypad.
 * The fourth digit decides: 5830 unlocks and saves index 2, while a wrong entry sounds the error
 * and is cleared. A click that slides the panel takes control from the player for two frames.
 */
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/position_tween.hpp"
#include "puzzle_fixture.hpp"
#include "puzzles/phone_keypad.hpp"
#include "puzzles/phone_screen.hpp"

namespace {

const char* const kDots[] = {"Dot0", "Dot1", "Dot2", "Dot3"};
const char* const kKeys[] = {"Key5", "Key8", "Key3", "Key0"};

class PhoneTest : public PuzzleTest {
public:
    void startWithPhone(int phoneIndex) {
        start(Progress{SafeState::PICTURE, SafeState::PICTURE, phoneIndex, {}});
        std::vector<engine::AudioSource*> sources =
            at("Hud/PhonePanel/Keypad").getComponents<engine::AudioSource>();
        // The clips give both sources something to play, so their start counts can be compared.
        // The keypad must carry at least two sources for this indexing.
        sources[0]->setClip(audio_testing::clip("click_a", 0.1));
        sources[1]->setClip(audio_testing::clip("click_b", 0.1));
        quiet();
    }

    PhonePassword& keypad() { return on<PhonePassword>("Hud/PhonePanel/Keypad"); }
    std::string screen() {
        const engine::SpriteRef& shown = on<engine::Image>("Hud/PhonePanel/Screen").sprite;
        return shown ? shown->name : "";
    }
    int dotsLit() {
        int lit = 0;
        for (const char* dot : kDots) {
            lit += at(std::string("Hud/PhonePanel/Keypad/") + dot).activeSelf() ? 1 : 0;
        }
        return lit;
    }
    bool keysShown() {
        bool all = true;
        bool any = false;
        for (const char* key : kKeys) {
            const bool shown = at(std::string("Hud/PhonePanel/Keypad/") + key).activeSelf();
            all = all && shown;
            any = any || shown;
        }
        // The two flags differ only when some keys show and others do not; Key5 alone, for
        // instance, gives false for all and true for any.
        EXPECT_EQ(all, any) << "the keys show and hide together";
        return all;
    }
    void type(const std::string& digits) {
        for (char digit : digits) {
            // Goes past the key objects; the keypad takes one digit per call, as a string of
            // length one.
            keypad().updatePassword(std::string(1, digit));
        }
    }
    // How often each click source has started, first and second.
    std::pair<std::uint64_t, std::uint64_t> clicks() {
        std::vector<engine::AudioSource*> sources =
            at("Hud/PhonePanel/Keypad").getComponents<engine::AudioSource>();
        return {sources[0]->playGeneration(), sources[1]->playGeneration()};
    }
};

struct SavedPhone {
    int index;
    std::string screen;
    bool keysShown;
};

class SavedPhones : public PhoneTest, public ::testing::WithParamInterface<SavedPhone> {};

TEST_P(SavedPhones, TheScreenAndKeypadFollowTheSavedProgressOnTheFirstFrame) {
    startWithPhone(GetParam().index);
    EXPECT_EQ(screen(), GetParam().screen);
    EXPECT_EQ(keysShown(), GetParam().keysShown);
    EXPECT_EQ(dotsLit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Progress, SavedPhones,
                         ::testing::Values(SavedPhone{0, "PhoneDead", false},
                                           SavedPhone{1, "PhoneLocked", true},
                                           SavedPhone{2, "PhoneUnlocked", false}));

TEST_F(PhoneTest, ChargingShowsTheLockScreenAndKeypadAndSavesTheIndex) {
    startWithPhone(0);
    // The message carries the new index, which both the screen and the save take over.
    Messenger<int>::Broadcast(GameEvent::UPDATE_PHONE, 1);
    EXPECT_EQ(screen(), "PhoneLocked");
    EXPECT_TRUE(keysShown());
    EXPECT_EQ(save().getPhoneIndex(), 1);
}

TEST_F(PhoneTest, ThePasscodeUnlocksThePhoneAtTheFourthKey) {
    startWithPhone(1);
    type("583");
    EXPECT_EQ(dotsLit(), 3);
    EXPECT_EQ(screen(), "PhoneLocked");
    type("0");
    EXPECT_EQ(screen(), "PhoneUnlocked");
    EXPECT_FALSE(keysShown());
    EXPECT_EQ(dotsLit(), 0);
    EXPECT_EQ(save().getPhoneIndex(), 2);
    EXPECT_EQ(effects(), std::vector<std::string>{}) << "no error sound";

    const auto before = clicks();
    // A fifth digit neither clicks nor joins the entry, which keeps the 5830 that unlocked the
    // phone.
    type("5");
    EXPECT_EQ(clicks(), before) << "keys after the unlock are ignored";
    EXPECT_EQ(keypad().currentValue, "5830");
}

TEST_F(PhoneTest, KeyClicksTakeTurnsOnTheKeypadsTwoSources) {
    startWithPhone(1);
    // The starts go first source, second, first: counts of 1 and 0, then 1 and 1, then 2 and 1.
    type("1");
    EXPECT_EQ(clicks(), std::make_pair(std::uint64_t{1}, std::uint64_t{0}));
    type("2");
    EXPECT_EQ(clicks(), std::make_pair(std::uint64_t{1}, std::uint64_t{1}));
    type("3");
    EXPECT_EQ(clicks(), std::make_pair(std::uint64_t{2}, std::uint64_t{1}));
}

TEST_F(PhoneTest, FourWrongDigitsSoundTheErrorAndClearTheEntry) {
    startWithPhone(1);
    type("583");
    EXPECT_EQ(dotsLit(), 3);
    // Only the last digit of 5831 is wrong, so the entry is judged as a whole once four digits are
    // in.
    type("1");
    EXPECT_EQ(effects(), std::vector<std::string>{"INVENTORY_SOUNDS/7"});
    EXPECT_EQ(dotsLit(), 0);
    EXPECT_EQ(keypad().currentValue, "");
    EXPECT_EQ(keypad().index, 0);
    EXPECT_EQ(screen(), "PhoneLocked");
    type("5830");
    EXPECT_EQ(screen(), "PhoneUnlocked") << "the next try starts afresh";
}

TEST_F(PhoneTest, ClearingAfterThreeDigitsStartsTheDotsAgain) {
    startWithPhone(1);
    type("123");
    keypad().clearPassword();
    EXPECT_EQ(dotsLit(), 0);
    EXPECT_EQ(keypad().getCurrentSize(), 0);
    // Had the three digits stayed, this would be the fourth and would sound the error; the empty
    // effects below show that it counts as the first.
    type("4");
    EXPECT_TRUE(at("Hud/PhonePanel/Keypad/Dot0").activeSelf());
    EXPECT_EQ(dotsLit(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{});
}

TEST_F(PhoneTest, DotsStopAtTheLastOneAndResetDarkensThemAll) {
    startWithPhone(1);
    Passcode& dots = at("Hud/PhonePanel/Keypad").addComponent<Passcode>();
    for (const char* dot : kDots) {
        dots.circles.emplace_back(on<engine::Image>(std::string("Hud/PhonePanel/Keypad/") + dot));
    }
    // Six steps on four dots: the index stops at 4, one past the last dot, and the extra two
    // change nothing.
    for (int i = 0; i < 6; ++i) {
        dots.increaseIndex();
    }
    EXPECT_EQ(dots.index, 4);
    EXPECT_EQ(dotsLit(), 4);
    dots.resetIndex();
    EXPECT_EQ(dots.index, 0);
    EXPECT_EQ(dotsLit(), 0);
}

TEST_F(PhoneTest, AKeyPlaysItsOwnClickWhenItHasOne) {
    startWithPhone(1);
    engine::SceneObject& key = at("Hud/PhonePanel/Keypad/Key5");
    PhoneNumber& silent = key.addComponent<PhoneNumber>();
    // Without a source of its own the key does nothing. The source added next is found by the
    // later call on the same PhoneNumber.
    EXPECT_NO_THROW(silent.playClick());
    engine::AudioSource& click = key.addComponent<engine::AudioSource>();
    // Otherwise the source might start by itself and hide whether playClick() did it.
    click.setPlayOnAwake(false);
    click.setClip(audio_testing::clip("key", 0.1));
    silent.playClick();
    EXPECT_TRUE(click.isPlaying());
}

// Clicking the phone object while the player may or may not act.
struct PhoneClick {
    const char* name;
    bool control;
    bool slowSnow;
    bool slides;
};

class PhoneClicks : public PhoneTest, public ::testing::WithParamInterface<PhoneClick> {};

TEST_P(PhoneClicks, AClickSlidesThePanelOnlyWhileThePlayerHasControl) {
    const PhoneClick& click = GetParam();
    startWithPhone(1);
    viewer().isAlive = click.control;
    viewer().buttonSlowSnowActive = click.slowSnow;
    InteractiveMobile& phone = on<InteractiveMobile>("Hud/Phone");
    phone.OnClick();
    EXPECT_EQ(phone.isShowed, click.slides);
    EXPECT_EQ(on<engine::PositionTween>("Hud/PhonePanel").isPlaying(), click.slides);
    // A click that slides takes control at once; a refused one leaves the flag as it was.
    EXPECT_EQ(viewer().isAlive, click.slides ? false : click.control);
    viewer().buttonSlowSnowActive = false;
}

INSTANTIATE_TEST_SUITE_P(Control, PhoneClicks,
                         ::testing::Values(PhoneClick{"WithControl", true, false, true},
                                           PhoneClick{"WithoutControl", false, false, false},
                                           PhoneClick{"DuringSlowSnow", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhoneTest, EachClickTogglesThePanelAndControlReturnsTwoFramesLater) {
    startWithPhone(1);
    InteractiveMobile& phone = on<InteractiveMobile>("Hud/Phone");
    engine::PositionTween& slide = on<engine::PositionTween>("Hud/PhonePanel");
    phone.OnClick();
    EXPECT_FALSE(viewer().isAlive);
    // Control is still gone after one frame and back after the second; the slide runs on its own
    // and has ended 0.3 seconds later at y 0.
    runFrames(1);
    EXPECT_FALSE(viewer().isAlive);
    runFrames(1);
    EXPECT_TRUE(viewer().isAlive);
    runSeconds(0.3);
    EXPECT_EQ(at("Hud/PhonePanel").transform().localPosition(), (engine::Vec3{400, 0, 0}));

    phone.OnClick();
    EXPECT_FALSE(phone.isShowed);
    // The second click plays the same tween backwards, from y 0 down to -700.
    EXPECT_FALSE(slide.playingForward());
    runSeconds(0.3);
    EXPECT_EQ(at("Hud/PhonePanel").transform().localPosition(), (engine::Vec3{400, -700, 0}));
}

} // namespace

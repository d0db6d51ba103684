// The hint line for a stuck player: which step it points at, when it comes, and when not.

#include "core/save_data.hpp"
#include "core/settings.hpp"
#include "story/idle_hint.hpp"
#include "story_fixture.hpp"

namespace {

using Step = IdleHint::Step;

// The defaults describe an early game: phone picture 0 and both safe states at PICTURE. The items
// go into the list of everything ever held, not into what the player carries now.
Save saveWith(const std::string& room, std::vector<std::string> everHeld, int phone = 0,
              SafeState safe = SafeState::PICTURE, SafeState temp = SafeState::PICTURE) {
    Save save;
    save.aptName = room;
    for (auto& item : everHeld) {
        save.equpeditemsList.emplace_back(item);
    }
    save.phoneImageIndex = phone;
    save.safeState = safe;
    save.tempState = temp;
    return save;
}

TEST(IdleHintSteps, TheNextStepIsTheFirstOneTheSaveHasNotDone) {
    const std::vector<std::string> tools{"FlatKey", "Flashlight", "Knife", "Charge"};
    struct Case {
        const char* label;
        Save save;
        Step expected;
    };
    // Has the same tools, phone and safe as the "safe open" case below; the room and the loaded
    // flag are what turn END_DOOR into DONE.
    Save reachedHiddenRoom = saveWith("apt_7", tools, 2, SafeState::OPEN_SAFE);
    reachedHiddenRoom.apt7IsLoad = true;
    // The cases follow the order of the story, and the order of the checks matters: a save with
    // only the knife still gets FLASHLIGHT, the earlier gap. The finished board may be recorded in
    // either of the two safe states, and both lead to OPEN_SAFE.
    const std::vector<Case> cases{
        {"a new game on the landing", saveWith("apt_0_0", {"Phone", "FlatKey"}), Step::ENTER_FLAT},
        {"inside, nothing found", saveWith("apt_0", {"Phone", "FlatKey"}), Step::FLASHLIGHT},
        // Items used up stay in the history: a knife once held counts after the cut.
        {"flashlight and knife", saveWith("apt_4", {"Flashlight", "Knife"}), Step::CHARGER},
        {"knife before flashlight", saveWith("apt_4", {"Knife"}), Step::FLASHLIGHT},
        {"all three found", saveWith("apt_1", tools), Step::CHARGE_PHONE},
        {"phone charged", saveWith("apt_3", tools, 1), Step::UNLOCK_PHONE},
        {"phone unlocked", saveWith("apt_3", tools, 2), Step::FUSE_BOARD},
        {"board done before the cut",
         saveWith("apt_2", tools, 2, SafeState::PICTURE, SafeState::CLOSE_SAFE_LIGHT),
         Step::OPEN_SAFE},
        {"board done after the cut", saveWith("apt_2", tools, 2, SafeState::CLOSE_SAFE_LIGHT),
         Step::OPEN_SAFE},
        {"cut, dark safe", saveWith("apt_2", tools, 2, SafeState::CLOSE_SAFE), Step::FUSE_BOARD},
        {"safe open", saveWith("apt_2", tools, 2, SafeState::OPEN_SAFE), Step::END_DOOR},
        {"hidden room reached", reachedHiddenRoom, Step::DONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdleHint::nextStep(c.save), c.expected) << c.label;
    }
}

class IdleHintTest : public StoryTest {
public:
    IdleHint& addHint(float delay) {
        IdleHint& hint = makeObject("Hints").addComponent<IdleHint>();
        hint.delaySeconds = delay;
        // One text per step, found by the step's number, so "hint 2" belongs to the knife and
        // "hint 3" to the charger. This relies on DONE being the last step and on the numbers
        // having no gaps.
        for (int step = 0; step < static_cast<int>(Step::DONE); ++step) {
            hint.hints.push_back("hint " + std::to_string(step));
        }
        return hint;
    }
    std::vector<std::string> hintsSaid() const {
        std::vector<std::string> said;
        for (const auto& text : lines.texts()) {
            // Searching from position 0 only makes this a prefix test; lines from the story itself
            // are left out.
            if (text.rfind("hint ", 0) == 0) {
                said.push_back(text);
            }
        }
        return said;
    }

    // As a member of the derived fixture it is destroyed before the base and its runtime.
    LineLog lines{runtime};
};

TEST_F(IdleHintTest, AHintComesAfterTheDelayAndAgainAfterEachFurtherDelay) {
    startIn("apt_4", [](SaveManager& s) { s.addEqupedItemToSave("Flashlight"); });
    addHint(30);
    PlayerManager::Instance()->OnControlEnable(true);
    runSeconds(29);
    EXPECT_TRUE(hintsSaid().empty());
    runSeconds(2);
    EXPECT_EQ(hintsSaid(), std::vector<std::string>{"hint 2"}) << "the knife is next";
    // 62 s in all, just past the second multiple of the 30 s delay.
    runSeconds(31);
    EXPECT_EQ(hintsSaid(), (std::vector<std::string>{"hint 2", "hint 2"}));
}

TEST_F(IdleHintTest, AStepDoneStartsTheWaitOver) {
    startIn("apt_4", [](SaveManager& s) { s.addEqupedItemToSave("Flashlight"); });
    addHint(30);
    PlayerManager::Instance()->OnControlEnable(true);
    runSeconds(20);
    // The next step changes from knife to charger here, which sets the wait back to zero after 20
    // s.
    save().addEqupedItemToSave("Knife");
    runSeconds(25);
    EXPECT_TRUE(hintsSaid().empty()) << "45 s played, but only 25 s since the knife";
    // 32 s since the knife, so the delay has passed once.
    runSeconds(7);
    EXPECT_EQ(hintsSaid(), std::vector<std::string>{"hint 3"}) << "the charger is next";
}

TEST_F(IdleHintTest, NoHintWhileThePlayerHasNoControlOrWithHintsOff) {
    startIn("apt_4");
    IdleHint& hint = addHint(10);
    PlayerManager::Instance()->OnControlEnable(false);
    // Waiting without control still counts: the 10 s delay runs out here, and only the showing is
    // put off.
    runSeconds(15);
    EXPECT_TRUE(hintsSaid().empty()) << "a close-up or a sequence holds the hint back";
    PlayerManager::Instance()->OnControlEnable(true);
    runSeconds(0.5);
    EXPECT_EQ(hintsSaid().size(), 1u) << "the held-back hint comes as soon as control is back";

    // Uses the settings already in the world if there are some, and makes a holder only when there
    // are none.
    Settings* settings = Settings::Find(runtime.world());
    if (settings == nullptr) {
        engine::SceneObject& holder = makeObject("SettingsHolder");
        holder.setTag(Settings::kTag);
        settings = &holder.addComponent<Settings>();
    }
    settings->HintsChange(false);
    // Three whole delays, so a hint that ignored the setting would have come by now.
    runSeconds(30);
    EXPECT_EQ(hintsSaid().size(), 1u);
    // Unlike lost control, switched-off hints hold the count at 0, so turning them on again begins
    // a full wait.
    EXPECT_FLOAT_EQ(hint.idleSeconds, 0) << "time with hints off does not count";
}

} // namespace

/*
 * Checks in which order and in which frame the engine calls a behaviour's lifecycle steps, resumes
 * its sequences, starts new objects and removes destroyed ones. Recorder components write
 * "label.step@frame" entries into one journal owned by the fixture, and the tests run a few frames
 * and compare the entries of a single frame with the expected list. Frame 0 stands for everything
 * done before the first frame has run. The last tests make a tick and a sequence throw, and check
 * that the failure is logged while the other steps go on.
 */
#include "support/engine_fixture.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::EngineTest;

// Writes every lifecycle step it sees into a shared journal, tagged with its name and frame.
class Recorder : public engine::Behaviour {
public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal(journal), label(std::move(label)) {}

    // Not owned. Every step writes through it, onDestroy included, so the vector has to outlive
    // the recorder.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    // Each hook may be left empty. It runs after its step is noted, so whatever it causes appears
    // later in the journal than the step itself.
    std::function<void(Recorder&)> onCreateHook, onTickHook, onLateHook;

    void note(const std::string& step) {
        journal->push_back(label + "." + step + "@" + std::to_string(frameCount()));
    }
    void onCreate() override {
        note("create");
        if (onCreateHook) {
            onCreateHook(*this);
        }
    }
    void onFirstFrame() override { note("first"); }
    void fixedTick() override { note("fixed"); }
    void tick() override {
        note("tick");
        if (onTickHook) {
            onTickHook(*this);
        }
    }
    void lateTick() override {
        note("late");
        if (onLateHook) {
            onLateHook(*this);
        }
    }
    void onDestroy() override { note("destroy"); }
};

class FrameOrderTest : public EngineTest {
public:
    // The recorders write into the journal until they are destroyed, so they go first.
    ~FrameOrderTest() override { runtime.world().destroyAll(); }

    // Outside a creation batch onCreate has already run when this returns, so an onCreateHook set
    // on the result comes too late. Tick and late hooks can still be set.
    Recorder& add(const std::string& label, engine::SceneObject* on = nullptr) {
        engine::SceneObject& object = on ? *on : makeObject(label);
        return object.addComponent<Recorder>(&journal, label);
    }
    // The journal entries of one frame, in order.
    std::vector<std::string> frame(int n) const {
        // For n = 2, "a.tick@2" gives "a.tick". The "@" in the suffix keeps frame 1 from matching
        // "@11", and the size test keeps the subtraction below from wrapping around.
        std::vector<std::string> out;
        std::string suffix = "@" + std::to_string(n);
        for (const auto& e : journal) {
            if (e.size() > suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(e.substr(0, e.size() - suffix.size()));
            }
        }
        return out;
    }
    // A member of the derived fixture, so it is gone before the base's runtime is. That is why the
    // destructor above has to empty the world itself.
    std::vector<std::string> journal;
    std::uint64_t base = 0; // the frame count when a case begins
};

engine::Sequence noteEachPhase(Recorder& r) {
    r.note("seq-start");
    co_await engine::nextFrame();
    r.note("seq-next");
    co_await engine::endOfFrame();
    r.note("seq-end");
}

TEST_F(FrameOrderTest, CallsWithinAFrameFollowTheFixedOrder) {
    Recorder& r = add("a");
    runFrames(1, 0.02f); // exactly one fixed step
    r.startSequence("phases", noteEachPhase(r));
    runFrames(1, 0.02f);
    EXPECT_EQ(frame(0), (std::vector<std::string>{"a.create"}));
    // Started between frames 1 and 2, so its first step is stamped with frame 1.
    EXPECT_EQ(frame(1),
              (std::vector<std::string>{"a.first", "a.fixed", "a.tick", "a.late", "a.seq-start"}));
    // nextFrame resumes between the ticks and the late ticks, endOfFrame after the late ticks.
    // "first" is absent because it ran in frame 1.
    EXPECT_EQ(frame(2),
              (std::vector<std::string>{"a.fixed", "a.tick", "a.seq-next", "a.late", "a.seq-end"}));
}

// Where an object is created decides the frame of its first frame step.
struct CreationCase {
    const char* name;
    std::function<void(FrameOrderTest&, Recorder& host)> arrange;
    // Counted from the fixture's base, not from frame 0.
    int expectedFirstFrame;
};

TEST_F(FrameOrderTest, ObjectsCreatedDuringAFrameStartInTheNextFrame) {
    const std::vector<CreationCase> cases = {
        {"in another's onCreate before the first frame",
         [](FrameOrderTest& t, Recorder& host) {
             (void)host;
             // A batch holds onCreate back until the hook is in place, as a template would.
             t.runtime.world().beginCreationBatch();
             t.add("host").onCreateHook = [&t](Recorder&) { t.add("child"); };
             t.runtime.world().endCreationBatch();
         },
         1},
        {"during a tick of frame 2",
         [](FrameOrderTest& t, Recorder& host) {
             host.onTickHook = [&t](Recorder& self) {
                 if (self.frameCount() == t.base + 2 && !t.runtime.world().findByName("child")) {
                     t.add("child");
                 }
             };
         },
         3},
        {"during a late tick of frame 2",
         [](FrameOrderTest& t, Recorder& host) {
             host.onLateHook = [&t](Recorder& self) {
                 if (self.frameCount() == t.base + 2 && !t.runtime.world().findByName("child")) {
                     t.add("child");
                 }
             };
         },
         3},
    };
    // The cases share one runtime whose frame count keeps growing: each uses four frames and one
    // for clearing up, so base is 0, 5 and 10. "Frame 2" of the second case is therefore frame 7,
    // and its child must start in frame 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the search below would find the child.first entry of the case before.
        journal.clear();
        base = runtime.clock().frame;
        Recorder& host = add("driver");
        c.arrange(*this, host);
        runFrames(4);
        auto it = std::find_if(journal.begin(), journal.end(), [](const std::string& e) {
            return e.rfind("child.first@", 0) == 0;
        });
        ASSERT_TRUE(it != journal.end()) << testing::PrintToString(journal);
        EXPECT_EQ(*it, "child.first@" + std::to_string(base + c.expectedFirstFrame));
        // Its first tick follows in the same frame, never before the first frame step.
        auto tick = std::find(journal.begin(), journal.end(),
                              "child.tick@" + std::to_string(base + c.expectedFirstFrame));
        EXPECT_TRUE(tick != journal.end() && tick > it);
        for (const auto& root : runtime.world().roots()) {
            runtime.world().destroy(*root);
        }
        // Destruction is deferred, so this frame carries it out. A child left over would make the
        // next case's findByName guard skip creating its own.
        runFrames(1);
    }
}

TEST_F(FrameOrderTest, ObjectCreatedBySequenceStartsNextFrame) {
    Recorder& host = add("host");
    struct Spawner {
        static engine::Sequence run(FrameOrderTest& t) {
            // The fixture comes in as a parameter, which the coroutine keeps in its own frame.
            // Captures of a lambda would live in the closure, which would then have to outlive the
            // sequence.
            co_await engine::nextFrame(); // resumes in frame 1's sequence phase
            t.add("child");
        }
    };
    host.startSequence("spawn", Spawner::run(*this));
    runFrames(3);
    EXPECT_EQ(frame(1),
              (std::vector<std::string>{"host.first", "host.tick", "child.create", "host.late"}));
    // The child's first-frame step comes ahead of the older host's tick.
    EXPECT_EQ(frame(2)[0], "child.first");
}

TEST_F(FrameOrderTest, DestructionDuringATickTakesEffectAfterTheUpdatePass) {
    Recorder& victim = add("victim");
    Recorder& killer = add("killer");
    engine::Ref<Recorder> victimRef(victim);
    bool aliveDuringLateTick = false;
    struct Waiter {
        static engine::Sequence run(Recorder& r) {
            for (;;) {
                co_await engine::nextFrame();
                r.note("seq");
            }
        }
    };
    // This loop never ends by itself, so the running count of 0 at the end shows that destroying
    // the owner stopped it.
    victim.startSequence("loop", Waiter::run(victim));
    killer.onTickHook = [&](Recorder& self) {
        if (self.frameCount() == 2) {
            runtime.world().destroy(victimRef->object());
        }
    };
    killer.onLateHook = [&](Recorder& self) {
        if (self.frameCount() == 2) {
            aliveDuringLateTick = static_cast<bool>(victimRef);
        }
    };
    runFrames(3);
    EXPECT_TRUE(aliveDuringLateTick);
    EXPECT_FALSE(victimRef);
    // A reference to a destroyed component throws when used instead of reaching into freed memory.
    EXPECT_THROW(victimRef->note("x"), engine::MissingObjectError);
    // Destroyed after the late ticks of frame 2; nothing of it runs in frame 3.
    auto f2 = frame(2);
    EXPECT_EQ(f2.back(), "victim.destroy");
    for (const auto& e : frame(3)) {
        EXPECT_EQ(e.rfind("victim", 0), std::string::npos) << e;
    }
    EXPECT_EQ(runtime.scheduler().runningCount(), 0);
}

class Thrower : public engine::Behaviour {
public:
    void tick() override { throw std::runtime_error("boom"); }
};

TEST_F(FrameOrderTest, AFailureInOneTickDoesNotStopTheOthers) {
    // Added before "good", so the throwing tick comes ahead of the one that must still run.
    makeObject("bad").addComponent<Thrower>();
    add("good");
    runFrames(2, 0.02f);
    EXPECT_EQ(frame(2), (std::vector<std::string>{"good.fixed", "good.tick", "good.late"}));
    // One error for each of the two frames: a tick that threw is called again in the next frame.
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.contains("Failure in bad.Thrower.tick: runtime_error: boom"));
}

engine::Sequence failAfterAFrame() {
    co_await engine::nextFrame();
    throw std::logic_error("step failed");
}

TEST_F(FrameOrderTest, AFailureInASequenceEndsOnlyThatSequence) {
    Recorder& r = add("r");
    auto failing = r.startSequence("failing", failAfterAFrame());
    // The sequence reaches its first wait in frame 0 and throws in frame 1. Frame 2 then shows
    // that its owner still gets all its steps.
    runFrames(2, 0.02f);
    EXPECT_FALSE(r.isSequenceRunning(failing));
    EXPECT_TRUE(log.contains("Failure in r.Recorder sequence failing: logic_error: step failed"));
    EXPECT_EQ(frame(2), (std::vector<std::string>{"r.fixed", "r.tick", "r.late"}));
}

} // namespace

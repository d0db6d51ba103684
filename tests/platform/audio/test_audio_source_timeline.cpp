/*
 * Plays a one-second clip through a table of timed scripts and checks at set game times whether it
 * plays, where it stands and whether it is paused. The parameterised test walks game time frame by
 * frame with one cursor for actions and one for expectations, applying what is due before checking
 * what is due. The cursors only move forward, so both lists of a case must be in order of time. A
 * last test checks the clip's end again with the engine's default frame step.
 */
#include "audio_test_support.hpp"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using audio_testing::AudioTest;
using audio_testing::makeClip;
using engine::AudioSource;

// Actions with the same time run in listed order: the case without a clip clears the clip at 0 and
// then calls play, also at 0.
struct Action {
    double at; // game time at which it happens, between frames
    // Gets the audio system as well as the source, so that a case can also pause the listener.
    std::function<void(AudioSource&, engine::AudioSystem&)> act;
};
struct Expect {
    double at;
    // True during a start delay and under a listener pause, but false while the source itself is
    // paused.
    bool playing;
    // Position in the clip, not game time: 0 during a delay and again after a stop or the end.
    double time;
    // The source's own pause only; a listener pause leaves it false.
    bool paused = false;
};
// `expects` must not be empty, since its last entry decides how long the case runs.
struct TimelineCase {
    std::string name;
    bool loop;
    std::vector<Action> actions;
    std::vector<Expect> expects;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

// This and the functions below share the signature of `Action::act`, so the table can name them
// directly; steps with an argument, such as a delay, are lambdas.
void play(AudioSource& s, engine::AudioSystem&) {
    s.play();
}
void pause(AudioSource& s, engine::AudioSystem&) {
    s.pause();
}
void resume(AudioSource& s, engine::AudioSystem&) {
    s.resume();
}
void stop(AudioSource& s, engine::AudioSystem&) {
    s.stop();
}
// Goes through the audio system and leaves the source alone, so the hold comes from outside the
// source.
void listenerPause(AudioSource&, engine::AudioSystem& a) {
    a.setListenerPaused(true);
}
void listenerResume(AudioSource&, engine::AudioSystem& a) {
    a.setListenerPaused(false);
}

// A one-second clip through every way its state changes over game time.
const std::vector<TimelineCase> kTimelines = {
    {"ends by its length, in the first frame at or past the end",
     false,
     {{0, play}},
     {{0, true, 0}, {0.875, true, 0.875}, {1.0, false, 0}, {2.0, false, 0}}},
    {"a loop wraps and never ends",
     true,
     {{0, play}},
     {{0.875, true, 0.875}, {1.0, true, 0}, {2.25, true, 0.25}, {10.0, true, 0}}},
    {"play while playing restarts from the start",
     false,
     {{0, play}, {0.5, play}},
     {{0.625, true, 0.125}, {1.25, true, 0.75}, {1.5, false, 0}}},
    {"stop rewinds and ends",
     false,
     {{0, play}, {0.5, stop}},
     {{0.5, false, 0}, {0.625, false, 0}}},
    {"a pause holds the position until resume",
     false,
     {{0, play}, {0.5, pause}, {1.5, resume}},
     {{0.75, false, 0.5, true}, {1.5, true, 0.5}, {1.875, true, 0.875}, {2.0, false, 0}}},
    {"a delayed start plays when its delay is over, counting as playing meanwhile",
     false,
     {{0, [](AudioSource& s, engine::AudioSystem&) { s.playDelayed(0.5); }}},
     {{0.25, true, 0}, {0.5, true, 0}, {0.75, true, 0.25}, {1.375, true, 0.875}, {1.5, false, 0}}},
    {"a paused delay does not count down",
     false,
     {{0, [](AudioSource& s, engine::AudioSystem&) { s.playDelayed(0.5); }},
      {0.25, pause},
      {1.25, resume}},
     {{1.0, false, 0, true}, {1.375, true, 0}, {1.75, true, 0.25}, {2.5, false, 0}}},
    {"the listener pause holds the clip but it still counts as playing",
     false,
     {{0, play}, {0.25, listenerPause}, {0.75, listenerResume}},
     {{0.5, true, 0.25}, {0.75, true, 0.25}, {1.375, true, 0.875}, {1.5, false, 0}}},
    {"ending a loop lets the pass that sounds finish",
     true,
     {{0, play}, {2.25, [](AudioSource& s, engine::AudioSystem&) { s.setLoop(false); }}},
     {{2.5, true, 0.5}, {2.875, true, 0.875}, {3.0, false, 0}}},
    {"changing the clip stops the one playing",
     false,
     {{0, play},
      {0.25, [](AudioSource& s, engine::AudioSystem&) { s.setClip(makeClip("other", 1.0)); }}},
     {{0.25, false, 0}, {0.5, false, 0}}},
    {"setting the same clip again changes nothing",
     false,
     {{0, play}, {0.25, [](AudioSource& s, engine::AudioSystem&) { s.setClip(s.clip()); }}},
     {{0.5, true, 0.5}}},
    {"play without a clip plays nothing",
     false,
     {{0, [](AudioSource& s, engine::AudioSystem&) { s.setClip(nullptr); }}, {0, play}},
     {{0, false, 0}, {0.5, false, 0}}},
    {"a pause while nothing plays does nothing",
     false,
     {{0, pause}, {0.25, play}},
     {{0, false, 0, false}, {0.5, true, 0.25}}},
    {"a pause of an ended clip does not bring it back",
     false,
     {{0, play}, {1.5, pause}, {2.0, resume}},
     {{1.5, false, 0, false}, {2.0, false, 0}}},
};

class AudioTimelineTest : public AudioTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(AudioTimelineTest, FollowsGameTime) {
    const TimelineCase& c = GetParam();
    AudioSource& source = addSource("Speaker", makeClip("tone", 1.0));
    source.setLoop(c.loop);

    double end = c.expects.back().at;
    std::size_t nextAction = 0, nextExpect = 0;
    // Steps of 1/8 add up exactly in binary, so `t` does not drift however long the case; an
    // action or expectation between two steps would wait for the next one.
    for (double t = 0; t <= end + 1e-9; t += audio_testing::kStep) {
        runUntil(t);
        // Actions go first, so an expectation at the same time sees their effect. In the case of
        // the paused delay, 0.25 of the 0.5 is left at the pause, the resume at 1.25 moves the
        // start to 1.5, and the clip stands at 0.25 at 1.75 and ends at 2.5.
        while (nextAction < c.actions.size() && c.actions[nextAction].at <= t + 1e-9) {
            c.actions[nextAction++].act(source, audio());
        }
        while (nextExpect < c.expects.size() && c.expects[nextExpect].at <= t + 1e-9) {
            const Expect& e = c.expects[nextExpect++];
            SCOPED_TRACE("at " + std::to_string(e.at));
            EXPECT_EQ(source.isPlaying(), e.playing);
            EXPECT_DOUBLE_EQ(source.time(), e.time);
            EXPECT_EQ(source.isPaused(), e.paused);
        }
    }
    // Catches an expectation that was never reached, for instance one listed out of order.
    EXPECT_EQ(nextExpect, c.expects.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioTimelineTest, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters become underscores. Case names must
                             // still differ after that.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters: `isalnum` is undefined for a negative `char`.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

// With the game's own 1/60 s frames the clip ends in the same frame as a sequence's wait of its
// length: the first whose game time is at or past the end.
TEST_F(AudioTest, EndsInTheFirstFrameAtOrPastItsLengthWithRealFrameSteps) {
    AudioSource& source = addSource("Voice", makeClip("line", 0.5));
    source.play();
    int frames = 0;
    double previous = runtime.clock().time;
    while (source.isPlaying()) {
        // Keeps the time before the latest frame, to show that the clip did not end a frame late.
        previous = runtime.clock().time;
        runFrames(1);
        ++frames;
        // Ends the loop if the clip never stops.
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 30);
    EXPECT_LT(previous, 0.5);
    // Thirty added steps of 1/60 may fall a hair short of 0.5, hence the slack.
    EXPECT_GE(runtime.clock().time, 0.5 - 1e-9);
}

} // namespace

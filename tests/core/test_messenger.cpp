/*
 * Pins down the message bus: which handlers a broadcast calls and in what order, how handlers are
 * matched on removal, and what a refused operation throws. Messengers of different argument types
 * share one table keyed by event name, so the listeners present fix the signature of a name, and a
 * mismatch raises an exception. Recorder objects append to a common list of calls, which shows the
 * order across owners. handlerCount looks straight into the table to see whether an entry was
 * kept, changed or erased.
 */
#include "core/messenger.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The bus table lives for the whole process, so each test uses names of its own.
std::string uniqueName(const std::string& stem) {
    // One counter serves all stems, so numbers do not repeat even between tests. Some tests end
    // with handlers still registered whose owners and captured locals are gone; a reused name
    // would call them.
    static int counter = 0;
    return "test." + stem + "." + std::to_string(++counter);
}

std::string withName(std::string text, const std::string& name) {
    // Replaces the first {0} only, and the text must contain one: without it find gives npos and
    // replace throws std::out_of_range. "message {0} but" with test.failure.1 becomes "message
    // test.failure.1 but".
    return text.replace(text.find("{0}"), 3, name);
}

// -1 when the name has no entry.
int handlerCount(const std::string& name) {
    auto& table = MessengerInternal::eventTable();
    // find, unlike operator[], does not create an entry, so asking for the count leaves the table
    // as it is. An entry that exists without handlers gives 0, which is distinct from -1.
    auto found = table.find(name);
    return found == table.end() ? -1 : static_cast<int>(found->second.handlers.size());
}

// A listener as the game writes them: an owner with member functions.
struct Recorder {
    // Borrowed from the test and shared by its recorders, so one list holds the calls of several
    // owners in the order they happened.
    std::vector<std::string>* calls;
    std::string label;

    void OnEvent() { calls->push_back(label); }
    void OnFlag(bool value) { calls->push_back(label + (value ? ":true" : ":false")); }
    void OnNumber(float value) { calls->push_back(label + ":" + std::to_string(value)); }
    // Leaves a trace and returns a value that can be told from its argument: owner a with 4
    // records "a?4" and returns 40.
    int Answer(int value) {
        calls->push_back(label + "?" + std::to_string(value));
        return value * 10;
    }
};

// Says which of the two exception types a case must raise: ListenerException for adding and
// removing, BroadcastException for broadcasting.
enum class Failure { Listener, Broadcast };

// One refused operation. arrange brings the name into its starting state and must succeed; act
// must throw, with message as the expected text once {0} is filled in.
struct FailureCase {
    const char* title;
    std::function<void(const std::string&, Recorder&)> arrange;
    std::function<void(const std::string&, Recorder&)> act;
    Failure failure;
    const char* message;
};

// Kept at namespace scope because the cases store its c_str(), which must stay valid while they
// are used.
const std::string kSignatureMismatch =
    "Broadcasting message {0} but listeners have a different signature than the broadcaster.";

// Each case gets a fresh name, is arranged, counted, made to fail and counted again. Both the
// exception's type and its full text are compared, so a change of wording in the bus has to be
// repeated here.
TEST(MessengerFailures, ReportTheirMessageAndLeaveTheTableAsItWas) {
    const auto nothing = [](const std::string&, Recorder&) {};
    const auto boolListener = [](const std::string& name, Recorder& r) {
        Messenger<bool>::AddListener(name, &r, &Recorder::OnFlag);
    };
    const auto emptyEntry = [](const std::string& name, Recorder&) {
        // The cast picks the callback made from a plain function pointer. Registering a null one
        // leaves an entry for the name that has no handler to call, a state different from a name
        // never used.
        Messenger<bool>::AddListener(name, Callback<bool>(static_cast<void (*)(bool)>(nullptr)));
    };
    const std::vector<FailureCase> cases = {
        {"broadcast without listener", nothing,
         [](const std::string& name, Recorder&) { Messenger<bool>::Broadcast(name, true); },
         Failure::Broadcast, "Broadcasting message {0} but no listener found."},
        {"float listener added under bool listeners", boolListener,
         [](const std::string& name, Recorder& r) {
             Messenger<float>::AddListener(name, &r, &Recorder::OnNumber);
         },
         Failure::Listener,
         "Attempting to add listener with inconsistent signature for event type {0}. Current "
         "listeners have type Callback<bool> and listener being added has type Callback<float>"},
        {"removal under a name never used", nothing,
         [](const std::string& name, Recorder& r) {
             Messenger<bool>::RemoveListener(name, &r, &Recorder::OnFlag);
         },
         Failure::Listener,
         "Attempting to remove listener for type {0} but Messenger doesn't know about this event "
         "type."},
        {"removal of another signature", boolListener,
         [](const std::string& name, Recorder& r) {
             Messenger<float>::RemoveListener(name, &r, &Recorder::OnNumber);
         },
         Failure::Listener,
         "Attempting to remove listener with inconsistent signature for event type {0}. Current "
         "listeners have type Callback<bool> and listener being removed has type "
         "Callback<float>"},
        {"removal from an entry without handlers", emptyEntry,
         [](const std::string& name, Recorder& r) {
             Messenger<bool>::RemoveListener(name, &r, &Recorder::OnFlag);
         },
         Failure::Listener,
         "Attempting to remove listener with for event type {0} but current listener is null."},
        {"broadcast to an entry without handlers", emptyEntry,
         [](const std::string& name, Recorder&) { Messenger<bool>::Broadcast(name, true); },
         Failure::Broadcast, kSignatureMismatch.c_str()},
        {"broadcast with other argument types", boolListener,
         [](const std::string& name, Recorder&) { Messenger<int>::Broadcast(name, 1); },
         Failure::Broadcast, kSignatureMismatch.c_str()},
        {"broadcast for results to handlers without results", boolListener,
         [](const std::string& name, Recorder&) {
             Messenger<bool>::Broadcast<int>(name, true, [](int) {});
         },
         Failure::Broadcast, kSignatureMismatch.c_str()},
    };

    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = uniqueName("failure");
        std::vector<std::string> calls;
        Recorder recorder{&calls, "r"};
        c.arrange(name, recorder);
        // Counted after arrange, so the handlers it registered belong to the baseline: 1 where the
        // bool listener was added, -1 where nothing was.
        const int handlersBefore = handlerCount(name);

        const std::string expected = withName(c.message, name);
        try {
            c.act(name, recorder);
            // Reached only if act returns normally. ADD_FAILURE records the failure without
            // throwing, so neither catch block runs after it.
            ADD_FAILURE() << "no failure raised";
        } catch (const ListenerException& error) {
            // Arriving in this block already shows the type thrown; the comparison checks that it
            // is the one the case asks for.
            EXPECT_EQ(c.failure, Failure::Listener);
            EXPECT_EQ(error.what(), expected);
        } catch (const BroadcastException& error) {
            EXPECT_EQ(c.failure, Failure::Broadcast);
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_EQ(handlerCount(name), handlersBefore);
        EXPECT_TRUE(calls.empty()) << "a handler ran during a failed operation";
    }
}

TEST(Messenger, BroadcastWithoutListenerIsQuietWhenNoListenerIsRequired) {
    const std::string name = uniqueName("optional");
    EXPECT_NO_THROW(Messenger<bool>::Broadcast(name, true, MessengerMode::DONT_REQUIRE_LISTENER));
    // The permitted broadcast does not create an entry for the name either.
    EXPECT_EQ(handlerCount(name), -1);
}

TEST(Messenger, BoolListenersKeepWorkingAfterARefusedFloatListener) {
    const std::string name = uniqueName("mixed");
    std::vector<std::string> calls;
    Recorder recorder{&calls, "r"};
    Messenger<bool>::AddListener(name, &recorder, &Recorder::OnFlag);
    // The same owner is used for both signatures, so the refusal comes from the argument type and
    // not from who is listening.
    EXPECT_THROW(Messenger<float>::AddListener(name, &recorder, &Recorder::OnNumber),
                 ListenerException);
    Messenger<bool>::Broadcast(name, true);
    EXPECT_EQ(calls, std::vector<std::string>{"r:true"});
}

TEST(Messenger, CallsHandlersInOrderOfRegistrationWithDuplicates) {
    const std::string name = uniqueName("order");
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Messenger<>::AddListener(name, &a, &Recorder::OnEvent);
    Messenger<>::AddListener(name, &b, &Recorder::OnEvent);
    // A second registration of the same owner and member is kept as its own entry, so a is called
    // twice in one broadcast.
    Messenger<>::AddListener(name, &a, &Recorder::OnEvent);

    Messenger<>::Broadcast(name);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    // Removal takes the last registration that matches, so the first "a" stays in front.
    calls.clear();
    Messenger<>::RemoveListener(name, &a, &Recorder::OnEvent);
    Messenger<>::Broadcast(name);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(Messenger, HandlersAreEqualByOwnerAndOperation) {
    const std::string name = uniqueName("equality");
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Messenger<bool>::AddListener(name, Callback<bool>(&a, &Recorder::OnFlag));

    // Other owner, other operation (of the same signature), never added: no change, no failure.
    Messenger<bool>::RemoveListener(name, Callback<bool>(&b, &Recorder::OnFlag));
    // Same owner as the registered handler and a matching argument type, but the operation is
    // identified by a string here, so it does not equal the member function.
    Messenger<bool>::RemoveListener(
        name, Callback<bool>::bind(&a, "OnFlag", [](bool) {})); // bound by name, not by member
    EXPECT_EQ(handlerCount(name), 1);

    // A handle built anew for the same owner and member removes the one registered.
    Messenger<bool>::RemoveListener(name, Callback<bool>(&a, &Recorder::OnFlag));
    // Removing the last handler erases the whole entry, giving -1 and not 0. The next broadcast
    // therefore fails as it would for a name never used.
    EXPECT_EQ(handlerCount(name), -1);
    EXPECT_THROW(Messenger<bool>::Broadcast(name, true), BroadcastException);

    // The same holds for handlers bound to a callable under an operation name.
    Messenger<bool>::AddListener(name, Callback<bool>::bind(&a, "flag", [](bool) {}));
    // The two lambdas have different types although they look alike, so this removal works only
    // because owner and operation name are compared and the callable is not.
    Messenger<bool>::RemoveListener(name, Callback<bool>::bind(&a, "flag", [](bool) {}));
    EXPECT_EQ(handlerCount(name), -1);
}

// The first handler changes the registrations while the broadcast is running. The first broadcast
// still follows the old list, and the second shows the new one.
TEST(Messenger, ABroadcastCallsExactlyTheHandlersRegisteredWhenItBegan) {
    const std::string name = uniqueName("changing");
    std::vector<std::string> calls;
    Recorder late{&calls, "late"};
    // Only the addresses are used, as three distinct owners; the values are never read.
    int owners[3] = {};
    const auto removeAll = [&](bool) {
        calls.push_back("first");
        // Removes the handler that is running at this moment. The callable may be null, since
        // matching looks at owner and name only.
        Messenger<bool>::RemoveListener(name, Callback<bool>::bind(&owners[0], "h", nullptr));
        Messenger<bool>::RemoveListener(name, Callback<bool>::bind(&owners[1], "h", nullptr));
        // Added during the broadcast, so it is not called in this round; it goes behind "third"
        // and is heard in the next.
        Messenger<bool>::AddListener(name, &late, &Recorder::OnFlag);
    };
    Messenger<bool>::AddListener(name, Callback<bool>::bind(&owners[0], "h", removeAll));
    Messenger<bool>::AddListener(
        name, Callback<bool>::bind(&owners[1], "h", [&](bool) { calls.push_back("second"); }));
    Messenger<bool>::AddListener(
        name, Callback<bool>::bind(&owners[2], "h", [&](bool) { calls.push_back("third"); }));

    Messenger<bool>::Broadcast(name, true);
    // "second" is still called although "first" has removed it, and "late" is absent although it
    // is registered by then.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    calls.clear();
    Messenger<bool>::Broadcast(name, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late:false"}));
}

// A behaviour that listens and forgets to stop listening when it is destroyed.
class ForgetfulListener : public engine::Behaviour {
public:
    // Points to a counter in the test, which can still be read after the behaviour has been
    // destroyed.
    int* seen = nullptr;
    void OnFlag(bool) { ++*seen; }
};

TEST(Messenger, AListenerDestroyedWithoutRemovingItsHandlerFailsTheBroadcastLoudly) {
    engine::Runtime runtime;
    const std::string name = uniqueName("forgotten");
    int forgottenCalls = 0;
    std::vector<std::string> calls;
    Recorder living{&calls, "living"};
    engine::SceneObject& object = runtime.world().createObject("Forgetful");
    auto& forgetful = object.addComponent<ForgetfulListener>();
    forgetful.seen = &forgottenCalls;
    Messenger<bool>::AddListener(name, &forgetful, &ForgetfulListener::OnFlag);
    Messenger<bool>::AddListener(name, &living, &Recorder::OnFlag);
    // Shows that both handlers work while the object lives: one forgotten call and one
    // "living:true" are the baseline for the checks below.
    Messenger<bool>::Broadcast(name, true);
    runtime.world().destroy(object);
    // A frame is run after destroy, so that the destruction has been carried out before the next
    // broadcast.
    runtime.runFrame(1.0f / 60.0f);

    EXPECT_THAT([&] { Messenger<bool>::Broadcast(name, false); },
                testing::ThrowsMessage<BroadcastException>(testing::AllOf(
                    testing::StartsWith("Broadcasting message " + name + " but a listener of "),
                    testing::EndsWith("ForgetfulListener was destroyed without removing its "
                                      "handler."))));
    EXPECT_EQ(forgottenCalls, 1) << "the dead listener is never called";
    EXPECT_EQ(calls, (std::vector<std::string>{"living:true"})) << "nor is anyone else then";

    // The dead handler is gone: the living listener hears the next broadcast.
    Messenger<bool>::Broadcast(name, true);
    // The failed broadcast dropped the dead handler itself, so the same call now succeeds without
    // any RemoveListener for it.
    EXPECT_EQ(calls, (std::vector<std::string>{"living:true", "living:true"}));
    Messenger<bool>::RemoveListener(name, &living, &Recorder::OnFlag);
    // Only the living handler was left, so removing it erases the entry.
    EXPECT_EQ(handlerCount(name), -1);
}

TEST(Messenger, AFailingHandlerEndsTheBroadcast) {
    const std::string name = uniqueName("throwing");
    std::vector<std::string> calls;
    int owners[2] = {};
    Messenger<std::string>::AddListener(
        name, Callback<std::string>::bind(&owners[0], "h",
                                          [](std::string text) { throw std::out_of_range(text); }));
    Messenger<std::string>::AddListener(
        name, Callback<std::string>::bind(&owners[1], "h",
                                          [&](std::string text) { calls.push_back(text); }));
    // The handler's own exception reaches the caller unchanged. The second handler is not called,
    // but both stay registered, so the next broadcast would throw again.
    EXPECT_THROW(Messenger<std::string>::Broadcast(name, "line"), std::out_of_range);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(handlerCount(name), 2);
}

TEST(Messenger, ResultsReachTheCallerOneHandlerAtATime) {
    const std::string name = uniqueName("results");
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Messenger<int>::AddListener(name, &a, &Recorder::Answer);
    Messenger<int>::AddListener(name, &b, &Recorder::Answer);

    // The angle brackets name the result type and the last argument receives each result. The
    // handlers write to the same list as this callback, which makes the interleaving visible.
    Messenger<int>::Broadcast<int>(name, 4,
                                   [&](int result) { calls.push_back(std::to_string(result)); });
    // Each result is delivered before the next handler runs; collecting them first would give
    // "a?4", "b?4", "40", "40".
    EXPECT_EQ(calls, (std::vector<std::string>{"a?4", "40", "b?4", "40"}));

    // A handler without a result does not join them.
    EXPECT_THROW(Messenger<int>::AddListener(name, Callback<int>::bind(&a, "plain", [](int) {})),
                 ListenerException);
    Messenger<int>::RemoveListener(name, &a, &Recorder::Answer);
    Messenger<int>::RemoveListener(name, &b, &Recorder::Answer);
    EXPECT_EQ(handlerCount(name), -1);
}

TEST(Messenger, CarriesTwoAndThreeArguments) {
    const std::string name = uniqueName("arguments");
    std::string seen;
    int owner = 0;
    Messenger<int, std::string>::AddListener(
        name, Callback<int, std::string>::bind(
                  &owner, "h", [&](int n, std::string s) { seen = std::to_string(n) + s; }));
    Messenger<int, std::string>::Broadcast(name, 7, "x");
    EXPECT_EQ(seen, "7x");

    // Same name, three arguments: refused, naming both signatures.
    try {
        Messenger<int, std::string, bool>::AddListener(
            name,
            Callback<int, std::string, bool>::bind(&owner, "h3", [](int, std::string, bool) {}));
        ADD_FAILURE() << "no failure raised";
    } catch (const ListenerException& error) {
        // Only this part of the message is searched for, since the text before it contains the
        // generated name. std::string appears as plain string in the signatures.
        EXPECT_NE(std::string(error.what())
                      .find("Current listeners have type Callback<int, "
                            "string> and listener being added has type "
                            "Callback<int, string, bool>"),
                  std::string::npos)
            << error.what();
    }
}

TEST(GameEvents, NamesAreTheirOwnValues) {
    // EXPECT_STREQ compares the characters; comparing the pointers would say nothing about the
    // text that serves as the key in the table.
    EXPECT_STREQ(GameEvent::ITEM_EQUPPED, "ITEM_EQUPPED");
    EXPECT_STREQ(GameEvent::CONTROL_ENABLE, "CONTROL_ENABLE");
    EXPECT_STREQ(StartupEvent::MANAGERS_PROGRESS, "MANAGERS_PROGRES");
}

} // namespace

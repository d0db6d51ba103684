#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    friend bool operator==(ListenerId, ListenerId) = default;
};

// Reports a failure that left a listener, so that it ends that listener only (defined with the
// widgets, where it writes the log line).
void reportListenerFailure(std::string_view where);

// A list of callbacks that game code subscribes to, e.g. a button's click or a slider's change.
// Listeners run in the order they subscribed; a failure that leaves one is logged under the
// widget's name and the others still run. Subscribing or unsubscribing during a notification
// takes effect from the next one.
template <class... Args> class Notifier {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId subscribe(Listener listener) {
        ListenerId id{nextId_++};
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void unsubscribe(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    // `where` names the source in failure lines, e.g. "Menu/Start.Button.onClick".
    void notify(std::string_view where, Args... args) const {
        auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            try {
                listener(args...);
            } catch (...) {
                reportListenerFailure(where);
            }
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    std::uint64_t nextId_ = 1;
};

} // namespace engine

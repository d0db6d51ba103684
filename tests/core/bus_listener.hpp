#pragma once

#include "core/messenger.hpp"

#include <string>
#include <vector>

// Records what one event carries while it lives, and unregisters itself at the end of the test
// even when the test fails half-way.
template <class T> class RecordingListener {
public:
    explicit RecordingListener(std::string eventType) : eventType_(std::move(eventType)) {
        Messenger<T>::AddListener(eventType_, this, &RecordingListener::OnEvent);
    }
    ~RecordingListener() {
        Messenger<T>::RemoveListener(eventType_, this, &RecordingListener::OnEvent);
    }
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;

    void OnEvent(T value) { received.push_back(std::move(value)); }

    std::vector<T> received;

private:
    std::string eventType_;
};

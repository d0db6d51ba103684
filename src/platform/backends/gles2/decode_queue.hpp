#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace engine::gles2 {

// Decodes files on one worker thread (pictures, sounds), so that neither loading content nor a
// frame waits for a decode unless it needs that very file now. Results are handed out once.
template <class Decoded> class DecodeQueue {
public:
    struct Result {
        std::optional<Decoded> value; // absent when decoding failed
        std::string error;
    };
    using Decoder = std::function<Decoded(const std::string& path)>;

    // `decode` runs on the worker and reports failure by throwing.
    explicit DecodeQueue(Decoder decode) : decode_(std::move(decode)), worker_([this] { run(); }) {}
    ~DecodeQueue() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        worker_.join();
    }
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    // Queues a file unless it is queued, being decoded or finished and not taken. Urgent
    // requests go ahead of the others.
    void request(const std::string& path, bool urgent = false) {
        {
            std::lock_guard lock(mutex_);
            if (working_ == path || done_.count(path) > 0) {
                return;
            }
            auto queued = std::find(queue_.begin(), queue_.end(), path);
            if (queued != queue_.end()) {
                if (!urgent) {
                    return;
                }
                queue_.erase(queued);
            }
            if (urgent) {
                queue_.push_front(path);
            } else {
                queue_.push_back(path);
            }
        }
        wake_.notify_one();
    }

    // The result, if it is finished.
    std::optional<Result> take(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto found = done_.find(path);
        if (found == done_.end()) {
            return std::nullopt;
        }
        Result result = std::move(found->second);
        done_.erase(found);
        return result;
    }

    // Waits for the file, requesting it urgently first if needed.
    Result wait(const std::string& path) {
        request(path, true);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_.count(path) > 0; });
        auto found = done_.find(path);
        Result result = std::move(found->second);
        done_.erase(found);
        return result;
    }

    // Any one finished result; none when nothing is finished.
    std::optional<std::pair<std::string, Result>> takeAny() {
        std::lock_guard lock(mutex_);
        if (done_.empty()) {
            return std::nullopt;
        }
        auto first = done_.begin();
        std::pair<std::string, Result> out{first->first, std::move(first->second)};
        done_.erase(first);
        return out;
    }

    // Queued, being decoded, or finished and not taken.
    bool knows(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return working_ == path || done_.count(path) > 0 ||
               std::find(queue_.begin(), queue_.end(), path) != queue_.end();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            working_ = queue_.front();
            queue_.pop_front();
            std::string path = working_;
            lock.unlock();
            Result result;
            try {
                result.value = decode_(path);
            } catch (const std::exception& error) {
                result.error = error.what();
            }
            lock.lock();
            working_.clear();
            done_[path] = std::move(result);
            finished_.notify_all();
        }
    }

    Decoder decode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::string> queue_;
    std::string working_;
    std::map<std::string, Result> done_;
    bool stopping_ = false;
    std::thread worker_; // last: it starts running in the constructor
};

} // namespace engine::gles2

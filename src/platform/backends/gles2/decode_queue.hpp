#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::gles2 {

// Decodes files on worker threads (pictures, sounds), so that neither loading content nor a
// frame waits for a decode unless it needs that very file now. Results are handed out once.
template <class Decoded> class DecodeQueue {
public:
    struct Result {
        std::optional<Decoded> value; // absent when decoding failed
        std::string error;
    };
    using Decoder = std::function<Decoded(const std::string& path)>;

    // `decode` runs on the workers and reports failure by throwing.
    explicit DecodeQueue(Decoder decode, int workers = 1) : decode_(std::move(decode)) {
        for (int i = 0; i < std::max(workers, 1); ++i) {
            workers_.emplace_back([this] { run(); });
        }
    }
    ~DecodeQueue() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    // Queues a file unless it is queued, being decoded or finished and not taken. Urgent
    // requests go ahead of the others.
    void request(const std::string& path, bool urgent = false) {
        {
            std::lock_guard lock(mutex_);
            forgotten_.erase(path);
            if (working_.count(path) > 0 || done_.count(path) > 0) {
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
        return working_.count(path) > 0 || done_.count(path) > 0 ||
               std::find(queue_.begin(), queue_.end(), path) != queue_.end();
    }

    // Decodes the file on the calling thread unless it is queued, being decoded or finished; the
    // result is taken as a worker's is. For a file needed before any worker has begun.
    void decodeHere(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            if (working_.count(path) > 0 || done_.count(path) > 0) {
                return;
            }
            queue_.erase(std::remove(queue_.begin(), queue_.end(), path), queue_.end());
            forgotten_.erase(path);
            working_.insert(path);
        }
        Result result = decodeFile(path);
        std::lock_guard lock(mutex_);
        finish(path, std::move(result));
    }

    // No longer wanted: dropped from the queue, or thrown away once its decode ends.
    void forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        queue_.erase(std::remove(queue_.begin(), queue_.end(), path), queue_.end());
        done_.erase(path);
        if (working_.count(path) > 0) {
            forgotten_.insert(path);
        }
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            std::string path = queue_.front();
            queue_.pop_front();
            working_.insert(path);
            lock.unlock();
            Result result = decodeFile(path);
            lock.lock();
            finish(path, std::move(result));
        }
    }

    Result decodeFile(const std::string& path) {
        Result result;
        try {
            result.value = decode_(path);
        } catch (const std::exception& error) {
            result.error = error.what();
        }
        return result;
    }

    // With the lock held.
    void finish(const std::string& path, Result result) {
        working_.erase(path);
        if (forgotten_.erase(path) == 0) {
            done_[path] = std::move(result);
        }
        finished_.notify_all();
    }

    Decoder decode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<std::string> queue_;
    std::set<std::string> working_;
    std::set<std::string> forgotten_;
    std::map<std::string, Result> done_;
    bool stopping_ = false;
    std::vector<std::thread> workers_; // last: they start running in the constructor
};

} // namespace engine::gles2

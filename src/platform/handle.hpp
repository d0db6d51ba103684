#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Raised when game code uses a reference to an object or component that has been destroyed or
// was never set. It ends the current callback like any other failure.
class MissingObjectError : public std::runtime_error {
public:
    explicit MissingObjectError(const std::string& what) : std::runtime_error(what) {}
};

// Shared by an object and every reference to it: references test this flag, never the memory.
struct LifeToken {
    bool alive = true;
    // Set on the token of a reference handed out absent with a message of its own
    // (AbsenceNote); every live object's token stays this small.
    bool noted = false;
};

// The token of a reference handed out absent: what it says when it is used.
struct AbsenceNote : LifeToken {
    explicit AbsenceNote(std::string text) : LifeToken{false, true}, what(std::move(text)) {}
    std::string what;
};

// Base of everything a weak reference can point at (scene objects and components).
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    bool isAlive() const { return life_->alive; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

// A weak reference to a scene object or component. It tests as absent once its target is
// destroyed; dereferencing an absent one raises MissingObjectError instead of touching memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->lifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.target_), life_(other.life_) {}

    // An absent reference whose use raises MissingObjectError with this message, so that a
    // lookup that found nothing says what it looked for.
    static Ref missing(std::string what) {
        Ref ref;
        ref.life_ = std::make_shared<AbsenceNote>(std::move(what));
        return ref;
    }

    bool alive() const { return target_ != nullptr && life_ && life_->alive; }
    explicit operator bool() const { return alive(); }

    T* get() const {
        if (!alive()) {
            throw MissingObjectError(target_ ? "missing object: the referenced object was destroyed"
                                     : life_ && life_->noted
                                         ? static_cast<const AbsenceNote&>(*life_).what
                                         : "missing object: the reference was never set");
        }
        return target_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The target, or nullptr when it is absent.
    T* getIfAlive() const { return alive() ? target_ : nullptr; }

    void reset() {
        target_ = nullptr;
        life_.reset();
    }

    // Two references are equal when both are absent or both point at the same live target.
    friend bool operator==(const Ref& a, const Ref& b) { return a.getIfAlive() == b.getIfAlive(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }

private:
    template <class U> friend class Ref;

    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// Casts a reference down; absent when the target is not a T.
template <class T, class U> Ref<T> refCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.getIfAlive()));
}

} // namespace engine

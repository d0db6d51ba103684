#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The last part of a C++ type's readable name, e.g. "Panorama".
std::string readableTypeName(const std::type_info& type);

// The readable name of a failure's type, e.g. "BroadcastException".
std::string failureKind(const std::exception& failure);

// Writes one error line for a failure that left a callback: where, the failure's kind and its
// message. The loop goes on after it; failures are never swallowed silently.
void reportFailure(std::string_view where, std::exception_ptr failure);

// Runs one callback and reports a failure that leaves it, so that it ends only that callback.
template <class F> bool runGuarded(std::string_view where, F&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        reportFailure(where, std::current_exception());
        return false;
    }
}

} // namespace engine

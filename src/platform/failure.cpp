/*
 * Turns a failure of any type into one log line, using the C++ ABI's demangler to make type names
 * readable. reportFailure rethrows the stored exception to learn what it is: one derived from
 * std::exception gives its kind and message, anything else a fixed text.
 */
#include "platform/failure.hpp"

#include "platform/log.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
std::string demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Keep the last name only: the log reads "BroadcastException", not its namespaces.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
} // namespace

std::string readableTypeName(const std::type_info& type) {
    return demangle(type.name());
}

std::string failureKind(const std::exception& failure) {
    return demangle(typeid(failure).name());
}

// `failure` must not be null, as rethrowing a null exception_ptr is undefined.
void reportFailure(std::string_view where, std::exception_ptr failure) {
    std::string line = "Failure in ";
    line += where;
    line += ": ";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        line += failureKind(e);
        line += ": ";
        line += e.what();
    } catch (...) {
        line += "unknown failure";
    }
    Log::error(line);
}

} // namespace engine

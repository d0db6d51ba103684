/*
 * Turns mangled type names into readable ones through the C++ ABI, falling back to the mangled
 * text on failure.
 */
#include "platform/type_name.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace type_name_detail {

std::string demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

} // namespace type_name_detail

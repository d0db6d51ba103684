/*
 * Reports the exception now being handled, so call it only inside a catch block.
 */
#include "platform/ui/notifier.hpp"

#include "platform/failure.hpp"

#include <exception>

namespace engine {

void reportListenerFailure(std::string_view where) {
    reportFailure(where, std::current_exception());
}

} // namespace engine

/*
 * Keeps one check for the whole process and answers true while none is installed.
 */
#include "platform/content/file_arrival.hpp"

namespace engine {

namespace {
ArrivalCheck& installedCheck() {
    static ArrivalCheck check;
    return check;
}
} // namespace

void setArrivalCheck(ArrivalCheck check) {
    installedCheck() = std::move(check);
}

bool fileArrived(const std::string& path) {
    // Calling an empty std::function would throw, hence the test first.
    return !installedCheck() || installedCheck()(path);
}

} // namespace engine

#include "frontend/load_last.hpp"

#include "platform/content/field.hpp"

#include <stdexcept>

namespace {

const engine::ComponentRegistration<LoadLast> registration("LoadLast");

} // namespace

void LoadLast::onFirstFrame() {
    throw std::logic_error("LoadLast::onFirstFrame is not written yet");
}

/*
 * Registers the BlurEffect component and its blurSize field by name during static initialisation.
 */
#include "platform/render/blur_effect.hpp"

#include "platform/content/field.hpp"

namespace engine {

namespace {
const ComponentRegistration<BlurEffect> registration("BlurEffect", [](auto& f) {
    f.add("blurSize", &BlurEffect::blurSize);
});
} // namespace

} // namespace engine

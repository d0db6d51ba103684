/*
 * Registers Material as a record with its picture and colour during static initialisation.
 */
#include "platform/render/material.hpp"

#include "platform/content/field.hpp"

namespace engine {

namespace {
const RecordRegistration<Material> registration("Material", [](auto& f) {
    f.add("mainPicture", &Material::mainPicture).add("color", &Material::color);
});
} // namespace

} // namespace engine

#include "puzzles/change_safe_picture.hpp"

#include "platform/content/field.hpp"

#include <stdexcept>

void ChangeSafePicture::onFirstFrame() {
    throw std::logic_error("ChangeSafePicture::onFirstFrame is not written yet");
}

void ChangeSafePicture::cutPicture() {
    throw std::logic_error("ChangeSafePicture::cutPicture is not written yet");
}

void ChangeSafePicture::onLight() {
    throw std::logic_error("ChangeSafePicture::onLight is not written yet");
}

engine::SpriteRenderer& ChangeSafePicture::renderer() {
    throw std::logic_error("ChangeSafePicture::renderer is not written yet");
}

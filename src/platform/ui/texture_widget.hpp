#pragma once

#include "platform/content/field.hpp"
#include "platform/content/resources.hpp"
#include "platform/ui/widget.hpp"

namespace engine {

// A whole picture tinted by the widget colour, stretched over the rectangle (a full-panel
// close-up). No texture draws nothing.
class TextureWidget : public Widget {
public:
    PictureRef texture;
};

} // namespace engine

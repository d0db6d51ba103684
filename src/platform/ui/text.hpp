#pragma once

#include "platform/content/field.hpp"
#include "platform/ui/widget.hpp"

#include <string>

namespace engine {

// Where a text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or paragraph of text in the widget colour, wrapped to the rectangle's width.
class Text : public Widget {
public:
    std::string text;
    int fontSize = 24; // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
};

} // namespace engine

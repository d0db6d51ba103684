#pragma once

#include "platform/math.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in the content: its name, file and size. Pixels are decoded only by a backend that
// draws them (on a worker thread where it can), so loading content never waits for decoding.
struct Picture {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
};

// A rectangle of a picture with a name; native size is the rectangle's size in pixels.
struct Sprite {
    std::string name;
    std::shared_ptr<const Picture> picture;
    int x = 0, y = 0, width = 0, height = 0; // pixels, origin top-left of the picture
    Vec2 nativeSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

struct SpriteAtlas {
    std::string name;
    std::shared_ptr<const Picture> sheet;
    std::vector<std::shared_ptr<const Sprite>> sprites;
};

// A sound in the content: its name (the last part of its resource name, as sounds are asked for
// by it), its file and length.
struct AudioClip {
    std::string name;
    std::string resourceName;
    std::string path;
    double lengthSeconds = 0;
    int sampleRate = 0;
    int channels = 0;
};

using PictureRef = std::shared_ptr<const Picture>;
using SpriteRef = std::shared_ptr<const Sprite>;
using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine

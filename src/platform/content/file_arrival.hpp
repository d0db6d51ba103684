#pragma once

#include <functional>
#include <string>

namespace engine {

// Where content comes over a network (the web edition), a picture or a sound is at first only a
// stand-in file that holds its header (so that loading content can read its size or length)
// until its bytes arrive. Code that decodes a media file asks first; asking for a file that has
// not arrived also asks the host to fetch it. Elsewhere every file has arrived.
using ArrivalCheck = std::function<bool(const std::string& path)>;

// Installs the host's check (main thread only); an empty function restores "always arrived".
void setArrivalCheck(ArrivalCheck check);
bool fileArrived(const std::string& path);

} // namespace engine

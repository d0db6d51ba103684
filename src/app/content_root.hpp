#pragma once

#include <string>

namespace app {

// The content folder to use when the command line names none: a "content" folder beside the
// executable or in one of its parent folders (a build tree inside the source tree), else the
// source tree the game was built from, else "content" in the working directory.
std::string defaultContentRoot();

} // namespace app

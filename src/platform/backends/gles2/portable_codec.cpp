// The portable picture decoder's implementation, in a file of its own so that its build can
// differ for it alone (see CMakeLists.txt). On a damaged picture its arithmetic goes astray in two
// ways that touch no memory: a DC value summed over many blocks and multiplied by a large
// quantisation step overflows an int (made to wrap here, so a damaged picture decodes to wrong
// pixels and nothing worse), and after a scan runs into a marker its bit reader keeps shifting a
// zero word by 32 places or more (zero on every machine). The sanitizers would report both.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

// The portable picture decoder's implementation, in a file of its own so that the sanitizer
// builds can leave out one check for it alone (see CMakeLists.txt): after a damaged scan runs
// into a marker, its bit reader keeps shifting in zero bytes by 32 places or more. That shifts a
// word that is zero, which gives zero on every machine, but the shift check reports it.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

// The game's portable picture decoder (stb_image, as src/platform/backends/gles2/pixel_image.cpp
// builds it) compiled alone to WebAssembly, for decode_bench.mjs: decodes a JPEG handed over as
// bytes to RGBA, as the game's picture worker does.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <emscripten.h>
#include <stb/stb_image.h>

// The decoded picture's width times 65536 plus its height, or 0 when it does not decode.
EMSCRIPTEN_KEEPALIVE int decode_rgba(const unsigned char* data, int size) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!pixels) {
        return 0;
    }
    stbi_image_free(pixels);
    return (width << 16) | height;
}

#pragma once

#include "platform/content/media_info.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The largest picture side the game takes: twice its 4096-wide panoramas, and what a phone's GL
// still uploads. Anything larger is refused before a pixel is allocated for it.
constexpr int kMaxPictureSide = 8192;
// And no more pixels than a 2:1 panorama of that width (128 MB once decoded to RGBA).
constexpr long long kMaxPicturePixels = 8192LL * 4096;

// Why a picture of that size cannot be taken ("65535x65535 is beyond the 8192 a side the game
// takes"), or empty when it can.
std::string pictureSizeFault(int width, int height);

// Byte views of a whole file, for the checks and header readers below.
struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The picture's size from its header alone (PNG or JPEG), or nothing for other bytes.
std::optional<PictureSize> pictureSizeOf(Bytes bytes);
// The sound's format and length from its headers (Ogg Vorbis or WAV), or nothing.
std::optional<SoundInfo> soundInfoOf(Bytes bytes);
// The same for an Ogg Vorbis file from its first bytes and its last (`tail`, at most what the
// last page can be long, 64 KB): its length is on its last page, so a long file need not be
// read whole. Nothing when the tail ends in no whole page of the stream the head begins (a cut
// or chained file: soundInfoOf on the whole file tells its length then).
std::optional<SoundInfo> oggInfoOfEnds(Bytes head, Bytes tail);
// The last bytes of a file that always hold an Ogg stream's whole last page.
constexpr std::size_t kOggLastPageBytes = 27 + 255 + 255 * 255;

// Whole-file structural checks, reading every byte but decoding nothing: a JPEG's markers from
// its start to its end marker, a PNG's chunks with their checksums, an Ogg's pages in order with
// their checksums up to the last page, a WAV's chunks. Each returns why the file is damaged, or
// empty when it is sound; the size limit above is part of the pictures' check.
std::string pictureFault(Bytes bytes);
std::string soundFault(Bytes bytes);

} // namespace engine

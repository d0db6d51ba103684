/*
 * Finds from raw bytes how large a picture or how long a sound is and, in the whole-file checks,
 * why it is damaged, without decoding pixels or samples. The first bytes choose a walker: the PNG
 * signature leads to walkPng and other pictures to walkJpeg, "OggS" to walkOgg and other sounds to
 * walkWav. A walker steps from one unit to the next by the unit's own length, testing that it lies
 * inside the buffer, and gives a fault text beside whatever size or format it has found. The size
 * and length readers ignore that text, so a cut file can still yield an answer.
 */
#include "platform/content/media_check.hpp"

#include <array>
#include <cstring>

namespace engine {

namespace {

// Each byte is widened to unsigned before its shift. A plain byte promotes to signed int, and a
// top byte of 0x80 or more would then land on the sign bit. The caller must have four bytes in
// range.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}
std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t littleEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The leading space belongs to the text, so callers append it straight to a fault.
std::string at(std::size_t offset) {
    return " at byte " + std::to_string(offset);
}

// --- JPEG -----------------------------------------------------------------------------------

bool isStartOfFrame(std::uint8_t marker) {
    // C4 (tables), C8 (reserved) and CC (arithmetic conditioning) are other segments.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// A table segment holds tables of 16 code counts and the codes' values; no table may have more
// codes than a byte has values (decoders index fixed arrays by them).
std::string huffmanTablesFault(const std::uint8_t* d, std::size_t n, unsigned& defined) {
    // One segment may hold several tables back to back, so `i` moves from table to table until the
    // payload is used up exactly.
    std::size_t i = 0;
    while (i < n) {
        // A table opens with 17 bytes: one holding its class (0 DC, 1 AC) in the high half and its
        // slot 0-3 in the low half, then 16 counts. Testing for all 17 here keeps the count loop
        // in range and the later n - i - 17 from wrapping.
        if (n - i < 17 || (d[i] >> 4) > 1 || (d[i] & 0x0F) > 3) {
            return "a damaged Huffman table";
        }
        std::size_t codes = 0;
        std::uint32_t code = 0; // the next free code of the current length
        // Going one bit longer doubles the codes used so far, as each splits in two. With 2 codes
        // of length 1 the value is 2, which the limit of 2 allows; it doubles to 4, and a single
        // code of length 2 makes it 5, over the limit of 4, so the table is refused.
        for (int k = 1; k <= 16; ++k) {
            codes += d[i + k];
            code += d[i + k];
            // More codes of a length than the shorter ones leave free: no prefix code.
            if (code > (std::uint32_t(1) << k)) {
                return "a Huffman table whose code lengths cannot form a code";
            }
            code <<= 1;
        }
        if (codes > 256 || n - i - 17 < codes) {
            return "a Huffman table with more codes than it can hold";
        }
        // The bits add up over all table segments read so far, which is how a later scan learns
        // what exists. A first byte of 0x11 is AC slot 1 and sets bit 1 * 4 + 1 = 5.
        defined |= 1u << ((d[i] >> 4) * 4 + (d[i] & 0x0F)); // DC tables 0-3, AC tables 4-7
        i += 17 + codes;
    }
    return "";
}

// A scan may only decode with tables defined before it (decoders read undefined ones as empty
// and run off their ends). Arithmetic-coded pictures have no such tables. A sequential picture's
// scan decodes every coefficient whatever its spectral bytes say, so it uses both tables.
std::string scanTablesFault(const std::uint8_t* d, std::size_t n, unsigned defined,
                            bool progressive) {
    // The header is a component count, two bytes for each component and three closing bytes: 3
    // components need 1 + 6 + 3 = 10. The n < 1 test must come first, since d[0] is read after it.
    if (n < 1 || d[0] == 0 || n < 1 + 2 * std::size_t(d[0]) + 3) {
        return "a damaged scan header";
    }
    const std::size_t components = d[0];
    // The three closing bytes follow the component pairs. With 3 components the spectral start is
    // d[7], its end d[8], and the high half of d[9] is non-zero when the scan refines earlier
    // coefficients.
    const std::uint8_t start = d[1 + 2 * components];
    const std::uint8_t end = d[2 + 2 * components];
    const std::uint8_t refining = d[3 + 2 * components] >> 4;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t tables = d[2 + 2 * c];
        // In a progressive picture a DC refinement scan reads plain bits and no Huffman codes, so
        // it needs no DC table. A scan that ends at coefficient 0 has no AC part and needs no AC
        // table.
        const bool usesDc = !progressive || (start == 0 && refining == 0);
        const bool usesAc = !progressive || end > 0;
        // Slots above 3 are refused before they are used as shift counts. Otherwise a DC slot of 4
        // or more would test the bits that belong to AC tables.
        if ((tables >> 4) > 3 || (tables & 0x0F) > 3 ||
            (usesDc && !(defined & (1u << (tables >> 4)))) ||
            (usesAc && !(defined & (1u << (4 + (tables & 0x0F)))))) {
            return "a scan that uses a Huffman table never defined";
        }
    }
    return "";
}

// Walks the segments; `size` receives the frame's size. Returns the fault or empty.
std::string walkJpeg(Bytes b, std::optional<PictureSize>& size, bool wholeFile) {
    const std::uint8_t* d = b.data;
    const std::size_t n = b.size;
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) {
        return "not a JPEG (no start marker)";
    }
    // At the top of the loop `i` stands where a marker's 0xFF must be. Once the marker is read it
    // stands on the segment's length field, which the offsets below count from.
    std::size_t i = 2;
    unsigned tablesDefined = 0;
    bool arithmetic = false;
    bool progressive = false;
    while (true) {
        // Running out of bytes here is a fault even after a complete segment, because the end
        // marker is the only way out without a fault when the whole file is walked.
        if (i + 2 > n) {
            return "it ends before its end marker (truncated)";
        }
        if (d[i] != 0xFF) {
            return "a byte where a marker belongs" + at(i);
        }
        std::uint8_t marker = d[i + 1];
        // Stepping one byte, not two, lets the second 0xFF serve as the start of the next marker.
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0xD9) {
            return size ? "" : "it has no frame header";
        }
        if (marker == 0xD8) {
            return "a second start marker" + at(i - 2);
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            continue; // markers without a length
        }
        if (marker < 0xC0) {
            // No marker (0x00 is a stuffed byte of a scan), and neither decoder reads one with a
            // length: skipping it would step over segments a decoder does read.
            return "a byte where a marker belongs" + at(i - 2);
        }
        if (i + 2 > n) {
            return "it ends inside a segment (truncated)";
        }
        // The length counts its own two bytes but not the marker. A value below 2 is therefore
        // impossible, and the payload is length - 2 bytes from i + 2.
        const std::size_t length = (std::size_t(d[i]) << 8) | d[i + 1];
        if (length < 2) {
            return "a segment length below 2" + at(i);
        }
        if (i + length > n) {
            return "it ends inside a segment (truncated)";
        }
        if (isStartOfFrame(marker)) {
            // Two length bytes, one of precision, two each for height and width and one component
            // count make 8, so the size bytes read below lie inside the segment.
            if (length < 8) {
                return "a frame header too short" + at(i);
            }
            if (size) {
                return "a second frame header" + at(i);
            }
            arithmetic = marker >= 0xC9;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            // Height comes before width in the file. Width bytes 0x07 0x80 give 1920 and height
            // bytes 0x04 0x38 give 1080.
            size = PictureSize{(d[i + 5] << 8) | d[i + 6], (d[i + 3] << 8) | d[i + 4]};
            // A caller that wants only the size stops here, so a buffer cut anywhere after the
            // frame header is enough for it.
            if (!wholeFile) {
                return "";
            }
        }
        if (marker == 0xC4) {
            std::string fault = huffmanTablesFault(d + i + 2, length - 2, tablesDefined);
            if (!fault.empty()) {
                return fault + at(i);
            }
        }
        if (marker == 0xDA && !arithmetic && wholeFile) {
            if (std::string fault =
                    scanTablesFault(d + i + 2, length - 2, tablesDefined, progressive);
                !fault.empty()) {
                return fault + at(i);
            }
        }
        // The scan header is itself a segment with a length, but the coded data after it has none.
        // It has to be searched byte by byte.
        i += length;
        if (marker == 0xDA) { // the entropy-coded scan runs up to the next real marker
            if (!size) {
                return "a scan before the frame header" + at(i);
            }
            // A run of 0xFF is fill before what follows it, as the decoders read it: before
            // 0x00 it is a stuffed byte and before a restart marker the scan goes on, so the
            // scan ends only where the run ends in a real marker.
            while (i < n) {
                if (d[i] != 0xFF) {
                    ++i;
                    continue;
                }
                std::size_t next = i + 1;
                while (next < n && d[next] == 0xFF) {
                    ++next;
                }
                if (next < n && (d[next] == 0x00 || (d[next] >= 0xD0 && d[next] <= 0xD7))) {
                    i = next + 1;
                } else {
                    // `i` stays on the first 0xFF of the run, and the outer loop then skips the
                    // fill and reads the marker. If the run reaches the end of the buffer, that
                    // loop reports the truncation.
                    break;
                }
            }
        }
    }
}

// --- PNG ------------------------------------------------------------------------------------

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The CRC-32 of PNG works from the low bit up, starts with all ones and is inverted at the end.
// Ogg's checksum differs in all three, so neither the tables nor the loops can be shared.
std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::string walkPng(Bytes b, std::optional<PictureSize>& size, bool wholeFile) {
    const std::uint8_t* d = b.data;
    const std::size_t n = b.size;
    if (n < 8 || std::memcmp(d, kPngSignature, 8) != 0) {
        return "not a PNG (no signature)";
    }
    std::size_t i = 8;
    bool sawData = false;
    while (true) {
        // The smallest chunk is 12 bytes: length, type and checksum, with no data. This test also
        // keeps n - i - 12 below from wrapping.
        if (i + 12 > n) {
            return "it ends before its IEND chunk (truncated)";
        }
        const std::uint32_t length = bigEndian32(d + i);
        const std::uint8_t* type = d + i + 4;
        // Comparing with the bytes left, not adding the length to `i`, leaves no sum to overflow.
        if (length > 0x7FFFFFFFu || length > n - i - 12) {
            return "a chunk longer than the file" + at(i);
        }
        const bool first = i == 8;
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) {
            return "its first chunk is not a 13-byte IHDR";
        }
        if (first) {
            // The IHDR data starts at type + 4 with the width, then the height. Clamping to the
            // largest int keeps the cast from turning negative, so an oversized value is reported
            // as too large and not as empty.
            size = PictureSize{
                static_cast<int>(std::min<std::uint32_t>(bigEndian32(type + 4), 0x7FFFFFFF)),
                static_cast<int>(std::min<std::uint32_t>(bigEndian32(type + 8), 0x7FFFFFFF))};
            if (!wholeFile) {
                return "";
            }
        }
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes from `type`.
        if (pngCrc(type, length + 4) != bigEndian32(type + 4 + length)) {
            return "chunk " + std::string(reinterpret_cast<const char*>(type), 4) +
                   " fails its checksum" + at(i);
        }
        sawData = sawData || std::memcmp(type, "IDAT", 4) == 0;
        if (std::memcmp(type, "IEND", 4) == 0) {
            return sawData ? "" : "it has no image data (IDAT)";
        }
        // Both additions are in range because the chunk was found to fit: the new `i` is at most
        // n.
        i += 12 + length;
    }
}

// --- Ogg ------------------------------------------------------------------------------------

std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size, std::size_t crcAt) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t r = n << 24;
            for (int k = 0; k < 8; ++k) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[n] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The checksum field itself counts as zeros.
        const std::uint8_t byte = (i >= crcAt && i < crcAt + 4) ? 0 : data[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// A page's sample position, the header's bytes 6-13 (little-endian).
std::uint64_t oggGranule(const std::uint8_t* page) {
    std::uint64_t granule = 0;
    // Starting from the highest byte, each step moves the earlier ones up, so byte 6 of the page
    // ends lowest.
    for (int k = 7; k >= 0; --k) {
        granule = (granule << 8) | page[6 + k];
    }
    return granule;
}

// The bytes of a page's packets, from its segment table (which the caller has in range).
std::size_t oggBodyBytes(const std::uint8_t* page) {
    std::size_t body = 0;
    // Byte 26 is the number of segments and one length byte follows for each. Three segments of
    // 255, 255 and 10 give a body of 520.
    for (std::size_t s = 0; s < page[26]; ++s) {
        body += page[27 + s];
    }
    return body;
}

// Both members can be set at once: a stream cut after its first page has a fault and also the
// length up to its last complete page. soundInfoOf reads `info`, soundFault starts from `fault`.
struct OggWalk {
    std::string fault;
    std::optional<SoundInfo> info;
};

// Walks the pages from the first; the length is the last complete page's sample position.
OggWalk walkOgg(Bytes b, bool checkSums) {
    const std::uint8_t* d = b.data;
    const std::size_t n = b.size;
    OggWalk walk;
    if (n < 27 || std::memcmp(d, "OggS", 4) != 0) {
        walk.fault = "not an Ogg stream";
        return walk;
    }
    std::size_t i = 0;
    std::uint32_t serial = 0;
    std::uint32_t expectedSequence = 0;
    std::uint64_t lastGranule = 0;
    int rate = 0;
    int channels = 0;
    while (i < n) {
        if (n - i < 27 || std::memcmp(d + i, "OggS", 4) != 0 || d[i + 4] != 0) {
            walk.fault = "a damaged or cut page" + at(i);
            break;
        }
        const std::uint8_t flags = d[i + 5];
        const std::uint64_t granule = oggGranule(d + i);
        const std::uint32_t pageSerial = littleEndian32(d + i + 14);
        const std::uint32_t sequence = littleEndian32(d + i + 18);
        const std::size_t segments = d[i + 26];
        // The segment table must be known to be inside the buffer before oggBodyBytes adds it up.
        // Only then can the page's full size be tested.
        if (n - i < 27 + segments) {
            walk.fault = "it ends inside a page header (truncated)" + at(i);
            break;
        }
        const std::size_t body = oggBodyBytes(d + i);
        const std::size_t pageSize = 27 + segments + body;
        if (n - i < pageSize) {
            walk.fault = "it ends inside a page (truncated)" + at(i);
            break;
        }
        if (checkSums && oggCrc(d + i, pageSize, 22) != littleEndian32(d + i + 22)) {
            walk.fault = "a page fails its checksum" + at(i);
            break;
        }
        if (i == 0) {
            const std::uint8_t* packet = d + 27 + segments;
            // The first page must carry the start-of-stream flag and at least 16 body bytes, as
            // the channel count is packet byte 11 and the rate fills bytes 12-15.
            if (!(flags & 0x02) || body < 16 || packet[0] != 0x01 ||
                std::memcmp(packet + 1, "vorbis", 6) != 0) {
                walk.fault = "its first page is not a Vorbis identification header";
                return walk;
            }
            serial = pageSerial;
            channels = packet[11];
            // A rate with its top bit set becomes negative in the cast and is refused by the next
            // test together with zero.
            rate = static_cast<int>(littleEndian32(packet + 12));
            if (channels <= 0 || rate <= 0) {
                walk.fault = "a Vorbis header with no channels or no sample rate";
                return walk;
            }
        } else if (pageSerial == serial && sequence != expectedSequence) {
            // Numbering is checked within the first page's stream only. Pages with another serial
            // are still checked for shape, but do not count towards the sequence or the length.
            walk.fault = "page " + std::to_string(expectedSequence) + " is missing" + at(i);
            break;
        }
        if (pageSerial == serial) {
            expectedSequence = sequence + 1;
            if (granule != ~std::uint64_t(0)) { // no packet ends on such a page
                lastGranule = granule;
            }
        }
        i += pageSize;
        if (pageSerial == serial && (flags & 0x04)) {
            break; // end of stream
        }
        if (i >= n) {
            // The buffer ran out with no end-of-stream flag on the stream's pages. This only sets
            // the fault; the length found so far is still filled in below.
            walk.fault = "it ends without its last page (truncated)";
        }
    }
    // The rate is still 0 if the first page itself was cut or damaged, and then there is no info.
    // Otherwise a last position of 441000 at 44100 Hz gives 10 seconds.
    if (rate > 0) {
        walk.info = SoundInfo{static_cast<double>(lastGranule) / rate, rate, channels};
    }
    return walk;
}

// --- WAV ------------------------------------------------------------------------------------

struct WavWalk {
    std::string fault;
    std::optional<SoundInfo> info;
};

// Walks the chunks up to the first "data" chunk, which must come after a usable "fmt " chunk
// because its length is worked out from those fields.
WavWalk walkWav(Bytes b) {
    const std::uint8_t* d = b.data;
    const std::size_t n = b.size;
    WavWalk walk;
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        walk.fault = "not a WAV file";
        return walk;
    }
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::size_t i = 12;
    while (i + 8 <= n) {
        const std::size_t size = littleEndian32(d + i + 4);
        // From the chunk's start, the channels are at byte 10, the rate at 12 and the bits per
        // sample at 22, so 24 bytes must be present.
        if (std::memcmp(d + i, "fmt ", 4) == 0 && size >= 16 && i + 24 <= n) {
            channels = littleEndian16(d + i + 10);
            rate =
                static_cast<int>(std::min<std::uint32_t>(littleEndian32(d + i + 12), 0x7FFFFFFF));
            bits = littleEndian16(d + i + 22);
        } else if (std::memcmp(d + i, "data", 4) == 0) {
            if (channels <= 0 || rate <= 0 || bits <= 0 || bits % 8 != 0) {
                walk.fault = "sound data before a usable format chunk";
                return walk;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
            // A chunk that claims more than the file holds is measured by what is there: the fault
            // and the shorter length are both returned.
            const std::size_t present = std::min(size, n - i - 8);
            if (present < size) {
                walk.fault = "its sound data is cut short (truncated)";
            }
            // The division is in whole numbers and drops a partial last frame. At 2 channels of 16
            // bits a frame is 4 bytes, so 10 bytes count as 2 frames.
            walk.info = SoundInfo{static_cast<double>(present / frameBytes) / rate, rate, channels};
            return walk;
        }
        if (size > n - i - 8) {
            break;
        }
        // Chunks are padded to an even length and the pad is not in the size: a size of 5 advances
        // 8 + 5 + 1 = 14 bytes.
        i += 8 + size + (size & 1);
    }
    walk.fault = "it has no sound data chunk";
    return walk;
}

bool startsWith(Bytes b, const char* magic, std::size_t length) {
    return b.size >= length && std::memcmp(b.data, magic, length) == 0;
}

} // namespace

std::string pictureSizeFault(int width, int height) {
    if (width <= 0 || height <= 0) {
        return "its size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return "its size " + std::to_string(width) + "x" + std::to_string(height) +
               " is beyond the " + std::to_string(kMaxPictureSide) + " a side the game takes";
    }
    // Both sides can be within the limit and the area still too large: 6000x6000 is 36000000
    // pixels against 33554432.
    if (static_cast<long long>(width) * height > kMaxPicturePixels) {
        return "its size " + std::to_string(width) + "x" + std::to_string(height) +
               " is more than the " + std::to_string(kMaxPicturePixels) + " pixels the game takes";
    }
    return {};
}

// The walker's fault is dropped, and the size stays empty if the walk stops before the frame
// header or IHDR. The size is not held against the game's limits here; pictureFault does that.
std::optional<PictureSize> pictureSizeOf(Bytes bytes) {
    std::optional<PictureSize> size;
    if (startsWith(bytes, reinterpret_cast<const char*>(kPngSignature), 8)) {
        walkPng(bytes, size, false);
    } else {
        walkJpeg(bytes, size, false);
    }
    return size;
}

std::optional<SoundInfo> soundInfoOf(Bytes bytes) {
    if (startsWith(bytes, "OggS", 4)) {
        return walkOgg(bytes, false).info;
    }
    return walkWav(bytes).info;
}

std::optional<SoundInfo> oggInfoOfEnds(Bytes head, Bytes tail) {
    // The rate and channels come from the first page alone; a head cut short after it is fine.
    std::optional<SoundInfo> info = walkOgg(head, false).info;
    // The tail needs room for one page header, or the start of the search below would wrap around.
    // An info from the head also proves that its first 27 bytes exist, so the serial can be read.
    if (!info || tail.size < 27) {
        return std::nullopt;
    }
    const std::uint32_t serial = littleEndian32(head.data + 14);
    // The search runs backwards from the last offset that leaves 27 bytes: 16357 for a tail of
    // 16384. The fixed header is thus in range at each offset tried, while the segment table needs
    // its own test.
    const std::uint8_t* d = tail.data;
    // The last page is the one that ends exactly at the file's end, belongs to the stream and
    // passes its checksum: "OggS" inside a packet cannot pass all three.
    for (std::size_t i = tail.size - 27 + 1; i-- > 0;) {
        if (std::memcmp(d + i, "OggS", 4) != 0 || d[i + 4] != 0) {
            continue;
        }
        const std::size_t segments = d[i + 26];
        if (tail.size - i < 27 + segments) {
            continue;
        }
        const std::size_t body = oggBodyBytes(d + i);
        const std::size_t pageSize = 27 + segments + body;
        // The comparisons of size and serial come first, so the checksum is worked out only for a
        // page that already fits.
        if (pageSize != tail.size - i || littleEndian32(d + i + 14) != serial ||
            oggCrc(d + i, pageSize, 22) != littleEndian32(d + i + 22)) {
            continue;
        }
        const std::uint64_t granule = oggGranule(d + i);
        if (granule == ~std::uint64_t(0)) {
            return std::nullopt; // no packet ends on it: the whole walk finds the page before
        }
        // Only the length is replaced. The one from the head covered just the pages in it.
        info->lengthSeconds = static_cast<double>(granule) / info->sampleRate;
        return info;
    }
    return std::nullopt;
}

std::string pictureFault(Bytes bytes) {
    std::optional<PictureSize> size;
    std::string fault = startsWith(bytes, reinterpret_cast<const char*>(kPngSignature), 8)
                            ? walkPng(bytes, size, true)
                            : walkJpeg(bytes, size, true);
    // The size limit is applied only to a picture whose structure is whole, so damage is reported
    // ahead of size.
    if (fault.empty() && size) {
        fault = pictureSizeFault(size->width, size->height);
    }
    return fault;
}

std::string soundFault(Bytes bytes) {
    if (startsWith(bytes, "OggS", 4)) {
        OggWalk walk = walkOgg(bytes, true);
        // A stream can pass every page check and still end at position 0, which would leave
        // nothing to play.
        if (walk.fault.empty() && walk.info && walk.info->lengthSeconds <= 0) {
            return "its length is 0 seconds";
        }
        return walk.fault;
    }
    WavWalk walk = walkWav(bytes);
    if (walk.fault.empty() && walk.info && walk.info->lengthSeconds <= 0) {
        return "its length is 0 seconds";
    }
    return walk.fault;
}

} // namespace engine

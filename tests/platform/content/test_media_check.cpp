/*
 * Feeds whole and damaged copies of real pictures and clips to the media checks and compares the
 * fault text they return, where an empty text means that nothing was found. The damage is done at
 * fixed places in each format, so that a case fails for one known reason. The later tests turn to
 * clip lengths: what a truncated clip still reports, and whether the length read from the two ends
 * of an Ogg equals that of a walk through the whole file.
 */
#include "media_fixtures.hpp"
#include "platform/content/media_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace media_fixtures;

// The clip tests rely on this one lasting more than a second and being larger than 4000 bytes.
const std::string kVoice = AFTERHOURS_GAME_CONTENT "/Sounds/Voices/apt_3/1.ogg";

struct MediaCase {
    const char* title;
    ByteList bytes;
    const char* fault; // part of the fault, or "" for a sound file
};

// The view only borrows the bytes, which have to stay alive during the call.
std::string faultOf(const ByteList& bytes, bool picture) {
    const engine::Bytes view{bytes.data(), bytes.size()};
    return picture ? engine::pictureFault(view) : engine::soundFault(view);
}

TEST(MediaCheck, PicturesAreReadToTheirEndAndWithinTheSizeLimit) {
    const ByteList png = bytesOf(AFTERHOURS_TEST_CONTENT "/ui_icon.png");
    const ByteList jpeg = bytesOf(AFTERHOURS_TEST_CONTENT "/desktop_heading_pitch_jpeg.jpg");
    ByteList badChecksum = png;
    // The signature and header chunk take 33 bytes, so byte 40 is the last letter of the next
    // chunk's type, which that chunk's checksum covers.
    badChecksum[40] ^= 0xFF;
    // Damage the portable decoder does not survive: tables beyond its arrays.
    const std::size_t table = jpegSegment(jpeg, 0xC4) + 5; // the first table's 16 code counts
    ByteList tooManyCodes = jpeg;
    // 16 lengths with 0x20 = 32 codes each make 512, twice what a table may hold.
    for (int k = 0; k < 16; ++k) {
        tooManyCodes[table + k] = 0x20;
    }
    ByteList noCode = jpeg;
    // One bit can tell only two codes apart, so three cannot exist.
    noCode[table] = 3; // three codes of one bit
    ByteList undefinedTable = jpeg;
    // Six bytes into the scan header, past marker, length, component count and component id, is
    // the first component's table choice. 0x33 selects table 3 for both DC and AC.
    undefinedTable[jpegSegment(jpeg, 0xDA) + 6] = 0x33;
    // Fill bytes before a stuffed zero keep a scan going (as the decoders read it): a table
    // behind them is one the decoder builds, so it is checked too, not taken for a segment "00".
    const ByteList fillThenStuffed = {0xFF, 0xFF, 0x00, 0x00, 0x17};
    ByteList tableBehindFill = jpeg;
    // Each insert goes just before the last two bytes, the end marker, so the pieces land at the
    // end of the scan data in the order they are added.
    tableBehindFill.insert(tableBehindFill.end() - 2, fillThenStuffed.begin(),
                           fillThenStuffed.end());
    // A table segment of length 0x13 = 19: two length bytes, one for class and id, and the 16
    // counts that the next insert supplies.
    const ByteList overfullTable = {0xFF, 0xC4, 0x00, 0x13, 0x00};
    tableBehindFill.insert(tableBehindFill.end() - 2, overfullTable.begin(), overfullTable.end());
    tableBehindFill.insert(tableBehindFill.end() - 2, 16, 0x20);
    ByteList stuffedAfterFill = jpeg;
    // The same fill bytes with no table behind them must pass, which shows that the table is the
    // fault and not the fill.
    stuffedAfterFill.insert(stuffedAfterFill.end() - 2, fillThenStuffed.begin(),
                            fillThenStuffed.end());
    ByteList zeroMarker = jpeg;
    // `jpegSegment` returns the position of the 0xFF, so the marker code is the byte after it.
    zeroMarker[jpegSegment(jpeg, 0xC4) + 1] = 0x00;
    // There are two limits. 8192x8192 keeps each side within 8192 but has 67108864 pixels, twice
    // the 33554432 allowed, while 4096x2048 has 8388608 and passes. The width 0xFFFFFFF0 would
    // turn negative in a signed 32-bit int, so it must be compared unsigned or in a wider type.
    const std::vector<MediaCase> cases = {
        {"a sound PNG", png, ""},
        {"a sound JPEG", jpeg, ""},
        {"a panorama-sized JPEG header", jpegClaiming(4096, 2048), ""},
        {"a truncated JPEG", halved(jpeg), "truncated"},
        {"a JPEG cut before its end marker", cut(jpeg, jpeg.size() - 2), "truncated"},
        {"a JPEG claiming 65535x65535", jpegClaiming(65535, 65535), "beyond the 8192"},
        {"a JPEG claiming no width", jpegClaiming(0, 16), "empty"},
        {"a JPEG claiming 8192x8192", jpegClaiming(8192, 8192), "more than the 33554432 pixels"},
        {"a truncated PNG", halved(png), "truncated"},
        {"a PNG claiming 100000x100000", pngClaiming(100000, 100000), "beyond the 8192"},
        {"a PNG claiming 4 billion wide", pngClaiming(0xFFFFFFF0u, 4), "beyond the 8192"},
        {"a PNG with a damaged chunk", badChecksum, "checksum"},
        {"a Huffman table of more than 256 codes", tooManyCodes, "Huffman"},
        {"code lengths that form no code", noCode, "cannot form a code"},
        {"a scan using a table never defined", undefinedTable, "never defined"},
        {"fill bytes before a stuffed zero in a scan", stuffedAfterFill, ""},
        {"an overfull table behind fill bytes in a scan", tableBehindFill, "Huffman"},
        {"what the fuzzer found: a table behind fill bytes",
         bytesOf(AFTERHOURS_SOURCE_DIR
                 "/tests/fuzz/regressions/fuzz_jpeg_decoders/huffman_table_behind_fill_bytes.jpg"),
         "Huffman"},
        {"a marker 00 between segments", zeroMarker, "a byte where a marker belongs"},
        {"a sequential scan naming no AC coefficients, with an AC table never defined",
         bytesOf(AFTERHOURS_SOURCE_DIR
                 "/tests/fuzz/regressions/fuzz_jpeg_decoders/sequential_scan_ending_at_zero.jpg"),
         "never defined"},
        {"no picture at all", ByteList{'G', 'I', 'F', '8'}, "not a JPEG"},
    };
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string fault = faultOf(c.bytes, true);
        // Needs its own branch: searching for an empty text succeeds in any string, so a sound
        // file with a reported fault would go unnoticed.
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

TEST(MediaCheck, ClipsAreReadToTheirLastPageAndHaveALength) {
    const ByteList ogg = bytesOf(kVoice);
    const ByteList wav = bytesOf(AFTERHOURS_TEST_CONTENT "/audio_tick.wav");
    ByteList badPage = ogg;
    // Changes one byte in the middle of the file, which leaves the size right and the page's
    // checksum wrong.
    badPage[badPage.size() / 2] ^= 0x55;
    ByteList noSamples = wav;
    // 44 bytes are a plain WAV header without samples. Its data size sits at byte 40; WAV stores
    // it little-endian, but zero reads the same either way.
    noSamples.resize(44);
    putBigEndian(noSamples, 40, 0, 4); // a data chunk of no bytes
    const std::vector<MediaCase> cases = {
        {"a sound Ogg", ogg, ""},
        {"a sound WAV", wav, ""},
        {"a truncated Ogg", halved(ogg), "truncated"},
        {"an Ogg cut to its first pages", cut(ogg, 4000), "truncated"},
        {"an Ogg with a damaged page", badPage, "checksum"},
        {"a truncated WAV", halved(wav), "truncated"},
        {"a WAV with no samples", noSamples, "length is 0"},
    };
    for (const MediaCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string fault = faultOf(c.bytes, false);
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

TEST(MediaCheck, ATruncatedClipPlaysForWhatItHolds) {
    const ByteList ogg = bytesOf(kVoice);
    const auto whole = engine::soundInfoOf({ogg.data(), ogg.size()});
    const ByteList half = halved(ogg);
    // The fault check calls such a half truncated, yet the length reader still answers with what
    // the remaining pages hold.
    const auto part = engine::soundInfoOf({half.data(), half.size()});
    ASSERT_TRUE(whole && part);
    EXPECT_GT(whole->lengthSeconds, 1.0);
    // Half the bytes need not be half the time, as the bit rate varies, so the bounds are wide.
    EXPECT_GT(part->lengthSeconds, 0.2 * whole->lengthSeconds);
    EXPECT_LT(part->lengthSeconds, 0.8 * whole->lengthSeconds);
}

// Returns a view into `bytes`, which must outlive it. A file smaller than the tail size is
// returned whole.
engine::Bytes lastBytesOf(const ByteList& bytes) {
    const std::size_t size = std::min(bytes.size(), engine::kOggLastPageBytes);
    return {bytes.data() + bytes.size() - size, size};
}

TEST(MediaCheck, AnOggsLengthFromItsEndsIsTheWholeWalksOrNothing) {
    const ByteList ogg = bytesOf(kVoice);
    const engine::Bytes head{ogg.data(), std::min<std::size_t>(ogg.size(), 4096)};
    const auto whole = engine::soundInfoOf({ogg.data(), ogg.size()});
    const auto ends = engine::oggInfoOfEnds(head, lastBytesOf(ogg));
    ASSERT_TRUE(whole && ends);
    // Compared without tolerance: the short way must give the very same length, not an estimate.
    EXPECT_EQ(ends->lengthSeconds, whole->lengthSeconds);
    EXPECT_EQ(ends->sampleRate, whole->sampleRate);
    EXPECT_EQ(ends->channels, whole->channels);

    // Where the end is not the stream's whole last page, the caller must walk the whole file.
    const ByteList cut = halved(ogg);
    ByteList otherStream(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(head.size));
    // Byte 14 is where the stream's serial number begins in an Ogg page header, so the head now
    // claims a stream other than the tail's.
    otherStream[14] ^= 0x01;
    ByteList damagedEnd = ogg;
    // Falls in the last page, whose checksum then no longer matches.
    damagedEnd[damagedEnd.size() - 3] ^= 0xFF;
    const struct {
        const char* title;
        engine::Bytes head, tail;
    } cases[] = {
        {"a cut file", head, lastBytesOf(cut)},
        {"another stream's pages", {otherStream.data(), otherStream.size()}, lastBytesOf(ogg)},
        {"a last page failing its checksum", head, lastBytesOf(damagedEnd)},
        {"a tail shorter than a page header", head, {ogg.data() + ogg.size() - 20, 20}},
    };
    for (const auto& c : cases) {
        // An empty result is the signal to fall back to the whole walk; a guessed length here
        // would be wrong without anyone noticing.
        EXPECT_FALSE(engine::oggInfoOfEnds(c.head, c.tail)) << c.title;
    }
}

TEST(MediaCheck, EveryGameSoundsLengthIsReadAsAWholeWalkReadsIt) {
    int longOnes = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(AFTERHOURS_GAME_CONTENT)) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const ByteList bytes = bytesOf(entry.path().string());
        // Counts the files larger than the tail, for which the two ends are not simply the whole
        // file.
        longOnes += bytes.size() > engine::kOggLastPageBytes;
        const auto whole = engine::soundInfoOf({bytes.data(), bytes.size()});
        // Reads by path, while `whole` comes from all the bytes in memory; the two must agree
        // exactly.
        const auto read = engine::readSoundInfo(entry.path().string());
        ASSERT_TRUE(whole && read);
        EXPECT_EQ(read->lengthSeconds, whole->lengthSeconds);
        EXPECT_EQ(read->sampleRate, whole->sampleRate);
        EXPECT_EQ(read->channels, whole->channels);
    }
    // Keeps the test from passing on nothing, as it would with no sounds in the folder or only
    // short ones.
    EXPECT_GT(longOnes, 0) << "no sound long enough to be read from its ends";
}

} // namespace

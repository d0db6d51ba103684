// Pictures and sounds as the desktop backend decodes them, with the errors a damaged file gives.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/sound_decoder.hpp"
#include "platform/backends/gles2/banded_decode.hpp"
#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/backends/gles2/png_rows.hpp"
#include "platform/backends/gles2/texel_packing.hpp"
#include "platform/content/media_info.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::gles2::ImageError;
using engine::gles2::PixelImage;

// Holds the picture and sound decoders to pixels and lengths known by another route, and to clear
// failures on damaged input. Test pictures are written by stb or libpng from computed pixels; the
// banded decode is compared with a whole decode, and packed strips with the pixels the sheet was
// made from. Bad input is mostly cut from good files and has to give an error that names it,
// thrown by the direct decoders and reported through error() by the banded one.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A smooth 64×32 gradient encoded as a JPEG in memory.
std::vector<std::uint8_t> gradientJpeg() {
    std::vector<std::uint8_t> rgb(64 * 32 * 3);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &rgb[(y * 64 + x) * 3];
            // The factors fill a byte without wrapping: red reaches 63 * 4 = 252 and green 31 * 8
            // = 248.
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 128;
        }
    }
    std::vector<std::uint8_t> out;
    // stb may hand over the encoded bytes in several pieces, so the callback appends each one. The
    // vector travels through the context pointer because a lambda passed as a plain function
    // pointer cannot capture.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                          static_cast<std::uint8_t*>(data) + size);
        },
        &out, 64, 32, 3, rgb.data(), 95);
    return out;
}

TEST(PictureDecoding, PngAndJpegDecodeToRgbaRowsTopFirst) {
    PixelImage png = engine::gles2::decodeImageFile(std::string(AFTERHOURS_TEST_CONTENT) +
                                                    "/desktop_heading_pitch.png");
    EXPECT_EQ(png.width, 256);
    EXPECT_EQ(png.height, 128);
    // Four channels are expected whatever the file stores: the JPEG below has no alpha and still
    // gives four, all opaque.
    EXPECT_EQ(png.channels, 4);
    EXPECT_TRUE(png.isOpaque());
    EXPECT_EQ(png.pixel(10, 10)[3], 255);
    // The fixture's blue grows with the row: the top row is first.
    EXPECT_LT(png.pixel(0, 0)[2], 5);
    EXPECT_GT(png.pixel(0, 127)[2], 250);

    std::vector<std::uint8_t> jpeg = gradientJpeg();
    PixelImage decoded = engine::gles2::decodeImage(jpeg.data(), jpeg.size(), "gradient.jpg");
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 32);
    EXPECT_EQ(decoded.channels, 4);
    EXPECT_TRUE(decoded.isOpaque());
    // Column 60 was written as 60 * 4 = 240 and, for green, row 30 as 30 * 8 = 240; the margin of
    // 8 allows for JPEG's loss.
    EXPECT_NEAR(decoded.pixel(60, 2)[0], 240, 8);
    EXPECT_NEAR(decoded.pixel(2, 30)[1], 240, 8);
    // A build without the fast JPEG decoder fails here even when the pixels above are right.
    EXPECT_TRUE(engine::gles2::hasFastJpegDecoder());
}

TEST(PictureDecoding, DamagedFilesFailNamingTheFile) {
    std::vector<std::uint8_t> jpeg = gradientJpeg();
    std::vector<std::uint8_t> png =
        fileBytes(std::string(AFTERHOURS_TEST_CONTENT) + "/desktop_heading_pitch.png");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // From no bytes at all, through text under a picture's name, to real files cut after 20 and
    // 100 bytes, whose signatures are intact and would satisfy a check of the first bytes alone.
    const Case cases[] = {
        {"empty.png", {}},
        {"text.jpg", {'h', 'e', 'l', 'l', 'o'}},
        {"jpeg_header_only.jpg", {jpeg.begin(), jpeg.begin() + 20}},
        {"png_cut_short.png", {png.begin(), png.begin() + 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::gles2::decodeImage(c.bytes.data(), c.bytes.size(), c.name);
            // Reached only if decodeImage returned without throwing. ADD_FAILURE records that and
            // lets the remaining cases run.
            ADD_FAILURE() << "decoded a damaged file";
        } catch (const ImageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(engine::gles2::decodeImageFile("/nonexistent/room.jpg"), ImageError);
}

TEST(PictureDecoding, ABandedDecodeDeliversThePictureInOrder) {
    std::string path = std::string(AFTERHOURS_TEST_CONTENT) + "/desktop_heading_pitch_jpeg.jpg";
    PixelImage whole = engine::gles2::decodeImageFile(path);
    // The picture's 128 rows do not divide by 50: the bands are 50, 50 and 28 rows, so a short
    // last band is covered too.
    engine::gles2::BandedDecode decode(path, 50);
    int width = 0, height = 0;
    ASSERT_TRUE(decode.waitForSize(width, height));
    EXPECT_EQ(width, whole.width);
    EXPECT_EQ(height, whole.height);
    int nextRow = 0;
    while (auto band = decode.next()) {
        // Each band has to start where the one before ended, which catches a gap, a repeat or a
        // swap.
        ASSERT_EQ(band->firstRow, nextRow);
        // Rows are packed without padding. At a width of 256 the stride is 1024 bytes, so the band
        // from row 50 is compared with the whole picture from byte 51200.
        std::size_t stride = static_cast<std::size_t>(width) * 4;
        ASSERT_EQ(band->pixels.size(), stride * band->rows);
        EXPECT_TRUE(std::equal(band->pixels.begin(), band->pixels.end(),
                               whole.pixels.begin() + nextRow * stride));
        nextRow += band->rows;
    }
    // The loop would also end on a decode that stopped early; the row count and the empty error
    // show that it got to the last row.
    EXPECT_EQ(nextRow, height);
    EXPECT_EQ(decode.error(), "");

    // A sound file in place of a picture: the failure arrives as a false return and an error text,
    // not as an exception.
    engine::gles2::BandedDecode broken(std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav");
    EXPECT_FALSE(broken.waitForSize(width, height));
    EXPECT_NE(broken.error().find("audio_tick.wav"), std::string::npos) << broken.error();
    // Not taken, the bands wait up to their bound and the decode waits with them; dropped half
    // way, it stops its thread without waiting for the rest.
    engine::gles2::BandedDecode dropped(path, 8); // 16 bands
    // Bounds the polling below, so a decode that never fills its queue ends in a failed check and
    // not in a hung run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dropped.waitingBands() < engine::gles2::BandedDecode::kMostWaitingBands &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Time in which a decode that ignored the bound would queue further bands and be caught by the
    // next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(dropped.waitingBands(), engine::gles2::BandedDecode::kMostWaitingBands);
    // Relies on the bound being smaller than the picture's 16 bands; otherwise the whole decode
    // could fit in the queue and finish.
    EXPECT_FALSE(dropped.finished());
    // Bands are still untaken when the test ends here, so the destructor has to stop a decode that
    // may be held at the bound.
    EXPECT_TRUE(dropped.next().has_value());
}

// An RGBA sheet of 1030x1100 texels, large enough to go up in strips: opaque rows at the top,
// cut-out rows (opaque or clear) in the middle, soft alpha below.
std::vector<std::uint8_t> sheetPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The casts keep the low byte, so the values repeat every 256 texels: column 300
            // stores a red of 44.
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            // Rows 0 to 499 are opaque, rows 500 to 799 alternate between 0 and 255 in stripes
            // seven texels wide, and the rest take the low byte of x, which runs through all
            // values from 0 to 255. The strip formats checked later depend on these limits.
            p[3] = y < 500 ? 255 : y < 800 ? ((x / 7) % 2 ? 255 : 0) : static_cast<std::uint8_t>(x);
        }
    }
    return rgba;
}

// The same pixels written by libpng as an interlaced PNG, which a row reader cannot hand over
// top first.
void writeInterlacedPng(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgba) {
    FILE* out = std::fopen(path.c_str(), "wb");
    // On failure this leaves only the helper; the calling test goes on.
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    // Adam7 spreads the texels over seven passes down the whole picture: row 0 lacks its odd
    // columns until the sixth.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
        // The pointers refer into rgba without copying it, so rgba and rows both have to live
        // until png_write_png returns. The cast is there because libpng's row type is not const.
        rows[y] = const_cast<png_bytep>(&rgba[static_cast<std::size_t>(y) * width * 4]);
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// A sheet read a row at a time is packed into exactly the strips a whole decode gives, the rows
// each strip repeats from its neighbours included; an interlaced file and a damaged one still
// decode or fail as before.
TEST(PictureDecoding, ASheetReadRowByRowPacksTheStripsOfAWholeDecode) {
    // Required first, since the strip comparisons could also pass on a whole decode and would then
    // say nothing about reading by rows.
    ASSERT_TRUE(engine::gles2::readsPngRows());
    using engine::gles2::PictureTexture;
    using engine::gles2::TexelFormat;
    const int width = 1030, height = 1100;
    std::vector<std::uint8_t> rgba = sheetPixels(width, height);
    const std::string plain = ::testing::TempDir() + "desktop_sheet_rows.png";
    const std::string interlaced = ::testing::TempDir() + "desktop_sheet_interlaced.png";
    // The last argument is the stride in bytes, 1030 * 4 = 4120. stb writes without interlacing,
    // so this is the file that can be read row by row.
    ASSERT_TRUE(stbi_write_png(plain.c_str(), width, height, 4, rgba.data(), width * 4));
    writeInterlacedPng(interlaced, width, height, rgba);

    std::vector<PictureTexture::Strip> layout =
        PictureTexture::layout(width, height, TexelFormat::Rgba8);
    // With fewer than three strips, the sheet's three kinds of alpha could not each have a strip
    // of their own.
    ASSERT_GT(layout.size(), 2u);
    for (const std::string& path : {plain, interlaced}) {
        SCOPED_TRACE(path);
        engine::gles2::PackedPicture packed = engine::gles2::decodePacked(path);
        EXPECT_EQ(packed.width, width);
        EXPECT_EQ(packed.height, height);
        // The flag speaks for the whole picture: the first strip is opaque, but the clear texels
        // further down make it false.
        EXPECT_FALSE(packed.opaque);
        // Has to stop the test on a mismatch, because the loop indexes the packed strips by the
        // layout's count.
        ASSERT_EQ(packed.strips.size(), layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            SCOPED_TRACE(i);
            // The texture's rows include those repeated from neighbouring strips, so the ranges
            // read for two adjacent strips can overlap.
            const std::uint8_t* rows =
                &rgba[static_cast<std::size_t>(layout[i].textureFirstRow) * width * 4];
            std::size_t texels = static_cast<std::size_t>(width) * layout[i].textureRows;
            // Worked out from all the rows of the strip's texture, so a repeated row with softer
            // alpha counts towards the format too.
            TexelFormat format = engine::gles2::narrowestFormat(rows, texels);
            EXPECT_EQ(packed.strips[i].format, format);
            EXPECT_TRUE(packed.strips[i].pixels ==
                        engine::gles2::packRows(rows, width, layout[i].textureFirstRow,
                                                layout[i].textureRows, format));
        }
        // All three kinds of strip occur.
        EXPECT_EQ(packed.strips.front().format, TexelFormat::Rgb565);
        EXPECT_EQ(packed.strips.back().format, TexelFormat::Rgba8);
    }
    int called = 0;
    // The refusal has to come before either callback runs, so a caller can turn to a whole decode
    // without having taken in part of the picture.
    EXPECT_FALSE(engine::gles2::readPngRows(
        interlaced, [&](const engine::gles2::PngRowsInfo&) { ++called; },
        [&](int, const std::uint8_t*) { ++called; }));
    EXPECT_EQ(called, 0);

    std::vector<std::uint8_t> bytes = fileBytes(plain);
    const std::string cut = ::testing::TempDir() + "desktop_sheet_cut_short.png";
    // The temporary stream is closed, and its bytes flushed, at the end of this statement, before
    // decodePacked opens the file. Half the file still holds the header, so the size can be read
    // and only the rows run out.
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size() / 2));
    try {
        engine::gles2::decodePacked(cut);
        ADD_FAILURE() << "decoded a file cut short";
    } catch (const ImageError& error) {
        EXPECT_NE(std::string(error.what()).find("desktop_sheet_cut_short.png"), std::string::npos)
            << error.what();
    }
    for (const std::string& path : {plain, interlaced, cut}) {
        std::remove(path.c_str());
    }
}

TEST(PictureDecoding, ScreenshotsRoundTripThroughPng) {
    PixelImage image{
        3, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}};
    std::string path = ::testing::TempDir() + "desktop_round_trip.png";
    engine::gles2::writePng(path, image);
    PixelImage back = engine::gles2::decodeImageFile(path);
    ASSERT_EQ(back.channels, 4);
    // Pixel i starts at byte i * 4 in the decoded picture and i * 3 in the source: for i = 4,
    // bytes 16 to 18 are compared with 12 to 14, and the added alpha at 19 is left out.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(
            std::vector<std::uint8_t>(back.pixels.begin() + i * 4, back.pixels.begin() + i * 4 + 3),
            std::vector<std::uint8_t>(image.pixels.begin() + i * 3,
                                      image.pixels.begin() + i * 3 + 3));
    }
    std::remove(path.c_str());

    // A 4x4 picture of three channels needs 48 bytes and this one holds 3, so it has to be
    // refused.
    PixelImage wrongSize{4, 4, 3, {1, 2, 3}};
    EXPECT_THROW(engine::gles2::writePng(path, wrongSize), ImageError);
    EXPECT_THROW(engine::gles2::writePng("/nonexistent/dir/shot.png", image), ImageError);
}

TEST(SoundDecoding, WavAndVorbisDecodeToTheLengthTheHeadersGive) {
    for (const std::string& path :
         {std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav",
          std::string(AFTERHOURS_GAME_CONTENT) + "/Sounds/Effects/error_beep.ogg"}) {
        SCOPED_TRACE(path);
        std::optional<engine::SoundInfo> info = engine::readSoundInfo(path);
        ASSERT_TRUE(info);
        engine::desktop::DecodedSound sound = engine::desktop::decodeSoundFile(path);
        EXPECT_EQ(sound.channels, info->channels);
        EXPECT_EQ(sound.sampleRate, info->sampleRate);
        // The header's length is the reference; 0.01 s is 441 samples per channel at 44100 Hz.
        EXPECT_NEAR(sound.lengthSeconds(), info->lengthSeconds, 0.01);
    }
}

TEST(SoundDecoding, SoundFilesThatCannotBeReadFailNamingThePath) {
    // The second path is the content directory itself: it exists, so a test for existence alone
    // would let it through.
    for (const std::string& path : {std::string(AFTERHOURS_TEST_CONTENT) + "/no_such_sound.ogg",
                                    std::string(AFTERHOURS_TEST_CONTENT)}) {
        SCOPED_TRACE(path);
        try {
            engine::desktop::decodeSoundFile(path);
            ADD_FAILURE() << "decoded what is not a sound file";
        } catch (const engine::desktop::SoundError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(SoundDecoding, DamagedSoundsFailNamingTheFile) {
    std::vector<std::uint8_t> wav =
        fileBytes(std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav");
    ASSERT_GT(wav.size(), 44u);
    std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + 60); // data chunk runs past the end
    // In the plain WAV layout a 12-byte RIFF header and a 24-byte format chunk make 36, so this
    // copy stops where the data chunk would begin.
    std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + 36);
    // Carries the signature of an Ogg page but no usable page after it, so the failure has to come
    // from reading further.
    std::vector<std::uint8_t> fakeOgg{'O', 'g', 'g', 'S', 0, 0, 0, 0};
    struct Case {
        const char* name;
        // Refers to the vectors declared in this test, which have to outlive the cases.
        const std::vector<std::uint8_t>& bytes;
    };
    std::vector<std::uint8_t> text{'n', 'o', 'p', 'e'};
    const Case cases[] = {
        {"cut.wav", cut}, {"no_data.wav", noData}, {"fake.ogg", fakeOgg}, {"text.ogg", text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::desktop::decodeSound(c.bytes, c.name);
            ADD_FAILURE() << "decoded a damaged sound";
        } catch (const engine::desktop::SoundError& error) {
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
}

} // namespace

#endif

// Pictures and sounds as the desktop backend decodes them, with the errors a damaged file gives.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/sound_decoder.hpp"
#include "platform/backends/gles2/banded_decode.hpp"
#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/content/media_info.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using engine::gles2::ImageError;
using engine::gles2::PixelImage;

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
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 128;
        }
    }
    std::vector<std::uint8_t> out;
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
    EXPECT_NEAR(decoded.pixel(60, 2)[0], 240, 8);
    EXPECT_NEAR(decoded.pixel(2, 30)[1], 240, 8);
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
    engine::gles2::BandedDecode decode(path, 50);
    int width = 0, height = 0;
    ASSERT_TRUE(decode.waitForSize(width, height));
    EXPECT_EQ(width, whole.width);
    EXPECT_EQ(height, whole.height);
    int nextRow = 0;
    while (auto band = decode.next()) {
        ASSERT_EQ(band->firstRow, nextRow);
        std::size_t stride = static_cast<std::size_t>(width) * 4;
        ASSERT_EQ(band->pixels.size(), stride * band->rows);
        EXPECT_TRUE(std::equal(band->pixels.begin(), band->pixels.end(),
                               whole.pixels.begin() + nextRow * stride));
        nextRow += band->rows;
    }
    EXPECT_EQ(nextRow, height);
    EXPECT_EQ(decode.error(), "");

    engine::gles2::BandedDecode broken(std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav");
    EXPECT_FALSE(broken.waitForSize(width, height));
    EXPECT_NE(broken.error().find("audio_tick.wav"), std::string::npos) << broken.error();
    // Dropped half way, it stops its thread without waiting for the rest.
    engine::gles2::BandedDecode dropped(path, 8);
    EXPECT_TRUE(dropped.next().has_value());
}

TEST(PictureDecoding, ScreenshotsRoundTripThroughPng) {
    PixelImage image{
        3, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}};
    std::string path = ::testing::TempDir() + "desktop_round_trip.png";
    engine::gles2::writePng(path, image);
    PixelImage back = engine::gles2::decodeImageFile(path);
    ASSERT_EQ(back.channels, 4);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(
            std::vector<std::uint8_t>(back.pixels.begin() + i * 4, back.pixels.begin() + i * 4 + 3),
            std::vector<std::uint8_t>(image.pixels.begin() + i * 3,
                                      image.pixels.begin() + i * 3 + 3));
    }
    std::remove(path.c_str());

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
        EXPECT_NEAR(sound.lengthSeconds(), info->lengthSeconds, 0.01);
    }
}

TEST(SoundDecoding, DamagedSoundsFailNamingTheFile) {
    std::vector<std::uint8_t> wav =
        fileBytes(std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav");
    ASSERT_GT(wav.size(), 44u);
    std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + 60); // data chunk runs past the end
    std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + 36);
    std::vector<std::uint8_t> fakeOgg{'O', 'g', 'g', 'S', 0, 0, 0, 0};
    struct Case {
        const char* name;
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

/*
 * Checks how glow components drive the alpha of a sprite renderer or image from the application
 * clock. The fixture takes over that clock, so a test names an exact moment, runs one frame and
 * reads the colour the component left behind. The tables sample rise, peak and fall, and the
 * shared tint makes a change to red, green or blue show up as well as a wrong alpha.
 */
#include "hud/hint_glows.hpp"
#include "hud_fixture.hpp"

namespace {

struct PulseCase {
    double clock; // application time, seconds
    float alpha;
};

// The glows follow the application clock, which the test sets itself before each frame.
class GlowTest : public HudTest {
public:
    GlowTest() { runtime.clock().applicationTimeFromHost = true; }

    void frameAt(double applicationTime) {
        runtime.clock().applicationTime = applicationTime;
        runFrames(1);
    }
};

// Red, green and blue must stay those of `base`, while alpha is compared with the pulse value
// alone. The tint's own alpha of 0.9 plays no part: a door glow at 0 s is expected at 0.16, not
// 0.9 * 0.16 = 0.144.
void expectColour(const engine::Color& actual, const engine::Color& base, float alpha) {
    EXPECT_FLOAT_EQ(actual.r, base.r);
    EXPECT_FLOAT_EQ(actual.g, base.g);
    EXPECT_FLOAT_EQ(actual.b, base.b);
    EXPECT_NEAR(actual.a, alpha, 1e-4);
}

const engine::Color kTint{0.2f, 0.4f, 0.6f, 0.9f};

TEST_F(GlowTest, ADoorGlowRisesInASecondHoldsAndFallsEvery3_4Seconds) {
    engine::SceneObject& glow = build(nlohmann::json::parse(R"({"name": "Glow", "components": [
        {"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6, 0.9]}, {"type": "DoorLight"}]})"));
    // Alpha climbs evenly from 0.16 to 1, so halfway through the first second it is 0.16 + 0.84 *
    // 0.5 = 0.58. The same value returns at 2.9 s on the way down, and 3.9 s repeats 0.5 s one
    // period later.
    const PulseCase cases[] = {{0.0, 0.16f}, {0.5, 0.58f}, {1.0, 1.0f}, {2.0, 1.0f},
                               {2.9, 0.58f}, {3.4, 0.16f}, {3.9, 0.58f}};
    for (const PulseCase& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.clock) + " s");
        frameAt(c.clock);
        expectColour(glow.getComponent<engine::SpriteRenderer>()->color, kTint, c.alpha);
    }
}

TEST_F(GlowTest, ADoorGlowTakesItsColourFromItsImageAndReachesMaxLight) {
    struct Case {
        const char* name;
        const char* renderer; // the object's sprite renderer, if any
        bool pulsesImage;
    };
    const Case cases[] = {
        {"image and sprite renderer: the renderer pulses",
         R"({"type": "SpriteRenderer", "color": [1, 1, 1, 1]},)", false},
        {"image alone: the image pulses", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& object = build(
            nlohmann::json::parse(std::string(R"({"name": "Glow", "components": [)") + c.renderer +
                                  R"({"type": "Image", "color": [0.2, 0.4, 0.6, 0.9]},
               {"type": "DoorLight", "image": ".", "maxLight": 0.5}]})"));
        // 1.2 s falls in the hold at the top of the pulse, so alpha equals `maxLight`, here 0.5.
        // The white renderer must take on the image's tint even though the image itself isn't the
        // one that pulses.
        frameAt(1.2);
        const engine::Color pulsed = c.pulsesImage
                                         ? object.getComponent<engine::Image>()->color
                                         : object.getComponent<engine::SpriteRenderer>()->color;
        expectColour(pulsed, kTint, 0.5f);
        runtime.world().destroy(object);
    }
}

TEST_F(GlowTest, ACursorGlowBlinksFaintlyFourTimesASecond) {
    engine::SceneObject& cursor = build(nlohmann::json::parse(R"({"name": "Cursor", "components": [
        {"type": "Image", "color": [0.2, 0.4, 0.6, 0.9]}, {"type": "CursorLight"}]})"));
    // Alpha equals the elapsed seconds up to 0.25, then falls at the same rate: 0.5 - 0.375 =
    // 0.125, and 0 at 0.5 s.
    const PulseCase cases[] = {{0.125, 0.125f}, {0.25, 0.25f}, {0.375, 0.125f}, {0.5, 0.0f}};
    for (const PulseCase& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.clock) + " s");
        frameAt(c.clock);
        expectColour(cursor.getComponent<engine::Image>()->color, kTint, c.alpha);
    }
}

TEST_F(GlowTest, AGlowWithNothingToPulseSaysSoOnce) {
    build(nlohmann::json::parse(R"({"name": "Bare", "components": [{"type": "DoorLight"}]})"));
    frameAt(0.5);
    // The second frame meets the same lack of a target, so a count of 1 shows that the message
    // isn't repeated on each frame.
    frameAt(1.0);
    EXPECT_EQ(log.count("DoorLight on Bare: no sprite renderer or image to pulse"), 1);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("Failure"), std::string::npos) << line.text;
    }
}

} // namespace

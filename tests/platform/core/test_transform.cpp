/*
 * Pins down the engine's angle conventions and how transforms combine through parents. Forward is
 * +Z and up is +Y; a positive heading turns the view towards +X, a positive pitch turns it down,
 * and angles read back from 0 up to 360 degrees. The first tests use bare quaternions and
 * directions, the later ones scene objects.
 */
#include "support/engine_fixture.hpp"

#include <vector>

namespace {

using engine::Euler;
using engine::Vec3;
using testing_support::EngineTest;

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct EulerCase {
    Euler angles;
    Vec3 forward;   // where the view looks
    // Differs from the input where that lies outside the range: -40 reads back as 320, -90 as 270
    // and 370 as 10.
    Euler readBack; // the angles as the engine reports them
};

TEST(EulerConvention, AnglesTurnTheViewAndReadBackInRange) {
    // The sine and cosine of 45 degrees. With pitch and heading both 45, y is -s and the level
    // part has length s, so x and z are s * s = 0.5.
    const float s = std::sqrt(0.5f);
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
        {{50, 0, 0},
         {0, -std::sin(50 * engine::kDegToRad), std::cos(50 * engine::kDegToRad)},
         {50, 0, 0}},
        {{0, 105, 0},
         {std::sin(105 * engine::kDegToRad), 0, std::cos(105 * engine::kDegToRad)},
         {0, 105, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 90, 0}},
        {{-40, 0, 0},
         {0, std::sin(40 * engine::kDegToRad), std::cos(40 * engine::kDegToRad)},
         {320, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 270, 0}},
        {{45, 45, 0}, {0.5f, -s, 0.5f}, {45, 45, 0}},
        {{0, 370, 0},
         {std::sin(10 * engine::kDegToRad), 0, std::cos(10 * engine::kDegToRad)},
         {0, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.angles.pitch << "," << c.angles.heading << "," << c.angles.roll);
        engine::Quat q = engine::Quat::fromEuler(c.angles);
        expectNear(q.rotate(engine::kForward), c.forward);
        Euler back = q.toEuler();
        // A plain difference that does not wrap: 359.9999 would fail against an expected 0.
        EXPECT_NEAR(back.pitch, c.readBack.pitch, 1e-3f);
        EXPECT_NEAR(back.heading, c.readBack.heading, 1e-3f);
        EXPECT_NEAR(back.roll, c.readBack.roll, 1e-3f);
    }
}

TEST(EulerConvention, RollTurnsAboutTheViewAxis) {
    engine::Quat q = engine::Quat::fromEuler({0, 0, 90});
    expectNear(q.rotate(engine::kForward), {0, 0, 1});
    // Seen along the view, a roll of 90 tips up over to -X, while forward stays put because it is
    // the axis.
    expectNear(q.rotate(engine::kUp), {-1, 0, 0});
    EXPECT_NEAR(q.toEuler().roll, 90, 1e-3f);
}

TEST(Placement, HeadingAndPitchGiveTheDirectionSeen) {
    // The heading comes first here, whereas Euler starts with the pitch.
    expectNear(engine::directionOf(90, 0), {1, 0, 0});
    expectNear(engine::directionOf(0, 90), {0, -1, 0});
    expectNear(engine::directionOf(180, 0), {0, 0, -1});
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, LocalEulerReadsBackAsWrittenAndChildrenFollowParents) {
    engine::SceneObject& parent = makeObject("parent");
    engine::SceneObject& child = makeObject("child", &parent);
    parent.transform().setLocalEuler({0, 90, 0});
    parent.transform().setLocalPosition({1, 0, 0});
    child.transform().setLocalPosition({0, 0, 2});
    child.transform().setLocalEuler({10, 0, 0});
    // Compared exactly, so the angles have to come back as they were written, without rounding
    // from a conversion.
    EXPECT_EQ(child.transform().localEuler(), (Euler{10, 0, 0}));
    // The parent's heading of 90 turns the offset (0, 0, 2) into (2, 0, 0), and its position adds
    // (1, 0, 0).
    expectNear(child.transform().position(), {3, 0, 0});
    Euler world = child.transform().euler();
    EXPECT_NEAR(world.pitch, 10, 1e-3f);
    EXPECT_NEAR(world.heading, 90, 1e-3f);

    // Detaching keeps the world pose, so the local values change: the heading taken from the
    // parent is now the child's own.
    child.setParent(nullptr);
    expectNear(child.transform().position(), {3, 0, 0});
    EXPECT_NEAR(child.transform().localEuler().heading, 90, 1e-3f);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    engine::SceneObject& viewer = makeObject("viewer");
    viewer.transform().lookAt({0, -1, 1});
    Euler e = viewer.transform().euler();
    // From the origin the target lies one down and one ahead, which is a pitch of 45.
    EXPECT_NEAR(e.pitch, 45, 1e-3f);
    EXPECT_NEAR(e.heading, 0, 1e-3f);
    expectNear(viewer.transform().forward(), Vec3{0, -1, 1}.normalized());
}

} // namespace

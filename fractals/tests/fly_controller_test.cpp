/*
 * Tests FlyController, which moves a camera over a height-map island: drags turn it, the wheel
 * flies it along a cursor's ray, slides move it sideways, and grab lifts a view out of the ground.
 * It also tests carried_on and island_path, and the conversion between FlyView and OrbitView.
 * Tests build the hill_island landscape and set a start with grab. They then apply gestures with a
 * projection rebuilt from the current view, and check the eye against the ground with
 * height_above_ground and against the island's edge with off_middle.
 */
#include "fly_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "camera.h"

namespace {

using fractals::FlyController;
using fractals::FlyProjection;
using fractals::FlyView;
using fractals::Landscape;
using fractals::Vec3;

constexpr float kPi = 3.14159265f;
// The middle pixel is (320, 240), which several tests aim at.
constexpr int kWidth = 640, kHeight = 480;

// Level ground 10 units above the sea, with a steep hill 80 high north of the middle.
Landscape hill_island()
{
    Landscape land;
    land.size = 128;
    land.sea_level = 0.0f;
    land.height.resize(128u * 128u);
    for (int z = 0; z < 128; ++z) {
        for (int x = 0; x < 128; ++x) {
            const float from_top =
                std::hypot(static_cast<float>(x) - 64.0f, static_cast<float>(z) - 40.0f);
            land.height[static_cast<std::size_t>(z * 128 + x)] =
                10.0f + std::max(0.0f, 70.0f - 3.5f * from_top);
        }
    }
    return land;
}

// The pixel where `point` shows, as the island is drawn.
std::pair<float, float> pixel_of(const FlyProjection& p, Vec3 point)
{
    const Vec3 offset = point - p.eye;
    const float depth = fractals::dot(offset, p.ahead);
    return {p.centre_x + p.focal * fractals::dot(offset, p.right) / depth,
            p.horizon - p.focal * offset.y / depth};
}

float height_above_ground(const Landscape& land, Vec3 eye)
{
    return eye.y - std::max(land.height_at(eye.x, eye.z), land.sea_level);
}

float off_middle(Vec3 eye)
{
    return std::hypot(eye.x - 64.0f, eye.z - 64.0f);
}

class FlyControllerTest : public testing::Test {
protected:
    void SetUp() override { controller.grab({{64, 40, 110}, -kPi / 2, -0.3f}); }  // facing the hill

    // Rebuilt on each call, so after look or fly it matches the moved camera.
    FlyProjection projection() const
    {
        return fractals::fly_projection(controller.view(), kWidth, kHeight);
    }

    // land is declared before controller, so it is initialised first, before controller{land} is
    // built from it.
    Landscape land = hill_island();
    FlyController controller{land};
};

TEST_F(FlyControllerTest, ADragTurnsTheViewWithThePictureFollowingTheMouse)
{
    const FlyView start = controller.view();
    // A point 50 units along the middle ray. After dragging by (24, −10), it should show at (344,
    // 230): the picture follows the mouse.
    const Vec3 seen = start.eye + fractals::normalize(projection().ray(320, 240)) * 50.0f;
    controller.look(24.0f, -10.0f, projection());
    EXPECT_LT(controller.view().heading, start.heading);  // dragged right: turned left
    EXPECT_LT(controller.view().pitch, start.pitch);      // dragged up: looking lower
    EXPECT_NEAR(fractals::length(controller.view().eye - start.eye), 0.0f, 1e-5f);
    const auto [x, y] = pixel_of(projection(), seen);
    EXPECT_NEAR(x, 320.0f + 24.0f, 0.5f);
    EXPECT_NEAR(y, 240.0f - 10.0f, 0.5f);

    // Never over the top nor straight down.
    controller.look(0.0f, 5000.0f, projection());
    EXPECT_FLOAT_EQ(controller.view().pitch, FlyController::kHighestPitch);
    controller.look(0.0f, -10000.0f, projection());
    EXPECT_FLOAT_EQ(controller.view().pitch, FlyController::kLowestPitch);
}

TEST_F(FlyControllerTest, TheWheelFliesTowardsThePointUnderTheCursorAndStopsShortOfIt)
{
    const Vec3 start = controller.view().eye;
    const Vec3 towards = fractals::normalize(projection().ray(400, 300));
    const auto hit = fractals::distance_to_ground(land, start, towards, 500.0f);
    ASSERT_TRUE(hit.has_value());
    const Vec3 target = start + towards * *hit;

    // One notch covers 30% of the way to the ground point: with a hit at 100, about 70 is left.
    controller.fly(1.0f, towards);
    const float after_one = fractals::length(target - controller.view().eye);
    EXPECT_NEAR(*hit - after_one, 0.3f * *hit, 1e-2f);
    float last = after_one;
    for (int notch = 0; notch < 60; ++notch) {
        controller.fly(1.0f, towards);
        const Vec3 eye = controller.view().eye;
        const float left = fractals::length(target - eye);
        ASSERT_LE(left, last + 1e-3f);
        ASSERT_GE(height_above_ground(land, eye), FlyController::kMargin - 1e-3f);
        // Only checked while farther than three margins. Nearer than that, the ground may lift the
        // eye off the ray.
        if (left > 3.0f * FlyController::kMargin) {
            // Along the cursor's ray, so the point stays under the cursor, until
            // the ground beneath lifts the camera off it.
            EXPECT_LT(fractals::length(fractals::cross(eye - start, towards)), 1e-2f);
            const auto [x, y] = pixel_of(projection(), target);
            EXPECT_NEAR(x, 400.0f, 0.5f);
            EXPECT_NEAR(y, 300.0f, 0.5f);
        }
        last = left;
    }
    // After 61 notches the camera rests between 0.9 and 2 margins from the point, not on it.
    EXPECT_GT(last, 0.9f * FlyController::kMargin);
    EXPECT_LT(last, 2.0f * FlyController::kMargin);

    // Back out the way it came.
    for (int notch = 0; notch < 20; ++notch) controller.fly(-1.0f, towards);
    // A negative dot means the eye ends behind its start along the ray.
    EXPECT_LT(fractals::dot(controller.view().eye - start, towards), 0.0f);
}

TEST_F(FlyControllerTest, TheWheelIsNotCarriedOverTheSlopeAheadAndBacksOutTheWayItCame)
{
    // Low over the plain, the hill's flank rising ahead: the cursor on the
    // plain just before it.
    controller.grab({{64, 16, 110}, -kPi / 2, -0.1f});
    const Vec3 start = controller.view().eye;
    const Vec3 towards = fractals::normalize(projection().ray(320, 300));
    bool refused = false;
    // fly is called before ||, so every notch still flies after the first refusal. Written the
    // other way round, it would short-circuit and stop calling fly.
    for (int notch = 0; notch < 200; ++notch) refused = controller.fly(1.0f, towards) || refused;
    EXPECT_TRUE(refused);
    const Vec3 nearest = controller.view().eye;
    EXPECT_LT(nearest.y, 30.0f);  // not lifted up the flank (the top is at 80)
    EXPECT_GT(nearest.z, 40.0f);  // nor carried over it
    EXPECT_LT(fractals::length(fractals::cross(nearest - start, towards)), 1e-2f);

    for (int notch = 0; notch < 200; ++notch) controller.fly(-1.0f, towards);
    const Vec3 back = controller.view().eye;
    EXPECT_LT(fractals::length(fractals::cross(back - start, towards)), 1e-2f);  // the same ray
    // value_or(1e9f) makes a ray that hits nothing fail the bound of 96.
    EXPECT_LE(fractals::distance_to_ground(land, back, towards, 1e3f).value_or(1e9f),
              128.0f * 0.75f + 1e-2f);  // the ground it looked at still near enough to see
}

struct Flight {
    std::string name;
    FlyView start;
    // Called once per step with a projection of the current view.
    std::function<void(FlyController&, const FlyProjection&)> gesture;
};

// Each gesture repeated long after it would have taken the camera into the
// ground or off the island.
TEST(FlyController, NoGestureTakesTheCameraIntoTheGroundOrOffTheIsland)
{
    const Landscape land = hill_island();
    const Flight flights[] = {
        {"straight into the hill",
         {{64, 30, 110}, -kPi / 2, 0.0f},
         [](FlyController& c, const FlyProjection& p) {
             c.fly(1.0f, fractals::normalize(p.ray(p.centre_x, p.horizon)));
         }},
        {"down into the hillside",
         {{64, 80, 100}, -kPi / 2, -0.8f},
         [](FlyController& c, const FlyProjection&) { c.fly(3.0f, c.view().forward()); }},
        {"slid down into the ground",
         {{30, 40, 90}, 0.0f, 0.0f},
         [](FlyController& c, const FlyProjection& p) { c.slide(0.0f, -200.0f, p); }},
        {"slid sideways through the hill",
         {{40, 50, 40}, -kPi / 2, 0.0f},
         [](FlyController& c, const FlyProjection& p) { c.slide(-80.0f, 0.0f, p); }},
        {"flown out to sea",
         {{64, 30, 80}, kPi / 2, 0.1f},
         [](FlyController& c, const FlyProjection& p) {
             c.fly(2.0f, fractals::normalize(p.ray(p.centre_x, p.horizon - 50.0f)));
         }},
        {"slid off the side",
         {{64, 30, 64}, 0.0f, 0.0f},
         [](FlyController& c, const FlyProjection& p) { c.slide(300.0f, 50.0f, p); }},
    };
    for (const Flight& flight : flights) {
        SCOPED_TRACE(flight.name);
        FlyController controller(land);
        controller.grab(flight.start);
        const Vec3 start = controller.view().eye;
        for (int i = 0; i < 100; ++i) {
            flight.gesture(controller,
                           fractals::fly_projection(controller.view(), kWidth, kHeight));
            const Vec3 eye = controller.view().eye;
            // Every step must keep the eye at least kMargin above ground and within 64 of the
            // middle.
            ASSERT_GE(height_above_ground(land, eye), FlyController::kMargin - 1e-3f) << i;
            ASSERT_LE(off_middle(eye), 64.0f) << i;
        }
        EXPECT_GT(fractals::length(controller.view().eye - start), 5.0f) << "did not move";
    }
    // The hill stops the flight on its near side.
    FlyController into_hill(land);
    into_hill.grab(flights[0].start);
    for (int i = 0; i < 200; ++i)
        flights[0].gesture(into_hill, fractals::fly_projection(into_hill.view(), kWidth, kHeight));
    // The first flight starts at height 30. The hill is 30 high where 70 − 3.5 r = 20, at r ≈
    // 14.29, so z must stay above 54.29.
    EXPECT_GT(into_hill.view().eye.z, 40.0f + 50.0f / 3.5f);  // where the hill is 30 high
}

TEST(FlyController, ACameraGrabbedUnderTheGroundIsLifted)
{
    const Landscape land = hill_island();
    FlyController controller(land);
    // (64, 40) is the hill's top at height 80, so the eye must be lifted to at least 80 plus the
    // margin.
    controller.grab({{64, 12, 40}, 0.0f, 0.0f});  // inside the hill
    EXPECT_GE(controller.view().eye.y, 80.0f + FlyController::kMargin - 1e-3f);
}

TEST(FlyController, LetGoTheCameraCirclesTheMiddleAsTheAnimationDoes)
{
    const Landscape land = hill_island();
    const FlyView left = fractals::island_path(land, 3.0);
    // Carried on for zero seconds, the view is unchanged.
    const FlyView same = fractals::carried_on(land, left, 0.0);
    EXPECT_NEAR(fractals::length(same.eye - left.eye), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(same.heading, left.heading);

    // 20 seconds on from the path at 3 s must match the path at 23 s. Only x, z and heading are
    // compared; height is not.
    const FlyView later = fractals::carried_on(land, left, 20.0);
    const FlyView path = fractals::island_path(land, 23.0);
    EXPECT_NEAR(later.eye.x, path.eye.x, 1e-3f);
    EXPECT_NEAR(later.eye.z, path.eye.z, 1e-3f);
    EXPECT_NEAR(later.heading, path.heading, 1e-4f);

    // Carried over the hill, it rises above it.
    const FlyView low{{64, 15, 100}, 0.0f, 0.0f};
    for (double t = 0.0; t < 60.0; t += 0.5) {
        const FlyView moved = fractals::carried_on(land, low, t);
        ASSERT_GE(height_above_ground(land, moved.eye), FlyController::kMargin - 1e-3f) << t;
    }
}

TEST(FlyView, InOrbitFormItIsTheSameCamera)
{
    const FlyView view{{100, 50, 30}, 2.5f, -0.4f};
    const fractals::OrbitView orbit = fractals::as_orbit_view(view);
    EXPECT_NEAR(fractals::length(orbit.eye() - view.eye), 0.0f, 1e-3f);
    EXPECT_NEAR(fractals::length(orbit.forward() - view.forward()), 0.0f, 1e-5f);
    const FlyView back = fractals::as_fly_view(orbit);
    EXPECT_NEAR(fractals::length(back.eye - view.eye), 0.0f, 1e-3f);
    EXPECT_NEAR(back.pitch, view.pitch, 1e-6f);
    // Headings are compared modulo 2π, since the round trip may return an equivalent angle.
    EXPECT_NEAR(std::remainder(back.heading - view.heading, 2.0f * kPi), 0.0f, 1e-5f);
    // The middle of the picture looks where the camera does.
    const FlyProjection p = fractals::fly_projection(view, kWidth, kHeight);
    EXPECT_NEAR(fractals::length(fractals::normalize(p.ray(320, 240)) - view.forward()), 0.0f,
                1e-5f);
}

}  // namespace

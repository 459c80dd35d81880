#include "camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera.h"
#include "catalog.h"
#include "orbit_view.h"

namespace {

using fractals::CameraController;
using fractals::OrbitView;
using fractals::Vec3;

// A unit ball at the origin and a floor at y = -1.
float clearance(Vec3 p)
{
    return std::min(fractals::length(p) - 1.0f, p.y + 1.0f);
}

class CameraControllerTest : public testing::Test {
protected:
    void SetUp() override { controller.grab(OrbitView{{0, 0, 0}, 4.0f, 0.3f, 0.2f}); }
    CameraController controller{clearance};
};

TEST_F(CameraControllerTest, OrbitCirclesTheTargetAndStopsShortOfThePoles)
{
    const OrbitView start = controller.view();
    const float full_turn = 2.0f * 3.14159265f / CameraController::kRadiansPerPixel;
    for (int i = 0; i < 100; ++i) controller.orbit(full_turn / 100.0f, 0.0f);
    EXPECT_NEAR(fractals::length(controller.view().eye() - start.eye()), 0.0f, 1e-3f);
    EXPECT_NEAR(fractals::length(controller.view().eye() - start.target), 4.0f, 1e-4f);

    for (int i = 0; i < 1000; ++i) controller.orbit(0.0f, 10.0f);
    EXPECT_LT(controller.view().elevation, 1.5708f);
    EXPECT_GT(controller.view().eye().y, 3.9f);  // nearly overhead, not over the top
}

TEST_F(CameraControllerTest, ZoomGoesTowardsTheCursorAndSlowsDownWithoutEverReachingTheSurface)
{
    const Vec3 start = controller.view().eye();
    // The ray under a cursor off the centre that meets the ball.
    const Vec3 towards = fractals::normalize(Vec3{0.2f, 0.1f, 0.0f} - start);
    float last_room = clearance(start);
    for (int notch = 0; notch < 200; ++notch) {
        controller.zoom(1.0f, towards);
        const Vec3 eye = controller.view().eye();
        const float room = clearance(eye);
        ASSERT_GT(room, 0.0f) << "inside after " << notch << " notches";
        ASSERT_LE(room, last_room);  // closer, until it stops just short
        // Still on the cursor's ray, so the point under it stays under it.
        EXPECT_LT(fractals::length(fractals::cross(eye - start, towards)), 1e-3f);
        last_room = room;
    }
    EXPECT_LT(last_room, 1e-3f);
    // Many notches at once stop short just the same.
    controller.zoom(50.0f, towards);
    EXPECT_GT(clearance(controller.view().eye()), 0.0f);

    // Back out the way it came.
    for (int notch = 0; notch < 40; ++notch) controller.zoom(-1.0f, towards);
    const Vec3 back = controller.view().eye() - start;
    EXPECT_LT(fractals::dot(back, towards), 0.0f);  // behind where it started
    EXPECT_LT(fractals::length(fractals::cross(back, towards)), 1e-3f * fractals::length(back));
}

TEST_F(CameraControllerTest, TheWheelStopsWhereFloatsRunOutAndTheSameNotchesBackReturn)
{
    constexpr float kPixelAngle = 0.002f;
    const Vec3 start = controller.view().eye();
    const Vec3 towards = fractals::normalize(Vec3{0, 0, 0} - start);  // straight at the ball
    int moved = 0;
    bool at_limit = false;
    for (int notch = 0; notch < 500 && !at_limit; ++notch) {
        const Vec3 before = controller.view().eye();
        at_limit = controller.zoom(1.0f, towards, kPixelAngle);
        if (fractals::length(controller.view().eye() - before) > 0.0f) ++moved;
    }
    ASSERT_TRUE(at_limit);
    const Vec3 nearest = controller.view().eye();
    const float least = controller.least_room(nearest, kPixelAngle);
    // A pixel there spans the promised number of float steps, and not many more.
    EXPECT_NEAR(least * kPixelAngle / std::numeric_limits<float>::epsilon(),
                CameraController::kLeastPixelInUlps, 1.0f);
    EXPECT_GE(clearance(nearest), least * 0.99f);
    EXPECT_LT(clearance(nearest), least * 1.5f);
    // Refused notches leave the camera where it is, saying so each time.
    EXPECT_TRUE(controller.zoom(3.0f, towards, kPixelAngle));
    EXPECT_EQ(fractals::length(controller.view().eye() - nearest), 0.0f);

    for (int notch = 0; notch < moved; ++notch)
        EXPECT_FALSE(controller.zoom(-1.0f, towards, kPixelAngle));
    // Rounding grows on the way out as the notches grow.
    EXPECT_LT(fractals::length(controller.view().eye() - start), 1e-3f * fractals::length(start));
}

TEST(CameraControllerReach, BackNoFurtherThanTheFarBoundAndNotTowardsNothing)
{
    const Vec3 middle{0, 0, 0};
    CameraController controller{clearance, {middle, 6.0f, 0.0f, nullptr}};
    controller.grab(OrbitView{middle, 4.0f, 0.3f, 0.2f});
    const Vec3 start = controller.view().eye();
    const Vec3 towards = fractals::normalize(Vec3{0.3f, 0.2f, 0.0f} - start);
    for (int notch = 0; notch < 100; ++notch) controller.zoom(-1.0f, towards, 0.002f);
    const Vec3 out = controller.view().eye();
    EXPECT_LE(fractals::length(out - middle), 6.0f + 1e-3f);
    EXPECT_GT(fractals::length(out - middle), 5.9f);
    EXPECT_LT(fractals::length(fractals::cross(out - start, towards)), 1e-3f);  // the same ray

    // A ray that passes everything by: no nearer along it.
    const Vec3 past = fractals::normalize(Vec3{0, 5, 0} - out);
    EXPECT_FALSE(controller.zoom(5.0f, past, 0.002f));
    EXPECT_EQ(fractals::length(controller.view().eye() - out), 0.0f);
}

TEST(CameraControllerReach, ThroughAGapTheWheelStopsAtTheFractalNotTheFloorBehind)
{
    // The ball's rim passes just beside the ray, which goes on down to the floor.
    const auto ball = [](Vec3 p) { return fractals::length(p) - 1.0f; };
    CameraController controller{clearance, {{0, 0, 0}, 1e3f, 0.0f, ball}};
    controller.grab(OrbitView{{0, 0, 0}, 4.0f, 0.0f, 0.0f});
    const Vec3 start = controller.view().eye();  // (4, 0, 0)
    const Vec3 towards = fractals::normalize(Vec3{0, 1.02f, 0} - start);
    const float nearest_along = -fractals::dot(start, towards);  // closest approach to the ball
    for (int notch = 0; notch < 200; ++notch) controller.zoom(1.0f, towards, 0.02f);
    const Vec3 eye = controller.view().eye();
    EXPECT_LT(fractals::dot(eye - start, towards), nearest_along + 0.05f);
    EXPECT_LT(ball(eye), ball(start) * 0.5f);  // it did come nearer
    EXPECT_GT(clearance(eye), 0.0f);
}

TEST_F(CameraControllerTest, PanMovesEyeAndTargetTogetherAcrossThePicture)
{
    const OrbitView start = controller.view();
    controller.pan(100.0f, 0.0f, 0.002f);
    const Vec3 moved = controller.view().target - start.target;
    EXPECT_NEAR(fractals::length(moved), 100.0f * 0.002f * 4.0f, 1e-4f);
    EXPECT_NEAR(fractals::dot(moved, start.forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);  // sideways, level
    EXPECT_NEAR(fractals::length(controller.view().eye() - start.eye() - moved), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, NoGestureTakesTheEyeThroughASurface)
{
    // Just above the floor, the ball between the eye and the far side.
    controller.grab(OrbitView{{0, 0, 0}, 1.3f, 0.0f, -0.6f});
    ASSERT_GT(clearance(controller.view().eye()), 0.0f);
    for (float drag : {-400.0f, 400.0f}) {
        controller.orbit(0.0f, drag);  // would swing down through the floor
        EXPECT_GT(clearance(controller.view().eye()), 0.0f);
        controller.pan(0.0f, drag, 0.01f);
        EXPECT_GT(clearance(controller.view().eye()), 0.0f);
    }
}

TEST(OrbitView, ThePathViewAndAViewGivenBackAreTheSameCamera)
{
    for (const fractals::Scene any : fractals::all_scenes())
        EXPECT_EQ(fractals::marched_scene(any).has_value(),
                  fractals::renderer_of(any) == fractals::SceneRenderer::kMarched)
            << fractals::scene_info(any).name;
    const auto scene = fractals::marched_scene(fractals::Scene::kBulb);
    ASSERT_TRUE(scene.has_value());
    for (double seconds : {0.0, 7.5}) {
        const OrbitView view = fractals::path_view(*scene, seconds);
        const auto path = fractals::settings_at(*scene, seconds, 64, 48).camera;
        const auto given =
            fractals::settings_at(fractals::with_view(*scene, view, seconds), seconds, 64, 48)
                .camera;
        EXPECT_NEAR(fractals::length(path.eye - view.eye()), 0.0f, 1e-4f);
        EXPECT_NEAR(fractals::length(given.eye - path.eye), 0.0f, 1e-4f);
        EXPECT_NEAR(fractals::length(given.forward - path.forward), 0.0f, 1e-5f);
    }
    // Moved by the user, the orbit goes on from there as time passes.
    OrbitView moved = fractals::path_view(*scene, 2.0);
    moved.azimuth += 1.0f;
    const auto later = fractals::path_view(fractals::with_view(*scene, moved, 2.0), 3.0);
    EXPECT_NEAR(later.azimuth, moved.azimuth + scene->orbit_speed, 1e-5f);
    // The camera of the path starts outside the fractal.
    EXPECT_GT(fractals::clearance(*scene, fractals::path_view(*scene, 0.0).eye()), 0.0f);
}

}  // namespace

/*
 * Builds pinhole cameras. look_at derives the basis from eye and target with y up and scales right
 * and down to one pixel; orbit places the eye on a sphere round the target and calls look_at.
 */
#include "camera.h"

namespace fractals {

Camera look_at(Vec3 eye, Vec3 target, float vertical_fov, int width, int height)
{
    Camera camera;
    camera.eye = eye;
    camera.forward = normalize(target - eye);
    const Vec3 right = normalize(cross(camera.forward, Vec3{0, 1, 0}));
    const Vec3 up = cross(right, camera.forward);
    // The size of one pixel at distance one: e.g. a 90° field over 600 rows gives 2·tan 45° / 600
    // ≈ 0.0033.
    const float pixel = 2.0f * std::tan(vertical_fov * 0.5f) / static_cast<float>(height);
    camera.right = right * pixel;
    camera.down = up * -pixel;
    camera.center_x = static_cast<float>(width) * 0.5f;
    camera.center_y = static_cast<float>(height) * 0.5f;
    camera.pixel_angle = pixel;
    return camera;
}

Camera orbit(Vec3 target, float distance, float azimuth, float elevation, float vertical_fov,
             int width, int height)
{
    // Azimuth 0 and elevation 0 put the eye on +x; raising elevation lifts it towards +y.
    const Vec3 offset{std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
                      std::sin(azimuth) * std::cos(elevation)};
    return look_at(target + offset * distance, target, vertical_fov, width, height);
}

}  // namespace fractals

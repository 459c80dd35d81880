/*
 * Gives each scene a SceneCamera that turns window gestures, given in pixels with the window size,
 * into camera moves. Marched fractals and the point cloud get OrbitCamera, the island gets
 * IslandCamera. Both keep the moved view in a controller and hand it out as an OrbitView; the
 * island converts between its flying form and the orbit form on every call. Each gesture rebuilds
 * the projection from the controller's current view before passing rays or pixel angles on, and
 * moves the view that the last grab set.
 */
#include "scene_camera.h"

#include <stdexcept>

#include "camera.h"
#include "camera_controller.h"
#include "catalog.h"
#include "fly_controller.h"
#include "renderer.h"

namespace fractals {

namespace {

// Circles a fractal or the point cloud; let go, it circles on at the path's speed.
class OrbitCamera final : public SceneCamera {
public:
    // Members are initialised in declared order, so clearance_ copies scene.clearance before
    // controller_ moves it away.
    explicit OrbitCamera(ExplorableScene scene)
        : path_(scene.path),
          clearance_(scene.clearance),
          controller_(std::move(scene.clearance),
                      {scene.middle, scene.farthest, scene.finest, std::move(scene.subject)})
    {}

    OrbitView path_at(double seconds) const override { return path_.at(seconds); }

    // The left view keeps orbiting at the path's speed: at 0.1 rad/s, 5 s later the azimuth has
    // grown by 0.5 rad, with target, distance and elevation kept.
    OrbitView carried_on(const OrbitView& left, double elapsed) const override
    {
        OrbitView view = left;
        view.azimuth += static_cast<float>(elapsed) * path_.speed;
        return view;
    }

    void grab(const OrbitView& from) override { controller_.grab(from); }
    OrbitView view() const override { return controller_.view(); }

    // Orbiting needs no projection, so the window size goes unused.
    void turn(float dx, float dy, int, int) override { controller_.orbit(dx, dy); }

    void pan(float dx, float dy, int width, int height) override
    {
        controller_.pan(dx, dy, camera(width, height).pixel_angle);
    }

    bool zoom(float steps, float x, float y, int width, int height) override
    {
        const Camera cam = camera(width, height);
        // zoom expects a unit direction, hence the normalize.
        return controller_.zoom(steps, normalize(cam.ray_direction(x, y)), cam.pixel_angle);
    }

    float clearance(Vec3 point) const override { return clearance_(point); }

private:
    // Rebuilt from the current view on each call so rays and pixel angles follow every move.
    Camera camera(int width, int height) const
    {
        const OrbitView& v = controller_.view();
        return orbit(v.target, v.distance, v.azimuth, v.elevation, path_.field_of_view, width,
                     height);
    }

    OrbitPath path_;
    std::function<float(Vec3)> clearance_;
    CameraController controller_;
};

// Flies over the island; let go, it glides round the island's middle as the
// animation's own camera does.
class IslandCamera final : public SceneCamera {
public:
    explicit IslandCamera(const Landscape& land) : land_(land), controller_(land) {}

    OrbitView path_at(double seconds) const override
    {
        return as_orbit_view(island_path(land_, seconds));
    }

    OrbitView carried_on(const OrbitView& left, double elapsed) const override
    {
        // The orbit form is turned back into flight, carried on round the island's middle, then
        // returned as an orbit.
        return as_orbit_view(fractals::carried_on(land_, as_fly_view(left), elapsed));
    }

    void grab(const OrbitView& from) override { controller_.grab(as_fly_view(from)); }
    OrbitView view() const override { return as_orbit_view(controller_.view()); }

    void turn(float dx, float dy, int width, int height) override
    {
        controller_.look(dx, dy, projection(width, height));
    }

    void pan(float dx, float dy, int width, int height) override
    {
        controller_.slide(dx, dy, projection(width, height));
    }

    bool zoom(float steps, float x, float y, int width, int height) override
    {
        // This ray is one unit of level depth long, not of length one, so it is normalized for
        // fly.
        return controller_.fly(steps, normalize(projection(width, height).ray(x, y)));
    }

    // Height above the ground or sea under and round the point, not a distance along a ray.
    float clearance(Vec3 point) const override { return flight_clearance(land_, point); }

private:
    FlyProjection projection(int width, int height) const
    {
        return fly_projection(controller_.view(), width, height);
    }

    // Only a reference is held: the renderer's landscape has to outlive this camera.
    const Landscape& land_;
    FlyController controller_;
};

}  // namespace

std::unique_ptr<SceneCamera> scene_camera(Scene scene, const Renderer& renderer)
{
    // The island is checked first, as explorable_scene has nothing for it.
    if (renderer_of(scene) == SceneRenderer::kLandscape)
        return std::make_unique<IslandCamera>(renderer.landscape());
    if (auto explorable = explorable_scene(scene))
        return std::make_unique<OrbitCamera>(std::move(*explorable));
    throw std::out_of_range("no such fractal");
}

}  // namespace fractals

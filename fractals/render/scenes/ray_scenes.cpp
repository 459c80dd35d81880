#include "ray_scenes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalog.h"

namespace fractals {

namespace {

// The camera path, lighting and colours of each ray-marched scene of the
// catalog, its formula's parameters among them.
template <Scene>
RayScene marched();

Vec3 rgb(int hex)
{
    const auto channel = [&](int shift) {
        const float v = static_cast<float>((hex >> shift) & 0xff) / 255.0f;
        return v * v;  // authored in display space, lit in linear space
    };
    return {channel(16), channel(8), channel(0)};
}

template <>
RayScene marched<Scene::kBulb>()
{
    RayScene s;
    s.march.formula = {Formula::kBulb, 7};
    s.march.bound_radius = 1.2f;
    s.march.step_factor = 0.9f;
    s.march.light_direction = normalize(Vec3{0.5f, 0.8f, -0.3f});
    s.march.shadow_steps = 16;
    s.march.ao_distance = 0.08f;
    s.look.palette = {{rgb(0x2b1055), rgb(0xd4472c), rgb(0xf5b041), rgb(0xfff3d6)}};
    s.look.trap_scale = 1.6f;
    s.look.trap_offset = -0.55f;
    s.look.sky_top = rgb(0x05060f);
    s.look.sky_horizon = rgb(0x1c2340);
    s.look.glow = rgb(0x6a4a9a);
    s.look.fog = 0.05f;
    s.distance = 3.3f;
    s.elevation = 0.45f;
    return s;
}

template <>
RayScene marched<Scene::kBoxFold>()
{
    RayScene s;
    s.march.formula = {Formula::kBoxFold, 8, 3.0f, 0.25f, 1.0f};
    s.march.bound_radius = 7.0f;
    s.march.hit_pixels = 2.0f;
    s.march.step_factor = 0.9f;
    s.march.light_direction = normalize(Vec3{-0.4f, 0.85f, 0.35f});
    s.march.shadow_steps = 16;
    s.march.ao_distance = 0.3f;
    s.look.palette = {{rgb(0x0b3d4f), rgb(0x2a9d8f), rgb(0xe9c46a), rgb(0xf4f1de)}};
    s.look.trap_scale = 0.5f;
    s.look.sky_top = rgb(0x0a0f14);
    s.look.sky_horizon = rgb(0x263238);
    s.look.glow = rgb(0x2a9d8f);
    s.look.fog = 0.02f;
    s.distance = 17.0f;
    s.elevation = 0.5f;
    s.azimuth = 0.6f;
    return s;
}

template <>
RayScene marched<Scene::kQuaternionJulia>()
{
    RayScene s;
    s.march.formula = {Formula::kQuaternionJulia, 10};
    s.march.formula.c[0] = -0.2f;
    s.march.formula.c[1] = 0.4f;
    s.march.formula.c[2] = -0.4f;
    s.march.formula.c[3] = -0.4f;
    s.march.bound_radius = 1.6f;
    s.march.step_factor = 0.9f;
    s.march.light_direction = normalize(Vec3{0.3f, 0.9f, 0.4f});
    s.march.shadow_steps = 20;
    s.march.ao_distance = 0.1f;
    s.look.palette = {{rgb(0x1b1464), rgb(0x3f51b5), rgb(0x29b6f6), rgb(0xe0f7fa)}};
    s.look.trap_scale = 1.1f;
    s.look.trap_offset = -0.35f;
    s.look.sky_top = rgb(0x020308);
    s.look.sky_horizon = rgb(0x162447);
    s.look.glow = rgb(0x3f88c5);
    s.look.fog = 0.05f;
    s.distance = 3.2f;
    s.elevation = 0.3f;
    return s;
}

template <>
RayScene marched<Scene::kCubicJulia>()
{
    RayScene s;
    s.march.formula = {Formula::kCubicJulia, 9};
    s.march.formula.c[0] = -0.3f;
    s.march.formula.c[1] = -0.5f;
    s.march.formula.c[2] = 0.4f;
    s.march.formula.c[3] = 0.1f;
    s.march.bound_radius = 1.4f;
    s.march.step_factor = 0.8f;
    s.march.light_direction = normalize(Vec3{-0.5f, 0.7f, 0.5f});
    s.march.shadow_steps = 20;
    s.march.ao_distance = 0.08f;
    s.look.palette = {{rgb(0x3d0f1f), rgb(0xc44569), rgb(0xf8a5c2), rgb(0xfff0e6)}};
    s.look.trap_scale = 1.2f;
    s.look.trap_offset = -0.3f;
    s.look.sky_top = rgb(0x0b0710);
    s.look.sky_horizon = rgb(0x3a2440);
    s.look.glow = rgb(0xc44569);
    s.look.fog = 0.05f;
    s.distance = 2.8f;
    s.elevation = 0.35f;
    return s;
}

template <>
RayScene marched<Scene::kSponge>()
{
    RayScene s;
    s.march.formula = {Formula::kSponge, 5};
    s.march.bound_radius = 1.75f;
    s.march.has_floor = true;
    s.march.floor_y = -1.0f;
    s.march.floor_extent = 60.0f;
    s.march.light_direction = normalize(Vec3{0.55f, 0.75f, 0.35f});
    s.march.shadow_steps = 32;
    s.march.shadow_sharpness = 16.0f;
    s.march.ao_distance = 0.12f;
    s.look.palette = {{rgb(0x8d6e63), rgb(0xd7ccc8), rgb(0xc0392b), rgb(0xf39c12)}};
    s.look.trap_scale = 1.0f;
    s.look.sky_top = rgb(0x4a6fa5);
    s.look.sky_horizon = rgb(0xc9d6e3);
    s.look.glow = rgb(0x000000);
    s.look.floor_color = rgb(0xb0a89e);
    s.look.fog = 0.03f;
    s.distance = 4.2f;
    s.elevation = 0.38f;
    s.target = {0, -0.15f, 0};
    return s;
}

template <>
RayScene marched<Scene::kTetrahedron>()
{
    RayScene s;
    s.march.formula = {Formula::kTetrahedron, 9};
    s.march.bound_radius = 2.05f;
    s.march.bound_center = {0, 0.58f, 0};
    s.march.has_floor = true;
    s.march.floor_y = -0.578f;
    s.march.floor_extent = 60.0f;
    s.march.light_direction = normalize(Vec3{-0.5f, 0.8f, 0.3f});
    s.march.shadow_steps = 32;
    s.march.shadow_sharpness = 12.0f;
    s.march.ao_distance = 0.08f;
    s.look.palette = {{rgb(0xffd166), rgb(0xef476f), rgb(0x7b2cbf), rgb(0x3a0ca3)}};
    s.look.trap_scale = 1.0f;
    s.look.sky_top = rgb(0x14213d);
    s.look.sky_horizon = rgb(0x8d99ae);
    s.look.glow = rgb(0x000000);
    s.look.floor_color = rgb(0x6c7a89);
    s.look.fog = 0.03f;
    s.distance = 3.7f;
    s.elevation = 0.3f;
    s.target = {0, 0.4f, 0};
    return s;
}

template <>
RayScene marched<Scene::kOctahedron>()
{
    RayScene s;
    s.march.formula = {Formula::kOctahedron, 8};
    s.march.bound_radius = 1.05f;
    s.march.has_floor = true;
    s.march.floor_y = -1.0f;
    s.march.floor_extent = 60.0f;
    s.march.light_direction = normalize(Vec3{0.4f, 0.85f, -0.4f});
    s.march.shadow_steps = 32;
    s.march.shadow_sharpness = 12.0f;
    s.march.ao_distance = 0.06f;
    s.look.palette = {{rgb(0x0d1b2a), rgb(0x1b998b), rgb(0x9ef01a), rgb(0xe0ffe0)}};
    s.look.trap_scale = 1.0f;
    s.look.sky_top = rgb(0x0b132b);
    s.look.sky_horizon = rgb(0x5bc0be);
    s.look.glow = rgb(0x000000);
    s.look.floor_color = rgb(0x3a506b);
    s.look.fog = 0.04f;
    s.distance = 3.2f;
    s.elevation = 0.35f;
    s.target = {0, -0.1f, 0};
    return s;
}

template <>
RayScene marched<Scene::kSphereInversion>()
{
    RayScene s;
    s.march.formula = {Formula::kSphereInversion, 8, 1.2f};
    s.march.formula.clip_radius = 1.6f;
    s.march.bound_radius = 1.62f;  // just outside the clipping ball
    s.march.step_factor = 0.9f;
    s.march.light_direction = normalize(Vec3{0.4f, 0.8f, 0.45f});
    s.march.shadow_steps = 24;
    s.march.ao_distance = 0.06f;
    s.look.palette = {{rgb(0x3d0c02), rgb(0xb5651d), rgb(0xf2d0a4), rgb(0xffffff)}};
    s.look.trap_scale = 1.0f;
    s.look.sky_top = rgb(0x0c0a09);
    s.look.sky_horizon = rgb(0x3e2c23);
    s.look.glow = rgb(0xb5651d);
    s.look.fog = 0.05f;
    s.distance = 3.7f;
    s.elevation = 0.35f;
    return s;
}

template <>
RayScene marched<Scene::kTree>()
{
    RayScene s;
    // levels, length ratio; c: branch angle, twist per level, trunk radius, taper
    s.march.formula = {Formula::kTree, 10, 0.72f};
    s.march.formula.c[0] = 0.55f;
    s.march.formula.c[1] = 1.75f;
    s.march.formula.c[2] = 0.12f;
    s.march.formula.c[3] = 0.92f;
    s.march.bound_center = {0, 2.2f, 0};
    s.march.bound_radius = 3.0f;
    s.march.has_floor = true;
    s.march.floor_y = 0.0f;
    s.march.floor_extent = 80.0f;
    s.march.step_factor = 0.8f;
    s.march.light_direction = normalize(Vec3{0.5f, 0.7f, 0.4f});
    s.march.shadow_steps = 32;
    s.march.shadow_sharpness = 10.0f;
    s.march.ao_distance = 0.15f;
    s.finest_detail = 0.4f;  // nearer, a branch fills the picture with bare wood
    s.look.palette = {{rgb(0x4e342e), rgb(0x6d4c41), rgb(0x8d6e63), rgb(0xf8bbd0)}};
    s.look.trap_scale = 1.0f;
    s.look.sky_top = rgb(0x5b86c5);
    s.look.sky_horizon = rgb(0xf5e6d3);
    s.look.glow = rgb(0x000000);
    s.look.floor_color = rgb(0x7cb342);
    s.look.fog = 0.025f;
    s.distance = 6.2f;
    s.elevation = 0.18f;
    s.target = {0, 2.1f, 0};
    return s;
}

constexpr float kStepsPerHalving = 12.0f;
// A close-up starts this share nearer to the fractal than its path's camera.
constexpr float kCloseUpShare = 0.5f;
constexpr int kMostSteps = 400;

RayScene scene_of(Scene scene)
{
    switch (scene) {
#define FRACTALS_SCENE_marched(scene) \
    case Scene::scene:                \
        return marched<Scene::scene>();
#define FRACTALS_SCENE_points(scene)
#define FRACTALS_SCENE_landscape(scene)
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_SCENE_##renderer(scene)
#include "../catalog.def"
    default: break;
    }
    throw std::out_of_range("not a ray-marched scene");
}

}  // namespace

FormulaParams finest(const FormulaParams& formula)
{
    FormulaParams most = formula;
    most.iterations = std::max(formula.iterations, detail_growth(formula.formula).most);
    return most;
}

RayScene ray_scene(Scene scene)
{
    RayScene s = scene_of(scene);
    const Camera start = orbit(s.target, s.distance, s.azimuth, s.elevation, s.field_of_view, 2, 2);
    s.usual_clearance = std::max(estimate_distance(finest(s.march.formula), start.eye), 1e-3f);
    return s;
}

MarchSettings settings_at(const RayScene& scene, double seconds, int width, int height)
{
    MarchSettings settings = scene.march;
    const float azimuth = scene.azimuth + static_cast<float>(seconds) * scene.orbit_speed;
    settings.camera = orbit(scene.target, scene.distance, azimuth, scene.elevation,
                            scene.field_of_view, width, height);
    const float near = estimate_distance(finest(scene.march.formula), settings.camera.eye);
    // The path's own camera comes a little nearer here and there as it
    // circles; only a close-up gets more detail.
    const float closeness = kCloseUpShare * scene.usual_clearance / std::max(near, 1e-9f);
    if (closeness > 1.0f) {
        const float halvings = std::log2(closeness);
        const DetailGrowth growth = detail_growth(settings.formula.formula);
        settings.formula.iterations =
            std::max(settings.formula.iterations,
                     std::min(growth.most, settings.formula.iterations +
                                               static_cast<int>(halvings * growth.per_halving)));
        settings.max_steps = std::min(
            kMostSteps, settings.max_steps + static_cast<int>(halvings * kStepsPerHalving));
        settings.near_scale = 1.0f / closeness;
    }
    return settings;
}

}  // namespace fractals

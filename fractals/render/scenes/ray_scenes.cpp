/*
 * Builds a ray-marched scene from its formula's distance estimator and, for each frame, places the
 * camera on the scene's orbit. The constructor measures how far the fractal lies from the
 * time-zero camera. Later frames compare the camera's current distance against that. When the
 * camera comes closer than half of it, iterations and march steps grow with each halving of the
 * distance.
 */
#include "ray_scenes.h"

#include <algorithm>
#include <cmath>

#include "catalog.h"

namespace fractals {

namespace {

// These are extra march steps per halving of distance past the close-up threshold, and kMostSteps
// caps the total.
constexpr float kStepsPerHalving = 12.0f;
// A close-up starts this share nearer to the fractal than its path's camera.
constexpr float kCloseUpShare = 0.5f;
constexpr int kMostSteps = 400;

}  // namespace

FormulaParams finest(const FormulaParams& formula)
{
    FormulaParams most = formula;
    most.iterations = std::max(formula.iterations, detail_growth(formula.formula).most);
    return most;
}

RayScene ray_scene(Scene scene)
{
    RayScene s = estimator_scene(formula_of(scene));
    const Camera start = orbit(s.target, s.distance, s.azimuth, s.elevation, s.field_of_view, 2, 2);
    // The floor of 1e-3 keeps usual_clearance positive, so closeness in settings_at stays finite.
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
        // Iterations are capped at growth.most, and the outer max never lowers them below the
        // scene's own count.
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

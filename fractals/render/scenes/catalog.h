#pragma once

#include <string_view>
#include <vector>

namespace fractals {

// The fractals of catalog.def, in menu order; a scene's number is its place
// there, and pressing a key moves to the next one.
enum class Scene {
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) scene,
#include "../catalog.def"
};

inline constexpr int kSceneCount = 0
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) +1
#include "../catalog.def"
    ;

// What draws a scene.
enum class SceneRenderer {
    kMarched,     // ray-marched through a distance estimator
    kPointCloud,  // the attractor's points, splatted
    kLandscape,   // the height field
};

// The ray-marched scenes, named as their scenes: each picks its distance
// estimator, the catalog's estimator column.
enum class Formula {
#define FRACTALS_FORMULA_marched(scene) scene,
#define FRACTALS_FORMULA_points(scene)
#define FRACTALS_FORMULA_landscape(scene)
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_FORMULA_##renderer(scene)
#include "../catalog.def"
#undef FRACTALS_FORMULA_marched
#undef FRACTALS_FORMULA_points
#undef FRACTALS_FORMULA_landscape
};

constexpr int scene_number(Scene scene)
{
    return static_cast<int>(scene);
}

constexpr Scene scene_at(int number)
{
    return static_cast<Scene>(number);
}

struct SceneInfo {
    std::string_view name;     // "Kortiva"
    std::string_view title;    // window title, "Fractal Kortiva"
    std::string_view program;  // executable base name, "doda6"
    std::string_view kind;     // what the picture shows, for the README and the bench table
    SceneRenderer renderer;
};

const SceneInfo& scene_info(Scene scene);
const SceneInfo& scene_info(int scene);

Scene next_scene(Scene scene);
int next_scene(int scene);

SceneRenderer renderer_of(Scene scene);

// Every scene in menu order, and those one renderer draws.
std::vector<Scene> all_scenes();
std::vector<Scene> scenes_drawn_by(SceneRenderer renderer);

// The formula of a ray-marched scene; throws std::out_of_range for another.
Formula formula_of(Scene scene);

}  // namespace fractals

/*
 * Builds the scene table from catalog.def at compile time and answers lookups by scene or by
 * number. Each FRACTAL row becomes one SceneInfo in kScenes, in the same order as the Scene enum,
 * so a scene's number indexes the table. formula_of expands the same rows into switch cases for
 * the ray-marched rows only. Lookups use at(), so a number outside the table throws
 * std::out_of_range.
 */
#include "catalog.h"

#include <array>
#include <stdexcept>

namespace fractals {

namespace {

// "Kortiva" from "Fractal Kortiva".
constexpr std::string_view name_in(std::string_view title)
{
    // A title with no space gives npos, and npos + 1 wraps to 0, so the whole title becomes the
    // name.
    return title.substr(title.find(' ') + 1);
}

// The renderer column's word is pasted onto this prefix, so "points" picks
// SceneRenderer::kPointCloud.
#define FRACTALS_RENDERER_marched SceneRenderer::kMarched
#define FRACTALS_RENDERER_points SceneRenderer::kPointCloud
#define FRACTALS_RENDERER_landscape SceneRenderer::kLandscape

constexpr std::array<SceneInfo, kSceneCount> kScenes{{
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    {name_in(title), title, #program, shows, FRACTALS_RENDERER_##renderer},
#include "../catalog.def"
}};

}  // namespace

const SceneInfo& scene_info(Scene scene)
{
    return kScenes.at(static_cast<std::size_t>(scene_number(scene)));
}

const SceneInfo& scene_info(int scene)
{
    return kScenes.at(static_cast<std::size_t>(scene));
}

Scene next_scene(Scene scene)
{
    // The last scene wraps round to scene 0.
    return scene_at((scene_number(scene) + 1) % kSceneCount);
}

int next_scene(int scene)
{
    return (scene + 1) % kSceneCount;
}

SceneRenderer renderer_of(Scene scene)
{
    return scene_info(scene).renderer;
}

std::vector<Scene> all_scenes()
{
    std::vector<Scene> scenes;
    for (int i = 0; i < kSceneCount; ++i) scenes.push_back(scene_at(i));
    return scenes;
}

std::vector<Scene> scenes_drawn_by(SceneRenderer renderer)
{
    std::vector<Scene> scenes;
    for (const Scene scene : all_scenes())
        if (renderer_of(scene) == renderer) scenes.push_back(scene);
    return scenes;
}

Formula formula_of(Scene scene)
{
    switch (scene) {
#define FRACTALS_CASE_marched(scene) \
    case Scene::scene:               \
        return Formula::scene;
// Rows for other renderers expand to nothing, so their scenes reach default and throw.
#define FRACTALS_CASE_points(scene)
#define FRACTALS_CASE_landscape(scene)
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    FRACTALS_CASE_##renderer(scene)
#include "../catalog.def"
    default: break;
    }
    throw std::out_of_range("not a ray-marched scene");
}

}  // namespace fractals

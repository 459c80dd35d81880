#pragma once

#include <string_view>

namespace fractals {

// The fractals of catalog.def, in menu order; a scene's number is its place
// there, and pressing a key moves to the next one.
enum class Scene {
#define FRACTAL(item, caption, program, title, scene, shows) scene,
#include "../catalog.def"
};

inline constexpr int kSceneCount = 0
#define FRACTAL(item, caption, program, title, scene, shows) +1
#include "../catalog.def"
    ;

constexpr int scene_number(Scene scene)
{
    return static_cast<int>(scene);
}

struct SceneInfo {
    std::string_view name;     // "Kortiva"
    std::string_view title;    // window title, "Fractal Kortiva"
    std::string_view program;  // executable base name, "doda6"
    std::string_view kind;     // what the picture shows, for the README and the bench table
};

const SceneInfo& scene_info(int scene);

int next_scene(int scene);

}  // namespace fractals

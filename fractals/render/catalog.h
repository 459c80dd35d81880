#pragma once

#include <string_view>

namespace fractals {

// The eleven fractals in menu order; pressing a key moves to the next one.
inline constexpr int kSceneCount = 11;

enum class Heading { E, C, G, P };

struct SceneInfo {
    std::string_view name;     // "Kortiva"
    std::string_view title;    // window title, "Fractal Kortiva"
    std::string_view program;  // executable base name, "doda6"
    Heading heading;
    std::string_view kind;     // what the picture shows, for the README and the bench table
};

const SceneInfo& scene_info(int scene);

// Index of the scene started by `program` ("doda6"), or -1.
int scene_for_program(std::string_view program);

int next_scene(int scene);

}  // namespace fractals

#include "catalog.h"

#include <array>

namespace fractals {

namespace {

// Headings: E escape-time sets, C Julia sets of a constant c, G geometric
// folding and IFS solids, P procedural nature (plant, points, landscape).
constexpr std::array<SceneInfo, kSceneCount> kScenes{{
    {"Ulbo", "Fractal Ulbo", "doda0", Heading::E, "power-8 bulb"},
    {"Ovrel", "Fractal Ovrel", "doda2", Heading::E, "box fold set"},
    {"Dorvane", "Fractal Dorvane", "doda3", Heading::C, "quaternion Julia set"},
    {"Dilka", "Fractal Dilka", "doda4", Heading::C, "cubic quaternion Julia set"},
    {"Belquin", "Fractal Belquin", "doda51", Heading::G, "sponge of cubes"},
    {"Kortiva", "Fractal Kortiva", "doda6", Heading::G, "tetrahedron of tetrahedra"},
    {"Nubrel", "Fractal Nubrel", "doda61", Heading::G, "octahedron flake"},
    {"Juvano", "Fractal Juvano", "doda63", Heading::G, "sphere inversion packing"},
    {"Wezla", "Fractal Wezla", "doda62", Heading::P, "branching tree"},
    {"Fenrit", "Fractal Fenrit", "doda64", Heading::P, "strange attractor point cloud"},
    {"Hoxtel", "Fractal Hoxtel", "doda65", Heading::P, "fractal landscape"},
}};

}  // namespace

const SceneInfo& scene_info(int scene) { return kScenes.at(static_cast<std::size_t>(scene)); }

int scene_for_program(std::string_view program) {
    for (int i = 0; i < kSceneCount; ++i) {
        if (kScenes[static_cast<std::size_t>(i)].program == program) return i;
    }
    return -1;
}

int next_scene(int scene) { return (scene + 1) % kSceneCount; }

}  // namespace fractals

/*
 * Builds one SceneInfo per catalog.def entry at compile time, in menu order, and looks scenes up
 * by number, with the last scene wrapping round to the first.
 */
#include "catalog.h"

#include <array>

namespace fractals {

namespace {

// "Kortiva" from "Fractal Kortiva".
constexpr std::string_view name_in(std::string_view title)
{
    // A title with no space gives npos, npos + 1 wraps to 0, and the whole title is kept.
    return title.substr(title.find(' ') + 1);
}

constexpr std::array<SceneInfo, kSceneCount> kScenes{{
#define FRACTAL(item, caption, program, title, scene, shows) \
    {name_in(title), title, #program, shows},
#include "../catalog.def"
}};

}  // namespace

const SceneInfo& scene_info(int scene)
{
    return kScenes.at(static_cast<std::size_t>(scene));
}

int next_scene(int scene)
{
    return (scene + 1) % kSceneCount;
}

}  // namespace fractals

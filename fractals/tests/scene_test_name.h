#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "catalog.h"

namespace fractals {

// Prints a scene in a failure message by its fractal's name.
inline void PrintTo(Scene scene, std::ostream* os)
{
    *os << scene_info(scene).name;
}

}  // namespace fractals

// Names a case of a test over scenes by its fractal, "Kortiva".
inline std::string scene_test_name(const testing::TestParamInfo<fractals::Scene>& info)
{
    return std::string(fractals::scene_info(info.param).name);
}

#pragma once

#include <string_view>

namespace rivaroz::ui {

// No font in the program is bold; the weight is kept so that a back end never
// has to guess it.
struct FontDescription {
    std::string_view face;
    double points = 0;
    int weight = 400;
};

}  // namespace rivaroz::ui

#pragma once

#include <span>
#include <string_view>

namespace rivaroz::ui {

// A top-level item with children opens a drop-down; one without children is a
// command. Click handlers are attached by name in the form, not stored here.
struct MenuItem {
    std::string_view name;
    std::string_view caption;
    std::span<const MenuItem> children = {};
};

}  // namespace rivaroz::ui

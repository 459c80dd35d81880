#pragma once

#include <array>
#include <string_view>

#include "app/handlers.h"

namespace rivaroz::forms {

// One row of the launch table: a fractal menu item and the program it starts.
struct LaunchEntry {
    std::string_view item;
    std::string_view path;
};

// In menu order; the program numbers are fixed per item and do not follow it.
inline constexpr std::array<LaunchEntry, 11> kLaunchTable{{
    {"mulbo", "c:\\doda\\doda0.exe"},
    {"movrel", "c:\\doda\\doda2.exe"},
    {"mdorvane", "c:\\doda\\doda3.exe"},
    {"mdilka", "c:\\doda\\doda4.exe"},
    {"mbelquin", "c:\\doda\\doda51.exe"},
    {"mkortiva", "c:\\doda\\doda6.exe"},
    {"mnubrel", "c:\\doda\\doda61.exe"},
    {"mjuvano", "c:\\doda\\doda63.exe"},
    {"mwezla", "c:\\doda\\doda62.exe"},
    {"mfenrit", "c:\\doda\\doda64.exe"},
    {"mhoxtel", "c:\\doda\\doda65.exe"},
}};

// The main window: a strip of title bar and menu bar in the top-left corner.
class Form1 final : public app::Form {
public:
    const ui::WindowDescription& description() const override;
    void attach_handlers(app::HandlerTable& handlers) const override;
};

}  // namespace rivaroz::forms

#pragma once

#include <QFont>

#include "ui/font.h"

namespace rivaroz::qt {

// Registers stand-ins for the faces the windows name that a Linux desktop
// rarely has. Call once, before the first window is built.
void install_font_substitutes();

// The described face where it is installed, otherwise its stand-in, narrowed
// where the stand-in runs wider than the face it replaces, so that texts wrap
// where the windows were laid out to wrap them.
QFont resolve_font(const ui::FontDescription& description);

}  // namespace rivaroz::qt

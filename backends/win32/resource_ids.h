#pragma once

// Shared by rivaroz1.rc and the code that loads its resources: plain macros,
// because the resource compiler reads this file too. The icon has the lowest
// number so that Windows shows it for the executable.
#define RIVAROZ_ICON_APPLICATION 1
#define RIVAROZ_BITMAP_SPLASH 101
#define RIVAROZ_BITMAP_EMBLEM 102
// Font files, stand-ins for the decorative faces (embedded_fonts.cpp).
#define RIVAROZ_FONT_SLICKER_STAND_IN 201
#define RIVAROZ_FONT_DAHRLIN_STAND_IN 202

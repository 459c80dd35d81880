#pragma once

// Shared by rivaroz1.rc and the code that loads its resources: plain macros,
// because the resource compiler reads this file too. The icon has the lowest
// number so that Windows shows it for the executable.
#define RIVAROZ_ICON_APPLICATION 1
#define RIVAROZ_BITMAP_SPLASH 101
#define RIVAROZ_BITMAP_EMBLEM 102

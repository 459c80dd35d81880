#pragma once

// The application icon's inks and colours, shared by the 16-colour
// app.ico and the desktop icons drawn at every size from the same design.

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace rivaroz::assets {

enum Ink : std::uint8_t {
    kClear = 0,     // under the mask
    kGround0 = 1,   // ground ramp, dark purple ...
    kGround7 = 8,   // ... to red
    kOutline = 9,   // letter outline and shadow
    kLight = 10,    // bevel, lit edge
    kFace = 11,     // letter face, upper
    kFaceLow = 12,  // letter face, lower
    kDark = 13,     // bevel, shaded edge
    kRim = 14,      // lit rim of the ground
    kRimDark = 15,  // shaded rim of the ground
};

inline const std::vector<Rgb8> icon_palette{
    {0x00, 0x00, 0x00},  // clear
    {0x1A, 0x08, 0x30}, {0x2A, 0x0A, 0x46}, {0x42, 0x0E, 0x5A}, {0x5E, 0x10, 0x60},
    {0x80, 0x12, 0x5A}, {0xA0, 0x16, 0x4C}, {0xBC, 0x1C, 0x3C}, {0xD6, 0x2A, 0x2C},  // ground
    {0x12, 0x04, 0x18},                                                              // outline
    {0xF4, 0xF4, 0xF8},                                                              // light
    {0xC6, 0xC6, 0xCE},                                                              // face
    {0xA4, 0xA4, 0xB0},                                                              // face, lower
    {0x6A, 0x6A, 0x7C},                                                              // dark
    {0x9A, 0x5A, 0xB4},                                                              // rim, lit
    {0x0A, 0x02, 0x0E},                                                              // rim, shaded
};

}  // namespace rivaroz::assets

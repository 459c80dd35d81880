#pragma once

// Encoders for the two Windows picture formats the program ships.

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace rivaroz::assets {

using Bytes = std::vector<std::uint8_t>;

// An uncompressed (BI_RGB) 8 bits-per-pixel BMP with a BITMAPINFOHEADER,
// a 256-entry palette and bottom-up rows. The image must have exactly 256
// palette entries.
Bytes encode_bmp8(const IndexedImage& image);

// A Windows icon file holding one 4 bits-per-pixel image (16-entry palette)
// with its 1 bit-per-pixel AND mask. `opaque[y * width + x]` is false where
// the icon is transparent; there the colour index should be 0 (black).
Bytes encode_ico4(const IndexedImage& image, const std::vector<bool>& opaque);

}  // namespace rivaroz::assets

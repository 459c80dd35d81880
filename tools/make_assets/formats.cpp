/*
 * Turns indexed images into Windows BMP and ICO bytes. Little-endian writers build the headers,
 * and one shared info-header writer and palette writer serve both formats. Each encoder writes
 * rows bottom-up, zero-padded to a 4-byte stride. The icon encoder adds a 1-bit AND mask after its
 * 4-bit colour rows, and its header height counts both bitmaps.
 */
#include "formats.h"

#include <stdexcept>

namespace rivaroz::assets {

namespace {

// Writes the low 16 bits of v with the low byte first; put32 writes its low half before its high
// half.
void put16(Bytes& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

void put32(Bytes& out, std::uint32_t v)
{
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// 96 dots per inch divided by 0.0254 metres per inch, rounded.
constexpr std::uint32_t pixels_per_metre_96dpi = 3780;

void put_info_header(Bytes& out, int width, int height, std::uint32_t bits,
                     std::uint32_t image_size, std::uint32_t colours_used, std::uint32_t resolution)
{
    put32(out, 40);                                  // biSize
    put32(out, static_cast<std::uint32_t>(width));   // biWidth
    put32(out, static_cast<std::uint32_t>(height));  // biHeight (positive: bottom-up)
    put16(out, 1);                                   // biPlanes
    put16(out, bits);                                // biBitCount
    put32(out, 0);                                   // biCompression = BI_RGB
    put32(out, image_size);                          // biSizeImage
    put32(out, resolution);                          // biXPelsPerMeter
    put32(out, resolution);                          // biYPelsPerMeter
    put32(out, colours_used);                        // biClrUsed
    put32(out, 0);                                   // biClrImportant
}

// Each entry is stored as blue, green, red and then a zero byte.
void put_palette(Bytes& out, const std::vector<Rgb8>& palette)
{
    for (const Rgb8& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
}

// Gives the bytes per row, rounded up to a multiple of 4. For width 30 at 4 bits that is 120 bits,
// so (120 + 31) / 32 = 4 words, or 16 bytes.
std::uint32_t stride(int width, int bits)
{
    return static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4);
}

}  // namespace

Bytes encode_bmp8(const IndexedImage& image)
{
    if (image.palette.size() != 256)
        throw std::invalid_argument("an 8-bit BMP needs 256 palette entries");
    const std::uint32_t row = stride(image.width, 8);
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(image.height);
    // The pixels start at byte 1078: a 14-byte file header, a 40-byte info header and a 1024-byte
    // palette.
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    Bytes out;
    out.reserve(offset + pixels);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixels);  // bfSize
    put32(out, 0);                // bfReserved1, bfReserved2
    put32(out, offset);           // bfOffBits
    put_info_header(out, image.width, image.height, 8, pixels, 256, pixels_per_metre_96dpi);
    put_palette(out, image.palette);
    // The last row is written first, to match the positive height, and every row is padded with
    // zeros to the stride.
    for (int y = image.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < image.width; ++x, ++written) out.push_back(image.index(x, y));
        for (; written < row; ++written) out.push_back(0);
    }
    return out;
}

Bytes encode_ico4(const IndexedImage& image, const std::vector<bool>& opaque)
{
    if (image.palette.size() != 16)
        throw std::invalid_argument("a 4-bit icon needs 16 palette entries");
    // The directory entry holds width and height in one byte each.
    if (image.width > 255 || image.height > 255) throw std::invalid_argument("icon too large");
    const std::uint32_t xor_row = stride(image.width, 4);
    const std::uint32_t and_row = stride(image.width, 1);
    const std::uint32_t h = static_cast<std::uint32_t>(image.height);
    const std::uint32_t image_size = (xor_row + and_row) * h;
    // The size covers the info header, the 16 palette entries and both bitmaps.
    const std::uint32_t resource_size = 40 + 16 * 4 + image_size;

    Bytes out;
    // ICONDIR
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, 1);  // one image
    // ICONDIRENTRY
    out.push_back(static_cast<std::uint8_t>(image.width));
    out.push_back(static_cast<std::uint8_t>(image.height));
    out.push_back(16);  // colours in the palette
    out.push_back(0);   // reserved
    put16(out, 1);      // planes
    put16(out, 4);      // bits per pixel
    put32(out, resource_size);
    // The image follows the 6-byte ICONDIR and the single 16-byte ICONDIRENTRY.
    put32(out, 6 + 16);  // offset of the image
    // The image: its header counts the XOR and AND bitmaps together.
    put_info_header(out, image.width, 2 * image.height, 4, image_size, 0, 0);
    put_palette(out, image.palette);
    for (int y = image.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        // Each byte holds two pixels, the left one in the high nibble; an odd width leaves the
        // last low nibble at 0.
        for (int x = 0; x < image.width; x += 2, ++written) {
            const std::uint32_t hi = image.index(x, y) & 0x0Fu;
            const std::uint32_t lo = x + 1 < image.width ? (image.index(x + 1, y) & 0x0Fu) : 0u;
            out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
        }
        for (; written < xor_row; ++written) out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        // Each mask byte holds eight pixels, the leftmost in the top bit, and a set bit means
        // transparent. Pixels past the right edge are marked transparent.
        for (int x = 0; x < image.width; x += 8, ++written) {
            std::uint32_t bits = 0;
            for (int b = 0; b < 8; ++b) {
                const int px = x + b;
                // opaque must hold width * height entries, because it is indexed without any
                // bounds check.
                const bool transparent =
                    px >= image.width ||
                    !opaque[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(px)];
                if (transparent) bits |= 0x80u >> b;
            }
            out.push_back(static_cast<std::uint8_t>(bits));
        }
        for (; written < and_row; ++written) out.push_back(0);
    }
    return out;
}

}  // namespace rivaroz::assets

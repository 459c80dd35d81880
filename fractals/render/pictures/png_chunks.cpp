/*
 * Reads the text entries of a PNG file while checking its chunk structure. read_png_texts walks
 * the chunks after the signature, checking each one's length, type letters and CRC. IHDR must come
 * first and be valid, a second IHDR is refused, and an IDAT must come before IEND. The first
 * problem ends the walk with a PngDamage kind and a Spanish message, and any texts found so far
 * are dropped. tEXt, zTXt and iTXt chunks go through add_text, which keeps the first value for
 * each key; Latin-1 text is converted to UTF-8.
 */
#include "png_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "inflate.h"

namespace fractals {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// PNG lengths and sizes are at most 2^31 - 1.
constexpr std::uint32_t kLargest = 0x7fffffffu;
// No text of a saved picture comes near this once inflated.
constexpr std::size_t kLongestText = 1u << 20;

std::uint32_t read_u32(const std::uint8_t* at)
{
    // Big-endian, as PNG stores every integer.
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

bool is_type(const std::uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

bool valid_type(const std::uint8_t* type)
{
    // Each of the four type bytes must be an ASCII letter; anything else is reported as a
    // corrupted chunk.
    return std::all_of(type, type + 4, [](std::uint8_t c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

void append_utf8(std::string& out, std::uint8_t latin1)
{
    if (latin1 < 0x80) {
        out.push_back(static_cast<char>(latin1));
        return;
    }
    // Latin-1 bytes from 0x80 to 0xFF take two UTF-8 bytes: 0xE9 gives 0xC0|3 = 0xC3, then
    // 0x80|0x29 = 0xA9.
    out.push_back(static_cast<char>(0xc0 | latin1 >> 6));
    out.push_back(static_cast<char>(0x80 | (latin1 & 0x3f)));
}

std::string latin1_to_utf8(std::span<const std::uint8_t> text)
{
    std::string out;
    out.reserve(text.size());
    for (const std::uint8_t c : text) append_utf8(out, c);
    return out;
}

bool valid_header(std::span<const std::uint8_t> data)
{
    if (data.size() != 13) return false;
    const std::uint32_t width = read_u32(data.data()), height = read_u32(data.data() + 4);
    // Byte 8 is the bit depth and byte 9 the colour type; the switch admits only the depths the
    // PNG standard pairs with each type.
    const int depth = data[8], colour = data[9];
    const bool depth_allowed = [&] {
        switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
        }
    }();
    // Bytes 10 to 12 are the compression, filter and interlace methods: the first two must be 0,
    // and interlace 0 or 1.
    return width >= 1 && width <= kLargest && height >= 1 && height <= kLargest && depth_allowed &&
           data[10] == 0 && data[11] == 0 && data[12] <= 1;
}

std::optional<std::vector<std::uint8_t>> inflated(const std::uint8_t* from, const std::uint8_t* end)
{
    // A zTXt or iTXt text that would inflate past 1 MiB is refused, like damaged data.
    return inflate_zlib({from, static_cast<std::size_t>(end - from)}, kLongestText);
}

// Adds the text of a tEXt, zTXt or iTXt chunk, unless its key is already
// there; a text that does not inflate is left out.
void add_text(PictureTexts& texts, const std::uint8_t* type, std::span<const std::uint8_t> data)
{
    const auto* end = data.data() + data.size();
    const auto* key_end = std::find(data.data(), end, std::uint8_t{0});
    if (key_end == end || key_end == data.data()) return;
    std::string key = latin1_to_utf8({data.data(), key_end});
    std::string value;
    if (is_type(type, "tEXt")) {
        value = latin1_to_utf8({key_end + 1, end});
    } else if (is_type(type, "zTXt")) {
        // The compression method, then the Latin-1 text deflated.
        if (end - key_end < 2 || key_end[1] != 0) return;
        const auto text = inflated(key_end + 2, end);
        if (!text) return;
        value = latin1_to_utf8(*text);
    } else {
        // Compression flag and method, then language and translated key, each ended by a zero.
        const std::uint8_t* at = key_end + 1;
        // At least the flag and method bytes must follow the key's zero; the flag must be 0 or 1
        // and the method 0.
        if (end - at < 2 || at[0] > 1 || at[1] != 0) return;
        const bool compressed = at[0] == 1;
        at += 2;
        // The language tag and translated key are skipped, not kept; if either lacks its ending
        // zero, the chunk adds nothing.
        for (int skip = 0; skip < 2; ++skip) {
            at = std::find(at, end, std::uint8_t{0});
            if (at == end) return;
            ++at;
        }
        if (compressed) {
            const auto text = inflated(at, end);
            if (!text) return;
            // iTXt text is UTF-8 by the standard, so its bytes are kept as they are, unlike tEXt
            // and zTXt text.
            value.assign(text->begin(), text->end());
        } else {
            value.assign(at, end);
        }
    }
    const bool known = std::any_of(texts.begin(), texts.end(),
                                   [&](const auto& text) { return text.first == key; });
    // The first chunk with a key wins, and later ones with the same key are ignored.
    if (!known) texts.emplace_back(std::move(key), std::move(value));
}

PngTextsRead damaged(PngDamage damage, std::string detail)
{
    return {damage, std::move(detail), {}};
}

}  // namespace

PngTextsRead read_png_texts(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return damaged(PngDamage::kNotPng, "no es una imagen PNG.");
    PngTextsRead read;
    bool header = false, image_data = false;
    std::size_t at = kSignature.size();
    for (;;) {
        // at never passes bytes.size(), because each step adds 12 + length only after checking
        // that much is left.
        const std::size_t left = bytes.size() - at;
        // 12 bytes is the smallest chunk (length, type and CRC with no data), so fewer left before
        // IEND means the file was cut short.
        if (left < 12)
            return damaged(PngDamage::kTruncated,
                           "el archivo está incompleto: se corta antes del final de la imagen.");
        const std::uint32_t length = read_u32(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        if (length > kLargest || !valid_type(type))
            return damaged(
                PngDamage::kCorrupted,
                "el archivo está dañado: un bloque de la imagen no tiene forma de bloque PNG.");
        // Written as length > left - 12 rather than adding to length, so nothing can overflow;
        // left is at least 12 here.
        if (length > left - 12)
            return damaged(PngDamage::kTruncated,
                           "el archivo está incompleto: se corta antes del final de la imagen.");
        const std::span<const std::uint8_t> data(type + 4, length);
        // The CRC covers type and data but not the length field; for IEND, whose length is 0, it
        // is taken over the four type bytes alone.
        if (png_crc32({type, length + 4u}) != read_u32(type + 4 + length))
            return damaged(
                PngDamage::kCorrupted,
                "el archivo está dañado: la suma de comprobación de un bloque no coincide.");
        if (!header) {
            if (!is_type(type, "IHDR") || !valid_header(data))
                return damaged(PngDamage::kCorrupted,
                               "el archivo está dañado: la cabecera de la imagen no es válida.");
            header = true;
        } else if (is_type(type, "IHDR")) {
            return damaged(PngDamage::kCorrupted,
                           "el archivo está dañado: tiene dos cabeceras de imagen.");
        } else if (is_type(type, "IDAT")) {
            // IDAT content is not inspected; only its presence before IEND is required.
            image_data = true;
        } else if (is_type(type, "IEND")) {
            if (!image_data)
                return damaged(PngDamage::kCorrupted,
                               "el archivo está dañado: no tiene datos de imagen.");
            // Returning at IEND means no bytes after it are read.
            return read;
        } else if (is_type(type, "tEXt") || is_type(type, "zTXt") || is_type(type, "iTXt")) {
            add_text(read.texts, type, data);
        }
        at += 12 + static_cast<std::size_t>(length);
    }
}

}  // namespace fractals

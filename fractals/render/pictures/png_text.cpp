/*
 * Writes and walks PNG chunks in memory using a table-driven CRC-32, big-endian length fields, and
 * tEXt chunks whose UTF-8 keys and values are narrowed to Latin-1. with_png_texts walks from the
 * signature to the first IDAT, checking only that each chunk's length fits. It then copies
 * everything before that chunk, adds the chunks from append_png_text_chunks, and copies the rest
 * unchanged.
 */
#include "png_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace fractals {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

constexpr std::array<std::uint32_t, 256> crc_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Eight shifts per entry, one per bit of the byte, in the reflected form, so the table is
        // indexed by the low byte of the running value.
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Chunk lengths are big-endian, so bytes 00 00 01 0A read as 266.
std::uint32_t read_u32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// UTF-8 to Latin-1, which is what tEXt holds.
void append_latin1(std::vector<std::uint8_t>& out, const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Lead bytes 0xc2 and 0xc3 encode U+0080 to U+00FF, the only non-ASCII range Latin-1
        // holds: é (c3 a9) becomes (3 << 6) | 0x29 = 0xe9. Any other sequence becomes one '?',
        // skipping as many bytes as its lead byte claims.
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (length == 2 && i + 1 < text.size() && lead >= 0xc2 && lead <= 0xc3)
            out.push_back(static_cast<std::uint8_t>(
                (lead & 0x03u) << 6 | (static_cast<std::uint8_t>(text[i + 1]) & 0x3fu)));
        else
            out.push_back('?');
        i += length;
    }
}

void append_text_chunk(std::vector<std::uint8_t>& out, const std::string& key,
                       const std::string& value)
{
    // The type is built in with the data because the CRC covers both, while the length field
    // counts only the data, hence size minus four.
    std::vector<std::uint8_t> chunk{'t', 'E', 'X', 't'};
    // Keys are cut to 79 bytes, the longest keyword PNG allows, before narrowing.
    append_latin1(chunk, key.substr(0, 79));
    chunk.push_back(0);
    append_latin1(chunk, value);
    append_u32(out, static_cast<std::uint32_t>(chunk.size() - 4));
    out.insert(out.end(), chunk.begin(), chunk.end());
    append_u32(out, png_crc32(chunk));
}

}  // namespace

// Inverting on entry and on exit lets a previous result be passed back as crc to continue over
// more bytes.
std::uint32_t png_crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    static constexpr auto table = crc_table();
    crc = ~crc;
    for (const std::uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

void append_png_text_chunks(std::vector<std::uint8_t>& out, const PictureTexts& texts)
{
    for (const auto& [key, value] : texts) append_text_chunk(out, key, value);
}

std::optional<std::vector<std::uint8_t>> with_png_texts(std::span<const std::uint8_t> png,
                                                        const PictureTexts& texts)
{
    if (png.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
        return std::nullopt;
    // Walk the chunks to the first IDAT, checking each fits.
    std::size_t at = kSignature.size();
    while (true) {
        // Checked before subtracting, so the later size - at - 12 never wraps; twelve is the
        // length, type and CRC fields around each chunk's data.
        if (png.size() - at < 12) return std::nullopt;
        const std::uint32_t length = read_u32(png.data() + at);
        if (length > png.size() - at - 12) return std::nullopt;
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) break;
        // An IEND before any IDAT leaves no image data for the texts to go ahead of.
        if (std::memcmp(png.data() + at + 4, "IEND", 4) == 0) return std::nullopt;
        at += 12 + length;
    }
    std::vector<std::uint8_t> out;
    out.reserve(png.size() + 64 * texts.size());
    out.insert(out.end(), png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    append_png_text_chunks(out, texts);
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return out;
}

}  // namespace fractals

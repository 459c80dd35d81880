/*
 * Turns a UTF-8 string into a boolean pixel mask using a built-in bitmap font. render_text decodes
 * the bytes to code points and builds one Cell per character through compose, which splits an
 * accented letter into a base glyph plus an accent drawn in the two rows above it. It then lays
 * the cells left to right with `tracking` blank columns between them and scales each '#' into a
 * square block. Spaces and characters with no glyph become blank cells three columns wide.
 */
#include "pixel_font.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace rivaroz::assets {

namespace {

// Seven rows of capital height and two of descender, five columns at most.
// A glyph's width is that of its widest row.
struct Glyph {
    char32_t code;
    // Each string is one row of '#' ink and '.' gaps; an empty string is a blank row and counts as
    // zero width.
    std::array<const char*, 9> rows;
};

// clang-format off
constexpr Glyph glyphs[] = {
    {U'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "", ""}},
    {U'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", "", ""}},
    {U'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", "", ""}},
    {U'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", "", ""}},
    {U'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####", "", ""}},
    {U'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#....", "", ""}},
    {U'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####", "", ""}},
    {U'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "", ""}},
    {U'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###", "", ""}},
    {U'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##..", "", ""}},
    {U'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#", "", ""}},
    {U'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####", "", ""}},
    {U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", "", ""}},
    {U'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "", ""}},
    {U'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "", ""}},
    {U'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", "", ""}},
    {U'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#", "", ""}},
    {U'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", "", ""}},
    {U'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####.", "", ""}},
    {U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "", ""}},
    {U'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "", ""}},
    {U'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", "", ""}},
    {U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#.", "", ""}},
    {U'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#", "", ""}},
    {U'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#..", "", ""}},
    {U'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####", "", ""}},
    {U'a', {"", "", ".###.", "....#", ".####", "#...#", ".####", "", ""}},
    {U'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", "", ""}},
    {U'c', {"", "", ".###", "#...", "#...", "#...", ".###", "", ""}},
    {U'd', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", "", ""}},
    {U'e', {"", "", ".###.", "#...#", "#####", "#....", ".###.", "", ""}},
    {U'f', {"..##", ".#..", "###.", ".#..", ".#..", ".#..", ".#..", "", ""}},
    {U'g', {"", "", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {U'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", "", ""}},
    {U'i', {".#.", "...", "##.", ".#.", ".#.", ".#.", "###", "", ""}},
    {U'j', {"..#", "...", ".##", "..#", "..#", "..#", "..#", "#.#", ".#."}},
    {U'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#", "", ""}},
    {U'l', {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###", "", ""}},
    {U'm', {"", "", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "", ""}},
    {U'n', {"", "", "#.##.", "##..#", "#...#", "#...#", "#...#", "", ""}},
    {U'o', {"", "", ".###.", "#...#", "#...#", "#...#", ".###.", "", ""}},
    {U'p', {"", "", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {U'q', {"", "", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {U'r', {"", "", "#.##", "##..", "#...", "#...", "#...", "", ""}},
    {U's', {"", "", ".####", "#....", ".###.", "....#", "####.", "", ""}},
    {U't', {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##", "", ""}},
    {U'u', {"", "", "#...#", "#...#", "#...#", "#..##", ".##.#", "", ""}},
    {U'v', {"", "", "#...#", "#...#", "#...#", ".#.#.", "..#..", "", ""}},
    {U'w', {"", "", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", "", ""}},
    {U'x', {"", "", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "", ""}},
    {U'y', {"", "", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {U'z', {"", "", "#####", "...#.", "..#..", ".#...", "#####", "", ""}},
    {U'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", "", ""}},
    {U'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###", "", ""}},
    {U'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", "", ""}},
    {U'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###.", "", ""}},
    {U'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "", ""}},
    {U'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###.", "", ""}},
    {U'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###.", "", ""}},
    {U'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#...", "", ""}},
    {U'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###.", "", ""}},
    {U'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##..", "", ""}},
    {U'.', {".", ".", ".", ".", ".", ".", "#", "", ""}},
    {U',', {"..", "..", "..", "..", "..", ".#", ".#", "#.", ""}},
    {U':', {".", ".", ".", "#", ".", ".", "#", "", ""}},
    {U';', {"..", "..", "..", ".#", "..", ".#", ".#", "#.", ""}},
    {U'-', {"....", "....", "....", "####", "....", "....", "....", "", ""}},
    {U'!', {"#", "#", "#", "#", "#", ".", "#", "", ""}},
    {U'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#..", "", ""}},
    {U'\'', {"#", "#", "", "", "", "", "", "", ""}},
    {U'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#....", "", ""}},
    {U'(', {"..#", ".#.", "#..", "#..", "#..", ".#.", "..#", "", ""}},
    {U')', {"#..", ".#.", "..#", "..#", "..#", ".#.", "#..", "", ""}},
    {U'\u00A1', {"", "", "#", ".", "#", "#", "#", "#", "#"}},                      // ¡
    {U'\u00BF', {"", "", "..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},  // ¿
    {U'\u0131', {"", "", "##.", ".#.", ".#.", ".#.", "###", "", ""}},                // dotless i
};
// clang-format on

enum class Accent { kNone, kAcute, kTilde, kDiaeresis };

// A code point split into the glyph to draw and the accent to put above it.
struct Composed {
    char32_t base;
    Accent accent;
};

// Maps each accented vowel and ñ, in both cases, to its base letter and accent; every other code
// point comes back unchanged with no accent. Small í uses the dotless i so the acute does not sit
// on a dot.
Composed decompose(char32_t c)
{
    switch (c) {
    case U'\u00E1': return {U'a', Accent::kAcute};
    case U'\u00E9': return {U'e', Accent::kAcute};
    case U'\u00ED': return {U'\u0131', Accent::kAcute};
    case U'\u00F3': return {U'o', Accent::kAcute};
    case U'\u00FA': return {U'u', Accent::kAcute};
    case U'\u00F1': return {U'n', Accent::kTilde};
    case U'\u00FC': return {U'u', Accent::kDiaeresis};
    case U'\u00C1': return {U'A', Accent::kAcute};
    case U'\u00C9': return {U'E', Accent::kAcute};
    case U'\u00CD': return {U'I', Accent::kAcute};
    case U'\u00D3': return {U'O', Accent::kAcute};
    case U'\u00DA': return {U'U', Accent::kAcute};
    case U'\u00D1': return {U'N', Accent::kTilde};
    case U'\u00DC': return {U'U', Accent::kDiaeresis};
    default: return {c, Accent::kNone};
    }
}

// Linear search over the table; returns null when the font has no such character, and the first
// entry if a code were listed twice.
const Glyph* find_glyph(char32_t c)
{
    for (const Glyph& g : glyphs)
        if (g.code == c) return &g;
    return nullptr;
}

// Width is the longest row, so 'I', whose rows are all three characters, gives 3, and the
// apostrophe's one-character rows give 1.
int glyph_width(const Glyph& g)
{
    int w = 0;
    for (const char* row : g.rows)
        w = std::max(w, static_cast<int>(std::char_traits<char>::length(row)));
    return w;
}

// Decodes without validation: the top bits of each lead byte choose how many continuation bytes
// follow, and the low six bits of each are shifted in.
std::u32string decode_utf8(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1Fu;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0Fu;
            extra = 2;
        } else {
            // Any other lead byte, including a stray continuation byte, is read as the start of a
            // four-byte sequence.
            c = b & 0x07u;
            extra = 3;
        }
        ++i;
        // The i < s.size() test stops a sequence cut short by the end of the string, keeping the
        // bits read so far. For bytes 0xC3 0xA9, the lead gives 0x03 with one extra byte, and
        // (0x03 << 6) | 0x29 is U+00E9.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
        out.push_back(c);
    }
    return out;
}

// A cell: 11 rows of up to 5 columns, as text.
struct Cell {
    // Glyph row r is stored at row r + 2, leaving rows 0 and 1 for accents; empty rows draw
    // nothing.
    std::array<std::string, font_rows> rows;
    // Advance in font columns, used for layout even when every row is empty.
    int width = 0;
};

Cell compose(char32_t c)
{
    Cell cell;
    // A space and any character without a glyph both become an empty cell three columns wide.
    if (c == U' ') {
        cell.width = 3;
        return cell;
    }
    const Composed parts = decompose(c);
    const Glyph* g = find_glyph(parts.base);
    if (g == nullptr) {
        cell.width = 3;
        return cell;
    }
    cell.width = glyph_width(*g);
    for (std::size_t r = 0; r < 9; ++r) cell.rows[r + 2] = g->rows[r];
    if (parts.accent == Accent::kNone) return cell;
    // Capitals begin at cell row 2, so their accent takes rows 0 and 1; small letters leave glyph
    // rows 0 and 1 empty, so an accent in cell rows 1 and 2 still clears their body, which begins
    // at cell row 4.
    const bool capital = parts.base >= U'A' && parts.base <= U'Z';
    // On small letters the accent floats one row above the x-height.
    const std::size_t top = capital ? 0 : 1;
    // Centres the three-column accent over the glyph: width 5 gives one pad column, widths 3 and 4
    // give none, and the max keeps narrower glyphs at zero.
    const std::string pad(static_cast<std::size_t>(std::max(0, (cell.width - 3) / 2)), '.');
    switch (parts.accent) {
    case Accent::kAcute:
        cell.rows[top] = pad + "..#";
        cell.rows[top + 1] = pad + ".#.";
        break;
    case Accent::kTilde:
        // A five-column tilde for wide letters and a four-column one otherwise; here only n and N
        // take it, both five wide.
        cell.rows[top] = cell.width >= 5 ? ".##.#" : ".#.#";
        cell.rows[top + 1] = cell.width >= 5 ? "#.##." : "#.#.";
        break;
    // The diaeresis fills only the lower accent row, leaving the upper one blank.
    case Accent::kDiaeresis: cell.rows[top + 1] = pad + "#.#"; break;
    case Accent::kNone: break;
    }
    return cell;
}

}  // namespace

// Lays out in font columns first and scales at the end: a '#' at row r, column col of a cell
// becomes a scale-by-scale block whose top-left pixel is ((left + col) * scale, r * scale).
TextMask render_text(std::string_view utf8, int scale, int tracking)
{
    const std::u32string text = decode_utf8(utf8);
    std::vector<Cell> cells;
    int columns = 0;
    for (char32_t c : text) {
        cells.push_back(compose(c));
        columns += cells.back().width;
    }
    // For "Hi" with tracking 1 and scale 2: 5 + 3 + 1 = 9 columns, so the mask is 18 by 22 pixels.
    // Empty text gives a mask 0 wide with no ink.
    if (!cells.empty()) columns += tracking * static_cast<int>(cells.size() - 1);

    TextMask mask;
    mask.width = columns * scale;
    mask.height = font_rows * scale;
    mask.ink.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height),
                    false);
    int left = 0;
    for (const Cell& cell : cells) {
        for (int r = 0; r < font_rows; ++r) {
            const std::string& row = cell.rows[static_cast<std::size_t>(r)];
            for (int col = 0; col < static_cast<int>(row.size()); ++col) {
                if (row[static_cast<std::size_t>(col)] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = (left + col) * scale + dx;
                        const int y = r * scale + dy;
                        // Clips ink past the right edge, as a row wider than its cell in the last
                        // position would give; the bottom needs no check because every cell has
                        // exactly font_rows rows.
                        if (x < mask.width)
                            mask.ink[static_cast<std::size_t>(y) *
                                         static_cast<std::size_t>(mask.width) +
                                     static_cast<std::size_t>(x)] = true;
                    }
            }
        }
        // Each later cell starts after this one's width plus the tracking gap, matching the column
        // total summed above.
        left += cell.width + tracking;
    }
    return mask;
}

}  // namespace rivaroz::assets

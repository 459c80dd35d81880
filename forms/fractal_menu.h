#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "ui/menu.h"

// The main window's four fractal headings and the program each of their items
// starts, read from the fractal catalog that the fractal programs and the
// build read too.
namespace rivaroz::forms {

// One row of the launch table: a fractal menu item and the program it starts.
struct LaunchEntry {
    std::string_view item;
    std::string_view path;
};

namespace catalog {

struct Row {
    bool heading;
    ui::MenuItem item;
    std::string_view path;  // empty for a heading
};

inline constexpr Row kRows[] = {
#define FRACTAL_HEADING(item, caption) {true, {#item, caption}, {}},
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    {false, {#item, caption}, "c:\\doda\\" #program ".exe"},
#include "fractals/catalog.def"
};

inline constexpr std::size_t kFractalCount = static_cast<std::size_t>(
    std::count_if(std::begin(kRows), std::end(kRows), [](const Row& row) { return !row.heading; }));
inline constexpr std::size_t kHeadingCount = std::size(kRows) - kFractalCount;

static_assert(kRows[0].heading, "the catalog starts with a heading");

template <typename Entry, typename Make>
constexpr std::array<Entry, kFractalCount> fractal_rows(Make make)
{
    std::array<Entry, kFractalCount> entries{};
    std::size_t next = 0;
    for (const Row& row : kRows) {
        if (!row.heading) entries[next++] = make(row);
    }
    return entries;
}

inline constexpr auto kFractalItems =
    fractal_rows<ui::MenuItem>([](const Row& row) { return row.item; });

// Each heading holds the fractal rows below it, up to the next heading.
constexpr std::array<ui::MenuItem, kHeadingCount> headings()
{
    std::array<ui::MenuItem, kHeadingCount> result{};
    std::size_t heading = 0;
    std::size_t fractal = 0;
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        if (!kRows[row].heading) continue;
        std::size_t count = 0;
        while (row + 1 + count < std::size(kRows) && !kRows[row + 1 + count].heading) ++count;
        result[heading++] = {kRows[row].item.name, kRows[row].item.caption,
                             std::span<const ui::MenuItem>(kFractalItems).subspan(fractal, count)};
        fractal += count;
    }
    return result;
}

}  // namespace catalog

inline constexpr std::array<ui::MenuItem, catalog::kHeadingCount> kFractalHeadings =
    catalog::headings();

// In menu order; the program numbers are fixed per item and do not follow it.
inline constexpr auto kLaunchTable =
    catalog::fractal_rows<LaunchEntry>([](const catalog::Row& row) {
        return LaunchEntry{row.item.name, row.path};
    });

}  // namespace rivaroz::forms

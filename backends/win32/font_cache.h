#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "ui/font.h"

namespace rivaroz::win32 {

// The fonts of all windows, created once per face, size and weight at the
// display's logical resolution and kept until the back end goes.
class FontCache {
public:
    explicit FontCache(int dpi);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr: the dialog font of the system at 8 points, which the window
    // layouts were made for.
    HFONT font_for(const ui::FontDescription* description);

private:
    using Key = std::tuple<std::string, double, int>;

    int dpi_;
    HFONT default_font_ = nullptr;
    std::map<Key, HFONT> fonts_;
};

}  // namespace rivaroz::win32

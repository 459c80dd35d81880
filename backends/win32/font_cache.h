#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "backends/win32/embedded_fonts.h"
#include "ui/font.h"

namespace rivaroz::win32 {

// The fonts of all windows, created once per face, size and weight at the
// display's logical resolution and kept until the back end goes.
class FontCache {
public:
    FontCache(HINSTANCE module, int dpi);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // A face that is not installed is replaced by its embedded stand-in, if
    // it has one, or else left to the system's font mapper.
    HFONT font_for(const ui::FontDescription& description);

private:
    using Key = std::tuple<std::string, double, int>;

    EmbeddedFonts embedded_;
    int dpi_;
    std::map<Key, HFONT> fonts_;
};

}  // namespace rivaroz::win32

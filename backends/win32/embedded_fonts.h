#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace rivaroz::win32 {

// The free stand-ins for the decorative faces the windows name, carried in
// the executable (artwork.rc) because no Windows machine has those faces.
// They are registered for this process only, from construction until the
// object goes, so they must be in place before the first window is created.
class EmbeddedFonts {
public:
    explicit EmbeddedFonts(HINSTANCE module);
    ~EmbeddedFonts();
    EmbeddedFonts(const EmbeddedFonts&) = delete;
    EmbeddedFonts& operator=(const EmbeddedFonts&) = delete;

    // The face to ask the font mapper for: `face` itself when it is
    // installed, else its embedded stand-in, else `face` again for the
    // mapper to replace.
    std::wstring face_for(std::string_view face) const;

private:
    std::vector<HANDLE> registered_;
    std::vector<std::string_view> stood_in_;  // faces whose stand-in is registered
};

}  // namespace rivaroz::win32

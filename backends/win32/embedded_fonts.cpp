#include "backends/win32/embedded_fonts.h"

#include <algorithm>
#include <cwchar>

#include "platform/windows/wide_text.h"
#include "ui/font_stand_ins.h"

namespace rivaroz::win32 {
namespace {

// Resource names are upper case.
std::wstring resource_name(std::string_view face)
{
    std::wstring name = platform::windows::to_wide(face);
    // Only ASCII letters are raised: "Foo Bar" becomes "FOO BAR", and anything outside a–z stays
    // as it is.
    for (wchar_t& letter : name) {
        if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - L'a' + L'A');
    }
    return name;
}

int CALLBACK note_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 ends the enumeration at the first match.
    return 0;
}

// Fonts registered from memory are private and never enumerated, so this
// sees only the faces installed on the machine.
bool installed(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The face name is cut to fit LF_FACESIZE, terminator included.
    wcsncpy_s(wanted.lfFaceName, LF_FACESIZE, face.c_str(), _TRUNCATE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, note_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

EmbeddedFonts::EmbeddedFonts(HINSTANCE module)
{
    for (const ui::FontStandIn& stand_in : ui::kFontStandIns) {
        if (!stand_in.carried) continue;
        HRSRC found = FindResourceW(module, resource_name(stand_in.face).c_str(),
                                    MAKEINTRESOURCEW(10 /* RT_RCDATA */));
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        void* data = loaded ? LockResource(loaded) : nullptr;
        if (data == nullptr) {
            continue;  // the font mapper's plain face stands in then
        }
        DWORD faces = 0;
        if (HANDLE font =
                AddFontMemResourceEx(data, SizeofResource(module, found), nullptr, &faces)) {
            registered_.push_back(font);
            stood_in_.push_back(stand_in.face);
        }
    }
}

EmbeddedFonts::~EmbeddedFonts()
{
    for (HANDLE font : registered_) {
        RemoveFontMemResourceEx(font);
    }
}

std::wstring EmbeddedFonts::face_for(std::string_view face) const
{
    std::wstring wide = platform::windows::to_wide(face);
    const ui::FontStandIn* stand_in = ui::font_stand_in(face);
    if (stand_in != nullptr && std::ranges::find(stood_in_, face) != stood_in_.end() &&
        !installed(wide)) {
        return platform::windows::to_wide(stand_in->families.front());
    }
    return wide;
}

}  // namespace rivaroz::win32

#include "backends/win32/embedded_fonts.h"

#include <algorithm>
#include <cwchar>

#include "backends/win32/resource_ids.h"
#include "platform/windows/wide_text.h"

namespace rivaroz::win32 {
namespace {

struct StandIn {
    std::string_view face;  // as the window descriptions name it
    const wchar_t* family;  // the embedded font's family name
    int resource;           // RCDATA id of the font file
};

constexpr StandIn kStandIns[] = {
    {"Slicker", L"Lobster Two", RIVAROZ_FONT_SLICKER_STAND_IN},
    {"Dahrlin", L"Dancing Script", RIVAROZ_FONT_DAHRLIN_STAND_IN},
};

int CALLBACK note_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Fonts registered from memory are private and never enumerated, so this
// sees only the faces installed on the machine.
bool installed(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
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
    for (const StandIn& stand_in : kStandIns) {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(stand_in.resource),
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
    for (const StandIn& stand_in : kStandIns) {
        if (stand_in.face == face &&
            std::find(stood_in_.begin(), stood_in_.end(), face) != stood_in_.end() &&
            !installed(wide)) {
            return stand_in.family;
        }
    }
    return wide;
}

}  // namespace rivaroz::win32

// Checks the decorative faces that travel inside the Windows program: on a
// machine without them, the back end's fonts for "Slicker" and "Dahrlin"
// come out in their embedded stand-ins, for this process only.
//
//   embedded_fonts_check              runs the checks
//   embedded_fonts_check --has FACE   exit status 0 when FACE is there
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "backends/win32/font_cache.h"
#include "driver/checks.h"
#include "driver/text.h"

namespace {

using rivaroz::wine_test::Checks;
using rivaroz::wine_test::utf8;

// The face the font mapper gives for a font.
std::wstring face_of(HFONT font)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return face;
}

std::wstring face_given_for(const wchar_t* wanted)
{
    HFONT font = CreateFontW(-29, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, wanted);
    const std::wstring face = face_of(font);
    DeleteObject(font);
    return face;
}

bool has_face(const wchar_t* face)
{
    return face_given_for(face) == face;
}

// Asks a second process whether it sees `face`.
bool another_process_has(const wchar_t* face)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --has \"" + face + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return true;  // not known: counted against the check
    }
    DWORD code = 1;
    WaitForSingleObject(started.hProcess, 10000);
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return code == 0;
}

struct StandIn {
    rivaroz::ui::FontDescription described;
    const wchar_t* stand_in;
};

const StandIn kStandIns[] = {
    {{"Slicker", 21.75}, L"Lobster Two"},
    {{"Dahrlin", 27.75}, L"Dancing Script"},
};

int run_checks()
{
    Checks checks;
    checks.section("the decorative faces embedded in the program");
    for (const StandIn& stand_in : kStandIns) {
        if (!checks.expect(!has_face(stand_in.stand_in),
                           utf8(stand_in.stand_in) + " is not installed here",
                           "the check needs a machine without it")) {
            return 1;
        }
    }
    {
        rivaroz::win32::FontCache fonts(GetModuleHandleW(nullptr), 120);
        for (const StandIn& stand_in : kStandIns) {
            const std::string face(stand_in.described.face);
            checks.expect_equal(face_of(fonts.font_for(stand_in.described)), stand_in.stand_in,
                                "\"" + face + "\" comes out in " + utf8(stand_in.stand_in));
            checks.expect(
                !another_process_has(stand_in.stand_in),
                utf8(stand_in.stand_in) + " is this process's own: another one does not see it");
        }
        // Whatever serves for it here, never a decorative stand-in.
        const rivaroz::ui::FontDescription plain{"MS Sans Serif", 12};
        const std::wstring face = face_of(fonts.font_for(plain));
        checks.expect(face != L"Lobster Two" && face != L"Dancing Script",
                      "\"MS Sans Serif\" gets no stand-in: " + utf8(face));
    }
    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"--has") == 0) {
        return has_face(argv[2]) ? 0 : 1;
    }
    if (argc == 1) {
        return run_checks();
    }
    std::printf("usage: embedded_fonts_check [--has FACE]\n");
    return 2;
}

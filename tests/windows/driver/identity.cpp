/*
 * Checks the launcher executable's identity without running it. It reads the strings, translation
 * and fixed version numbers of the file's version record, then the size and colour depth of its
 * first icon group. check_identity reads the whole record once with GetFileVersionInfoW and
 * answers each question with VerQueryValueW. check_icon loads the executable with LoadLibraryExW
 * as a data file, only to read its resources.
 */
#include <string>
#include <vector>

#include "scenario.h"
#include "text.h"

namespace rivaroz::wine_test {
namespace {

#pragma pack(push, 2)
// Two-byte packing matches the icon-group resource layout: `bytes` follows the WORDs with no
// padding, and each entry takes 14 bytes.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved;
    WORD type;
    WORD count;
    // Declared with one entry; `count` gives how many entries actually follow.
    IconGroupEntry entries[1];
};
#pragma pack(pop)

std::wstring version_string(const std::vector<BYTE>& record, const std::wstring& name)
{
    void* value = nullptr;
    UINT length = 0;
    // Values are looked up only under the 040A04B0 string table. A missing key or an empty value
    // reads "(none)", which then shows as the mismatch in the check.
    const std::wstring key = L"\\StringFileInfo\\040A04B0\\" + name;
    if (!VerQueryValueW(record.data(), key.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return static_cast<const wchar_t*>(value);
}

void check_icon(Scenario& scenario)
{
    Checks& checks = scenario.checks;
    HMODULE module =
        LoadLibraryExW(scenario.setup.launcher.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(1),
                                         MAKEINTRESOURCEW(14 /* RT_GROUP_ICON */))
                         : nullptr;
    if (checks.expect(found != nullptr,
                      "the executable carries the application icon as its first icon")) {
        const auto* group =
            static_cast<const IconGroup*>(LockResource(LoadResource(module, found)));
        // Only the first entry is read. The check requires count to be 1 and a bit count of 4,
        // which gives the 16 colours.
        const IconGroupEntry& entry = group->entries[0];
        checks.expect(
            group->count == 1 && entry.width == 32 && entry.height == 32 && entry.bit_count == 4,
            "the icon is 32 x 32 pixels with 16 colours",
            std::to_string(entry.width) + "x" + std::to_string(entry.height) + " at " +
                std::to_string(entry.bit_count) + " bits");
    }
    if (module) FreeLibrary(module);
}

}  // namespace

void check_identity(Scenario& scenario)
{
    Checks& checks = scenario.checks;
    checks.section("executable identity");
    // A size of 0 means there is no record to read. The vector is sized before the check so that
    // GetFileVersionInfoW has its buffer.
    const DWORD size = GetFileVersionInfoSizeW(scenario.setup.launcher.c_str(), nullptr);
    std::vector<BYTE> record(size);
    if (!checks.expect(size > 0 && GetFileVersionInfoW(scenario.setup.launcher.c_str(), 0, size,
                                                       record.data()),
                       "RIVAROZ1.exe has a version record")) {
        return;
    }
    struct Text {
        const wchar_t* name;
        const wchar_t* value;
    };
    for (const Text& text :
         {Text{L"FileVersion", L"1.00"}, Text{L"ProductVersion", L"1.00"},
          Text{L"ProductName", L"RIVAROZ"}, Text{L"InternalName", L"RIVAROZ1"},
          Text{L"OriginalFilename", L"RIVAROZ1.Exe"}, Text{L"CompanyName", L"."}}) {
        checks.expect_equal(version_string(record, text.name), text.value,
                            "version record " + utf8(text.name));
    }
    void* value = nullptr;
    UINT length = 0;
    VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length);
    const auto* translation = static_cast<const WORD*>(value);
    // The translation is a language WORD followed by a code-page WORD, so at least 4 bytes are
    // needed before both are read.
    checks.expect(length >= 4 && translation[0] == 0x040A && translation[1] == 0x04B0,
                  "translation is 040A04B0 (Spanish, Unicode)");
    VerQueryValueW(record.data(), L"\\", &value, &length);
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each MS and LS DWORD holds two 16-bit parts, so 0x00010000 and 0 read as 1.0 and 0.0.
    checks.expect(length >= sizeof(VS_FIXEDFILEINFO) && fixed->dwFileVersionMS == 0x00010000 &&
                      fixed->dwFileVersionLS == 0 && fixed->dwProductVersionMS == 0x00010000 &&
                      fixed->dwProductVersionLS == 0,
                  "file and product version numbers are 1.0.0.0");
    check_icon(scenario);
}

}  // namespace rivaroz::wine_test

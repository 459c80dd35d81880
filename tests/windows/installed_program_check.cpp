// Checks RIVAROZ as the Windows installer leaves it: the files' version
// records and manifests, the entry in the installed programs list, and the
// launcher started from its Start-menu shortcut starting an installed
// fractal program from its menu.
//
//   installed_program_check <install folder> <start-menu shortcut>
#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/checks.h"
#include "driver/desktop.h"
#include "driver/text.h"
#include "driver/user_input.h"

namespace {

using namespace rivaroz::wine_test;
using namespace std::chrono_literals;

// One installed executable and the FileDescription its version record must carry.
struct Program {
    const wchar_t* file;
    const wchar_t* description;  // FileDescription: the title of its window
};

// The launcher first, then one entry per FRACTAL line of catalog.def; only the macro's program and
// title arguments are used, the program stringized and given ".exe", the title widened by joining
// it to L"".
const Program kPrograms[] = {
    {L"RIVAROZ1.exe", L"RIVAROZ"},
#define FRACTAL(item, caption, program, title, scene, renderer, estimator, shows) \
    {L"" #program ".exe", L"" title},
#include "fractals/catalog.def"
};

// Opened under HKEY_LOCAL_MACHINE with read access only.
const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RIVAROZ";

// Holds a file's whole version resource, read once on construction; when it is absent, both
// readers below give "(none)" instead of failing.
struct VersionRecord {
    bool present = false;
    std::vector<BYTE> data;

    explicit VersionRecord(const std::wstring& file)
    {
        // Zero when the file is missing or has no version resource; the buffer is then empty and
        // present stays false.
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
        data.resize(size);
        present = size > 0 && GetFileVersionInfoW(file.c_str(), 0, size, data.data());
    }

    std::wstring text(const wchar_t* name) const
    {
        void* value = nullptr;
        UINT length = 0;
        // The string block's language and code page are fixed here, so strings kept under any
        // other block read as "(none)".
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040A04B0\\") + name;
        // An empty value counts as missing, so a blank ProductName fails its comparison like an
        // absent one.
        if (!present || !VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0)
            return L"(none)";
        // The value points into data; building the wstring copies it up to its terminator.
        return static_cast<const wchar_t*>(value);
    }

    // "1.0.0.0", from the fixed part.
    std::wstring product_version() const
    {
        void* value = nullptr;
        UINT length = 0;
        // The root query "\\" gives the fixed record; a shorter block is refused rather than read
        // past its end.
        if (!present || !VerQueryValueW(data.data(), L"\\", &value, &length) ||
            length < sizeof(VS_FIXEDFILEINFO)) {
            return L"(none)";
        }
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        return std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
               std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
               std::to_wstring(HIWORD(fixed->dwProductVersionLS)) + L"." +
               std::to_wstring(LOWORD(fixed->dwProductVersionLS));
    }
};

// Loaded as a data file, so no code of the program runs; resource ID 1 is the manifest Windows
// reads for an executable. Gives an empty string when the file does not load or has no manifest,
// which fails the manifest check.
std::string manifest_of(const std::wstring& file)
{
    std::string text;
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return text;
    if (HRSRC found =
            FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24 /* RT_MANIFEST */))) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // The resource has no terminator, so its size bounds the copy.
        if (bytes != nullptr) text.assign(bytes, SizeofResource(module, found));
    }
    // Freed only after the copy, since bytes points into the loaded module.
    FreeLibrary(module);
    return text;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

void check_files(Checks& checks, const std::wstring& folder)
{
    checks.section("installed files: version records and manifests");
    for (const Program& program : kPrograms) {
        const std::wstring path = folder + L"\\" + program.file;
        const std::string name = utf8(program.file);
        const VersionRecord record(path);
        // Without a record the text and manifest checks are skipped for this file, so it counts
        // once.
        if (!checks.expect(record.present, name + " is installed with a version record")) continue;
        checks.expect(record.text(L"ProductName") == L"RIVAROZ" &&
                          record.product_version() == L"1.0.0.0" &&
                          record.text(L"FileDescription") == program.description,
                      name + " is RIVAROZ 1.0.0.0, \"" + utf8(program.description) + "\"",
                      utf8(record.text(L"ProductName") + L" " + record.product_version() + L" \"" +
                           record.text(L"FileDescription") + L"\""));
        const std::string manifest = manifest_of(path);
        // Only substrings are searched, not parsed XML: both the newer dpiAwareness element and
        // the older dpiAware value must appear.
        checks.expect(contains(manifest, "<dpiAwareness") && contains(manifest, "PerMonitorV2") &&
                          contains(manifest, "<dpiAware") && contains(manifest, "true/pm"),
                      name + " declares per-monitor DPI awareness (v2, with the older fallback)");
    }
}

std::wstring registry_text(HKEY key, const wchar_t* name)
{
    // The size is in bytes, not characters; a value that is missing, not a string or longer than
    // the buffer reads "(none)".
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"(none)";
    return value;
}

void check_installed_programs_entry(Checks& checks, const std::wstring& folder)
{
    checks.section("the entry in the installed programs list");
    HKEY key = nullptr;
    if (!checks.expect(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS,
            "HKLM\\...\\Uninstall\\RIVAROZ is there")) {
        return;
    }
    const VersionRecord launcher(folder + L"\\RIVAROZ1.exe");
    checks.expect_equal(registry_text(key, L"DisplayName"), launcher.text(L"ProductName"),
                        "its DisplayName is the launcher's ProductName");
    // Installed programs show three parts; the version record has four.
    checks.expect_equal(registry_text(key, L"DisplayVersion") + L".0", launcher.product_version(),
                        "its DisplayVersion is the launcher's product version");
    const std::wstring uninstaller = registry_text(key, L"UninstallString");
    // Compared without case; the stored path must be quoted.
    checks.expect_equal(lower(uninstaller), lower(L"\"" + folder + L"\\Uninstall.exe\""),
                        "its UninstallString names the uninstaller in the install folder");
    checks.expect(
        GetFileAttributesW((folder + L"\\Uninstall.exe").c_str()) != INVALID_FILE_ATTRIBUTES,
        "the uninstaller is there");
    checks.expect_equal(lower(registry_text(key, L"DisplayIcon")),
                        lower(folder + L"\\RIVAROZ1.exe"), "its icon is the launcher's");
    // Stays 0 when EstimatedSize is absent, since the result of the read is not looked at, so the
    // check fails with "0 KiB".
    DWORD kib = 0;
    DWORD size = sizeof kib;
    RegGetValueW(key, nullptr, L"EstimatedSize", RRF_RT_REG_DWORD, nullptr, &kib, &size);
    checks.expect(kib > 1000, "its size is given", std::to_string(kib) + " KiB");
    RegCloseKey(key);
}

// Full path of a process's image: "(none)" when it cannot be opened, empty when the query fails.
std::wstring image_of(DWORD pid)
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return L"(none)";
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) path[0] = 0;
    CloseHandle(process);
    return path;
}

// The launcher's menu strip: caption "DODA" with a menu bar, of any process.
HWND find_menu_strip()
{
    HWND found = nullptr;
    // Polls up to 15 s until the window titled "DODA" has a menu bar and is visible; the title is
    // matched in any process.
    wait_until(
        [&] {
            found = FindWindowW(nullptr, L"DODA");
            return found != nullptr && GetMenu(found) != nullptr && IsWindowVisible(found);
        },
        15s);
    return found;
}

// A process that cannot be opened is taken as already ended.
bool ends(DWORD pid, std::chrono::milliseconds timeout)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return true;
    const bool ended =
        WaitForSingleObject(process, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

void check_launch(Checks& checks, const std::wstring& folder, const std::wstring& shortcut)
{
    checks.section("the launcher from the Start menu, and a fractal program from its menu");
    checks.expect(GetFileAttributesW(L"C:\\doda") == INVALID_FILE_ATTRIBUTES,
                  "there is no C:\\doda: the installed programs must serve");
    const auto started = std::chrono::steady_clock::now();
    // ShellExecuteW's result is a number where only values above 32 mean success; it is printed as
    // the detail otherwise.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", shortcut.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (!checks.expect(result > 32, "the shortcut opens", std::to_string(result))) return;
    HWND strip = find_menu_strip();
    if (!checks.expect(strip != nullptr, "the menu strip \"DODA\" appears")) return;
    std::printf("     menu strip after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started)
                                           .count()));
    DWORD launcher = 0;
    // The strip's owner is the launcher process: its image is checked here and its end awaited
    // last.
    GetWindowThreadProcessId(strip, &launcher);
    checks.expect_equal(lower(image_of(launcher)), lower(folder + L"\\RIVAROZ1.exe"),
                        "the shortcut started the installed launcher");

    // Waits up to 10 s for the launcher to take input, so the Alt key that follows is not lost.
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, launcher)) {
        WaitForInputIdle(process, 10000);
        CloseHandle(process);
    }
    if (!checks.expect(open_menu(strip, L'g'), "Alt+G opens the \"Fractal &G\" menu")) return;
    // With the menu open, K takes the item for Fractal Kortiva.
    press_key('K');
    HWND fractal = nullptr;
    const bool shown = wait_until(
        [&] {
            return (fractal = FindWindowW(nullptr, L"Fractal Kortiva")) != nullptr &&
                   IsWindowVisible(fractal);
        },
        20s);
    // The titles of the launcher's visible windows, shown only when the fractal window did not
    // appear.
    std::wstring shown_instead;
    for (HWND window : visible_windows_of(launcher))
        shown_instead += L" \"" + text_of(window) + L"\"";
    if (checks.expect(shown, "Alt+G, K opens the window \"Fractal Kortiva\"",
                      "the launcher shows" + utf8(shown_instead))) {
        DWORD pid = 0;
        GetWindowThreadProcessId(fractal, &pid);
        checks.expect_equal(lower(image_of(pid)), lower(folder + L"\\doda6.exe"),
                            "it is the installed doda6.exe, found beside the launcher");
        // Closed as its window would be; ends then gives it 10 s.
        PostMessageW(fractal, WM_CLOSE, 0, 0);
        checks.expect(ends(pid, 10s), "it closes");
    }
    checks.expect(IsWindowVisible(strip) != FALSE, "the launcher goes on");
    // Ended as a user ends it, so that nothing holds the folder for the uninstaller.
    open_menu(strip, L's');
    // Alt+S takes the launcher's own item that ends it; the wait allows 15 s.
    checks.expect(ends(launcher, 15s), "Alt+S ends the launcher");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Window sizes and positions are then read unscaled.
    SetProcessDPIAware();
    // A wrong count returns 2, kept apart from 1 for failed checks.
    if (argc != 3) {
        std::printf("usage: installed_program_check <install folder> <start-menu shortcut>\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    Checks checks;
    // Files, then the registry, then the launch, which ends the launcher it started; each section
    // reports on its own and a failure in one does not stop the next.
    check_files(checks, folder);
    check_installed_programs_entry(checks, folder);
    check_launch(checks, folder, argv[2]);
    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

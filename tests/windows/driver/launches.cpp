/*
 * Checks that each fractal item of the launcher's menu starts the right program. plant_stubs first
 * copies the recording stub into C:\doda, beside the launcher, or neither, as each row of
 * kLaunchItems says. The checks then pick items by their menu mnemonics and read what the stub
 * recorded about its start. check_launches covers every planted row and the details of one start,
 * check_failed_launch covers the row with no program, and check_bundled_fractal covers the real
 * program beside the launcher, deleting one drive copy without restoring it.
 */
#include <chrono>
#include <cwctype>
#include <set>
#include <string>

#include "desktop.h"
#include "scenario.h"
#include "text.h"
#include "user_input.h"

namespace rivaroz::wine_test {
namespace {

using namespace std::chrono_literals;

enum class Planted {
    kOnDrive,           // in c:\doda only
    kOnDriveAndBeside,  // in c:\doda and beside the launcher: the drive copy wins
    kBesideOnly,        // only beside the launcher: the bundled copy starts
    kNowhere,           // the launch fails
};

struct LaunchItem {
    wchar_t menu;  // mnemonic of the drop-down
    wchar_t item;  // mnemonic of the item in it
    const wchar_t* program;
    Planted planted;
};

// Every fractal item of the menu, chosen by its mnemonics.
constexpr LaunchItem kLaunchItems[] = {
    {L'E', L'U', L"doda0.exe", Planted::kBesideOnly},
    {L'E', L'O', L"doda2.exe", Planted::kNowhere},
    {L'C', L'D', L"doda3.exe", Planted::kOnDrive},
    {L'C', L'I', L"doda4.exe", Planted::kOnDrive},
    {L'G', L'B', L"doda51.exe", Planted::kOnDrive},
    {L'G', L'K', L"doda6.exe", Planted::kOnDriveAndBeside},
    {L'G', L'N', L"doda61.exe", Planted::kOnDrive},
    {L'G', L'J', L"doda63.exe", Planted::kOnDrive},
    {L'P', L'W', L"doda62.exe", Planted::kOnDrive},
    {L'P', L'F', L"doda64.exe", Planted::kOnDrive},
    {L'P', L'H', L"doda65.exe", Planted::kOnDrive},
};
constexpr const LaunchItem& kKortiva = kLaunchItems[5];
constexpr const LaunchItem& kOvrel = kLaunchItems[1];
constexpr const LaunchItem& kJuvano = kLaunchItems[7];

const std::wstring kDrive = L"C:\\doda\\";

// Only a kBesideOnly row resolves to the launcher's folder, and kOnDriveAndBeside expects the
// drive copy since that one wins. For example, doda0.exe gives launcher_folder + "\doda0.exe" and
// doda6.exe gives C:\doda\doda6.exe.
std::wstring expected_module(const Setup& setup, const LaunchItem& item)
{
    return item.planted == Planted::kBesideOnly ? setup.launcher_folder + L"\\" + item.program
                                                : kDrive + item.program;
}

void choose(HWND main, const LaunchItem& item)
{
    // The drop-down is opened by its letter in lower case. The item is then pressed as a virtual
    // key, because a letter key's code equals its upper-case character, so 'U' presses the U key.
    open_menu(main, static_cast<wchar_t>(std::towlower(item.menu)));
    press_key(static_cast<WORD>(item.item));
}

bool is_running(DWORD pid)
{
    // Only SYNCHRONIZE is asked for, and a pid that can no longer be opened counts as not running.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::wstring message_text(HWND box)
{
    for (HWND child : children_of(box)) {
        const std::wstring text = text_of(child);
        // rfind at position 0 matches only at the start, so this returns the first Static child
        // whose text begins with the failure wording.
        if (class_of(child) == L"Static" && text.rfind(L"No se pudo", 0) == 0) return text;
    }
    return L"(no message text)";
}

}  // namespace

void plant_stubs(const Setup& setup)
{
    CreateDirectoryW(kDrive.c_str(), nullptr);
    for (const LaunchItem& item : kLaunchItems) {
        if (item.planted == Planted::kOnDrive || item.planted == Planted::kOnDriveAndBeside) {
            // FALSE lets the copy overwrite a file left by an earlier run.
            CopyFileW(setup.stub.c_str(), (kDrive + item.program).c_str(), FALSE);
        }
        const std::wstring beside = setup.launcher_folder + L"\\" + item.program;
        if (item.planted == Planted::kBesideOnly || item.planted == Planted::kOnDriveAndBeside) {
            CopyFileW(setup.stub.c_str(), beside.c_str(), FALSE);
        } else if (item.planted == Planted::kNowhere) {
            DeleteFileW(beside.c_str());  // the real program may ship there
        }
    }
}

void check_launches(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("launching every fractal program from the menu");
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    for (const LaunchItem& item : kLaunchItems) {
        // The missing program is left to check_failed_launch, since picking it opens a modal
        // message box.
        if (item.planted == Planted::kNowhere) continue;
        // Clearing first means the wait below counts only the start caused by this pick.
        scenario.records.clear();
        choose(main, item);
        const auto records = scenario.records.wait_for(1, 10s);
        const std::string name = "Alt+" + std::string(1, static_cast<char>(item.menu)) + ", " +
                                 std::string(1, static_cast<char>(item.item));
        // Without exactly one record there is no module to compare, so the row is skipped after
        // its failure is counted.
        if (!checks.expect(records.size() == 1, name + " starts one program",
                           std::to_string(records.size()) + " started")) {
            continue;
        }
        // Both sides are lower-cased, because the launcher writes the drive as c:\doda while
        // kDrive uses C:.
        checks.expect_equal(
            lower(wide(field(records[0], "module"))), lower(expected_module(scenario.setup, item)),
            name + " starts " + utf8(item.program) +
                (item.planted == Planted::kBesideOnly ? " beside the launcher" : " in c:\\doda"));
    }

    checks.section("how a program is started");
    scenario.records.clear();
    choose(main, kKortiva);
    const auto records = scenario.records.wait_for(1, 10s);
    if (checks.expect(records.size() == 1, "Fractal Kortiva starts its program")) {
        const StubRecord& record = records[0];
        checks.expect_equal(field(record, "command_line"), "\"c:\\doda\\doda6.exe\"",
                            "its command line is its path as the table has it, no arguments");
        checks.expect_equal(field(record, "uses_show_window"), "1",
                            "the show state is given (STARTF_USESHOWWINDOW)");
        checks.expect_equal(field(record, "show_window"), std::to_string(SW_SHOWNORMAL),
                            "the show state is SW_SHOWNORMAL");
        checks.expect_equal(field(record, "parent_pid"), std::to_string(launcher.pid()),
                            "the launcher started it");
    }

    checks.section("two picks start two copies");
    scenario.records.clear();
    // hold is set before the two picks so the first copy is still running when the second is
    // picked, which the check below asserts. It is turned off again at the end of this section.
    scenario.records.hold(true);
    choose(main, kKortiva);
    choose(main, kKortiva);
    const auto copies = scenario.records.wait_for(2, 10s);
    if (checks.expect(copies.size() == 2, "two copies are started while the first still runs",
                      std::to_string(copies.size()) + " started")) {
        const DWORD first = std::stoul(field(copies[0], "pid"));
        const DWORD second = std::stoul(field(copies[1], "pid"));
        checks.expect(first != second && is_running(first) && is_running(second),
                      "both copies run side by side");
    }
    scenario.records.hold(false);
}

void check_failed_launch(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("a program that is not there");
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    scenario.records.clear();
    // doda2.exe is planted nowhere, so this pick must end in the launcher's error box rather than
    // a start.
    choose(main, kOvrel);
    std::vector<HWND> boxes;
    const bool shown = wait_until(
        [&] {
            boxes = visible_dialogs_of(launcher.pid());
            return !boxes.empty();
        },
        5s);
    if (!checks.expect(shown, "a message box tells the user")) return;
    HWND box = boxes.front();
    checks.expect_equal(text_of(box), L"RIVAROZ", "the message box's title");
    checks.expect_equal(message_text(box),
                        L"No se pudo iniciar c:\\doda\\doda2.exe: el archivo no existe.",
                        "the message names the path and the reason");
    // Modality is judged by ownership together with the main window being disabled while the box
    // is up.
    checks.expect(GetWindow(box, GW_OWNER) == main && !IsWindowEnabled(main),
                  "the message box is modal over the menu strip");
    press_key(VK_RETURN);
    checks.expect(wait_until([&] { return visible_dialogs_of(launcher.pid()).empty(); }, 3s),
                  "Enter dismisses the message box");
    checks.expect(launcher.running() && IsWindowVisible(main) && IsWindowEnabled(main),
                  "the launcher goes on, its menu strip usable");
    // Records were cleared before the failed pick, which starts nothing, so a single record here
    // comes from this Kortiva pick.
    choose(main, kKortiva);
    checks.expect(scenario.records.wait_for(1, 10s).size() == 1, "the next launch works");
}

// The real fractal program that ships beside the launcher, started when
// c:\doda holds none of that name.
void check_bundled_fractal(Scenario& scenario, LauncherProcess& launcher)
{
    Checks& checks = scenario.checks;
    checks.section("a bundled fractal program");
    // doda63.exe is planted on the drive only, so a file beside the launcher is the shipped
    // program, not a stub copy.
    const std::wstring bundled = scenario.setup.launcher_folder + L"\\" + kJuvano.program;
    if (!checks.expect(GetFileAttributesW(bundled.c_str()) != INVALID_FILE_ATTRIBUTES,
                       "the fractal programs ship beside the launcher")) {
        return;
    }
    HWND main = launcher.main_window();
    if (!checks.expect(main != nullptr, "the menu strip is there")) return;
    // Removing the drive copy leaves only the bundled program, which the launcher must fall back
    // to.
    DeleteFileW((kDrive + kJuvano.program).c_str());
    scenario.records.clear();
    choose(main, kJuvano);
    HWND fractal = nullptr;
    const bool shown = wait_until(
        [&] {
            return (fractal = FindWindowW(nullptr, L"Fractal Juvano")) != nullptr &&
                   IsWindowVisible(fractal);
        },
        10s);
    if (!checks.expect(shown,
                       "Alt+G, J starts the bundled program: its window \"Fractal Juvano\" opens"))
        return;
    checks.expect(scenario.records.read().empty(), "no stand-in was started instead");
    DWORD pid = 0;
    GetWindowThreadProcessId(fractal, &pid);
    // The handle is opened right away so the exit status can be read after Esc. If opening fails
    // it stays null and the exit check fails.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    const RECT client = client_on_screen(fractal);
    // 640 x 480 at 96 DPI, and in proportion on a finer screen.
    const int width = MulDiv(640, scenario.dpi, 96);
    // For example, at 144 DPI the client area must be 960 x 720.
    const int height = MulDiv(480, scenario.dpi, 96);
    checks.expect(client.right - client.left == width && client.bottom - client.top == height &&
                      !IsIconic(fractal) && !IsZoomed(fractal),
                  "it opens at its normal size, 640 x 480 scaled to the screen's " +
                      std::to_string(scenario.dpi) + " DPI",
                  std::to_string(client.right - client.left) + " x " +
                      std::to_string(client.bottom - client.top));
    checks.expect(wait_until([&] { return is_foreground(fractal); }, 3s), "it has the focus");
    press_key(VK_SPACE);
    checks.expect(wait_until([&] { return text_of(fractal) == L"Fractal Wezla"; }, 5s),
                  "a key moves it on to the next fractal", utf8(text_of(fractal)));
    press_key(VK_ESCAPE);
    DWORD code = STILL_ACTIVE;
    // Waits up to 5 seconds, and then the exit code must be readable and equal 0.
    const bool ended = process != nullptr && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process, &code) && code == 0;
    checks.expect(ended, "Esc ends it with status 0");
    if (process != nullptr) CloseHandle(process);
    checks.expect(launcher.running() && IsWindowVisible(main), "the launcher goes on");
}

}  // namespace rivaroz::wine_test

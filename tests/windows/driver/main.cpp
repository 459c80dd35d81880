// Drives RIVAROZ1.exe under Wine as a user would and checks what its windows
// and the programs it starts show.
//
//   rivaroz_wine_driver <launcher copy> <record_start_win32.exe>
//       runs every check; RIVAROZ_STUB_RECORDS names an empty folder
//   rivaroz_wine_driver --startup-times <runs> <launcher>
//       prints start-up times to both windows shown
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "scenario.h"
#include "startup_timing.h"

namespace {

using namespace rivaroz::wine_test;

std::wstring environment_value(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

int run_checks(const std::wstring& launcher_path, const std::wstring& stub_path)
{
    Setup setup;
    setup.launcher = launcher_path;
    setup.launcher_folder = launcher_path.substr(0, launcher_path.find_last_of(L'\\'));
    setup.stub = stub_path;
    setup.show_one_window =
        stub_path.substr(0, stub_path.find_last_of(L'\\') + 1) + L"show_one_window.exe";
    setup.records_folder = environment_value(L"RIVAROZ_STUB_RECORDS");
    if (setup.records_folder.empty()) {
        std::printf("RIVAROZ_STUB_RECORDS is not set\n");
        return 2;
    }
    CreateDirectoryW(setup.records_folder.c_str(), nullptr);
    plant_stubs(setup);

    Checks checks;
    Scenario scenario(checks, setup);
    std::printf("display at %d DPI\n", scenario.dpi);
    check_identity(scenario);
    {
        LauncherProcess launcher(setup.launcher);
        check_start_up(scenario, launcher);
        check_splash_click(scenario, launcher);
        check_launches(scenario, launcher);
        check_failed_launch(scenario, launcher);
        check_bundled_fractal(scenario, launcher);
        check_help_window(scenario, launcher);
        check_about_window(scenario, launcher);
        check_exit_sequence(scenario, launcher);
    }
    check_closing_main_window(scenario);
    check_farewell_window(scenario);

    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Pixels as the launcher sees them, which is DPI aware.
    SetProcessDPIAware();
    if (argc == 4 && std::wcscmp(argv[1], L"--startup-times") == 0) {
        return measure_startup(argv[3], std::stoi(argv[2]));
    }
    if (argc == 3) {
        return run_checks(argv[1], argv[2]);
    }
    std::printf(
        "usage: rivaroz_wine_driver <launcher> <stub> | --startup-times <runs> <launcher>\n");
    return 2;
}

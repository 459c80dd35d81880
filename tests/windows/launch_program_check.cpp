// Checks launch_program on Windows with real child processes: what it starts,
// what it returns, and the message for each way a start can fail.
//
//   launch_program_check <record_start_win32.exe>
// Run from a folder of its own (the bundled programs are looked for beside
// it), with RIVAROZ_STUB_RECORDS naming an empty folder.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "driver/checks.h"
#include "driver/stub_records.h"
#include "driver/text.h"
#include "platform/launch.h"

namespace {

using namespace rivaroz::wine_test;
using namespace std::chrono_literals;

// The folder that arrange builds. kFailures and the first start case spell it in lower or mixed
// case, and Windows treats these spellings as the same folder.
const std::wstring kFixture = L"C:\\rivaroz-check";

// One launch expected to fail: the path given to launch_program, and the reason text expected
// after "No se pudo iniciar <path>: ".
struct FailureCase {
    const char* path;
    const char* reason;
};

// The fixture holds a folder named like a program and a text file named like
// one; nothing else exists of these paths.
constexpr FailureCase kFailures[] = {
    {"c:\\rivaroz-check\\nada.exe", "el archivo no existe."},
    {"c:\\nohay\\doda6.exe", "la carpeta c:\\nohay no existe."},
    {"C:\\Rivaroz-Check\\sub\\doda6.exe", "la carpeta C:\\Rivaroz-Check\\sub no existe."},
    {"c:\\rivaroz-check\\texto.exe\\doda6.exe",
     "la carpeta c:\\rivaroz-check\\texto.exe no existe."},
    {"c:\\rivaroz-check\\carpeta.exe", "es una carpeta, no un programa."},
    {"c:\\rivaroz-check\\texto.exe",
     "el archivo no es un programa que este sistema pueda ejecutar."},
};

// Cuts the running executable's path at its last backslash. The result is where arrange plants
// solo_aqui.exe, the file that check_start expects to be launched for c:\nohay\solo_aqui.exe even
// though c:\nohay does not exist.
std::wstring own_folder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring module = path;
    return module.substr(0, module.find_last_of(L'\\'));
}

// Gives an empty string when the variable is unset (length 0). It also gives an empty string when
// the value does not fit, because GetEnvironmentVariableW then returns the size it needs, which is
// MAX_PATH or more.
std::wstring environment_value(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// Results go unchecked, so a rerun over an existing fixture carries on. CREATE_ALWAYS rewrites
// texto.exe, and the FALSE argument to CopyFileW lets the copies overwrite.
void arrange(const std::wstring& stub)
{
    CreateDirectoryW(kFixture.c_str(), nullptr);
    CreateDirectoryW((kFixture + L"\\carpeta.exe").c_str(), nullptr);
    HANDLE text = CreateFileW((kFixture + L"\\texto.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    const char content[] = "no es un programa\r\n";
    DWORD written = 0;
    // The trailing NUL is left out, so the file holds only the text line.
    WriteFile(text, content, sizeof content - 1, &written, nullptr);
    CloseHandle(text);
    CopyFileW(stub.c_str(), (kFixture + L"\\stub.exe").c_str(), FALSE);
    CopyFileW(stub.c_str(), (own_folder() + L"\\solo_aqui.exe").c_str(), FALSE);
}

// Gives the LaunchError message, or a marker that never equals an expected message, so a launch
// that starts shows up as a failed comparison.
std::string launch_failure(const char* path)
{
    try {
        rivaroz::platform::launch_program(path, rivaroz::platform::kNormalFocus);
    } catch (const rivaroz::platform::LaunchError& failure) {
        return failure.what();
    }
    return "(it started)";
}

void check_failures(Checks& checks, const StubRecords& records)
{
    checks.section("launches that cannot start");
    // Emptied first, so the check after the loop sees only records from these launches.
    records.clear();
    for (const FailureCase& failure : kFailures) {
        checks.expect_equal(
            launch_failure(failure.path),
            std::string("No se pudo iniciar ") + failure.path + ": " + failure.reason,
            failure.path);
    }
    // Every started stub writes a record, so an empty folder shows that no case started a program.
    checks.expect(records.read().empty(), "none of them started anything");
}

void check_start(Checks& checks, const StubRecords& records, const char* path,
                 const std::wstring& module)
{
    records.clear();
    // launch_program returns a double. It is cast to unsigned long for the comparison, so 4242.0
    // becomes "4242", matching the stub's pid line.
    double task = 0;
    try {
        task = rivaroz::platform::launch_program(path, rivaroz::platform::kNormalFocus);
    } catch (const rivaroz::platform::LaunchError& failure) {
        checks.expect(false, std::string(path) + " starts", failure.what());
        return;
    }
    // The child writes its record after it starts, so this waits up to 10 seconds for one to
    // appear.
    const auto started = records.wait_for(1, 10s);
    // Fields can be read only from exactly one record, so anything else ends this case.
    if (!checks.expect(started.size() == 1, std::string(path) + " starts one program")) return;
    // The record is UTF-8 and is widened to compare with the wide path. Both sides are lower-cased
    // because the path given and the expected module differ in case.
    checks.expect_equal(lower(wide(field(started[0], "module"))), lower(module),
                        std::string(path) + " starts the right file");
    checks.expect_equal(field(started[0], "pid"), std::to_string(static_cast<unsigned long>(task)),
                        "the task identifier returned is the started program's process id");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Exit code 2 keeps a usage error apart from failed checks, which give 1.
    if (argc != 2) {
        std::printf("usage: launch_program_check <record_start_win32.exe>\n");
        return 2;
    }
    const StubRecords records(environment_value(L"RIVAROZ_STUB_RECORDS"));
    // Must run before the checks, since the folder case, the text-file case and both start cases
    // depend on the files it plants.
    arrange(argv[1]);
    Checks checks;
    check_failures(checks, records);
    checks.section("launches that start");
    check_start(checks, records, "c:\\rivaroz-check\\stub.exe", kFixture + L"\\stub.exe");
    // The folder c:\nohay does not exist, so this start can succeed only through the file beside
    // the check itself.
    check_start(checks, records, "c:\\nohay\\solo_aqui.exe", own_folder() + L"\\solo_aqui.exe");
    std::printf("\n%d of %d checks failed\n", checks.failures(), checks.total());
    return checks.failures() == 0 ? 0 : 1;
}

/*
 * Runs launch_program against a table of broken launch-table paths and checks that each throws a
 * LaunchError whose message is "No se pudo iniciar ", the path as given, ": " and a reason in
 * Spanish. Each FailureCase supplies its path, an arrange step that shapes drive_c before the
 * launch, and the expected reason. PATH points at an empty folder so no wine can be found. After
 * each failure the same test starts a working stub, to show the launcher still works.
 */
#include "launch_fixture.h"
#include "platform/launch.h"

namespace rivaroz::launch_test {
namespace {

using platform::kNormalFocus;
using platform::launch_program;
using platform::LaunchError;

// One row of the parameter table; name also becomes the gtest case suffix through the generator at
// INSTANTIATE_TEST_SUITE_P, so each name must be unique and made of identifier characters.
struct FailureCase {
    const char* name;
    const char* table_path;
    // Runs after ok.exe is planted and PATH is emptied, just before the failing launch;
    // nothing_more serves cases whose path simply does not exist.
    void (*arrange)(const fs::path& drive_c);
    const char* reason;
};

void nothing_more(const fs::path&) {}

void make_folder(const fs::path& drive_c)
{
    // A directory whose name ends in .exe, so the path resolves to a folder rather than a file.
    fs::create_directories(drive_c / "doda" / "carpeta.exe");
}

void plant_without_execute_bit(const fs::path& drive_c)
{
    // kReadWrite has no execute bits, so the file exists but cannot be run.
    copy_file_to(kRecordStart, drive_c / "doda" / "doda6.exe", kReadWrite);
}

void plant_windows_program(const fs::path& drive_c)
{
    // The explicit length 8 is needed because the bytes contain NULs; building the string from the
    // char pointer alone would stop at the first one.
    write_file(drive_c / "doda" / "doda6.exe", std::string("MZ\x90\0\3\0\0\0", 8), kExecutable);
}

void plant_garbage(const fs::path& drive_c)
{
    // Executable mode, but the bytes are neither the header used by plant_windows_program nor a #!
    // line.
    write_file(drive_c / "doda" / "doda6.exe", "\x01\x02 no es un programa\n", kExecutable);
}

void plant_script_without_interpreter(const fs::path& drive_c)
{
    // Executable with a #! line naming an interpreter path that does not exist.
    write_file(drive_c / "doda" / "doda6.exe", "#!/no/such/interpreter\n", kExecutable);
}

// Missing programs carry names that no bundled program has: the build puts the
// fractal programs (doda6.exe, ...) beside this test, where the launcher falls
// back to them.
const FailureCase kFailureCases[] = {
    {"MissingFile", "c:\\doda\\nada.exe", nothing_more, "el archivo no existe."},
    {"MissingFolder", "c:\\nohay\\ausente.exe", nothing_more, "la carpeta c:\\nohay no existe."},
    {"MissingInnerFolder", "C:\\Doda\\sub\\ausente.exe", nothing_more,
     "la carpeta C:\\Doda\\sub no existe."},
    {"FileWhereAFolderShouldBe", "c:\\doda\\ok.exe\\ausente.exe", nothing_more,
     "la carpeta c:\\doda\\ok.exe no existe."},
    {"Folder", "c:\\doda\\carpeta.exe", make_folder, "es una carpeta, no un programa."},
    {"NotExecutable", "c:\\doda\\doda6.exe", plant_without_execute_bit,
     "el archivo no es ejecutable."},
    {"WindowsProgramWithoutWine", "c:\\doda\\doda6.exe", plant_windows_program,
     "es un programa de Windows y no se encontró wine."},
    {"NotAProgram", "c:\\doda\\doda6.exe", plant_garbage,
     "el archivo no es un programa que este sistema pueda ejecutar."},
    {"MissingInterpreter", "c:\\doda\\doda6.exe", plant_script_without_interpreter,
     "falta el programa o algo que necesita para arrancar."},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FailureCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class LaunchFailureTest : public LaunchFixture,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LaunchFailureTest, ThrowsNamingThePathAndReasonThenLaunchesAgain)
{
    const FailureCase& failure = GetParam();
    // Gives FileWhereAFolderShouldBe a real file at c:\doda\ok.exe, and gives the final launch
    // something to start.
    plant_stub("doda/ok.exe");
    // Wine is nowhere on this PATH; the native programs here do not need it.
    fs::create_directories(root_ / "empty");
    // environment_ restores the previous PATH when the fixture is destroyed.
    environment_.set("PATH", (root_ / "empty").string());
    failure.arrange(drive_c_);

    try {
        launch_program(failure.table_path, kNormalFocus);
        // Reached only if launch_program returned; exceptions of other types propagate and fail
        // the test.
        ADD_FAILURE() << "no LaunchError for " << failure.table_path;
    } catch (const LaunchError& error) {
        // Exact text, e.g. MissingFile yields "No se pudo iniciar c:\doda\nada.exe: el archivo no
        // existe."; MissingInnerFolder expects the path's own case, "C:\Doda\sub".
        EXPECT_EQ(std::string{error.what()},
                  std::string{"No se pudo iniciar "} + failure.table_path + ": " + failure.reason);
    }

    // The task id is a double carrying the pid; record_of waits for the stub to write its record.
    const auto pid = static_cast<pid_t>(launch_program("c:\\doda\\ok.exe", kNormalFocus));
    EXPECT_EQ(record_of(pid).pid(), pid);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

}  // namespace
}  // namespace rivaroz::launch_test

/*
 * Checks which program a launch of c:\doda\doda6.exe starts when the drive path and a bundled copy
 * are each present or absent. Each table row plants a stub under drive_c (or nothing) and a
 * doda6.exe in the bundled folder (or not). The parameterized test then either expects the
 * LaunchError text or reads the argv0 that the started stub recorded for its pid. The second test
 * passes no settings and expects the launcher to search the folder of the running test executable.
 */
#include <unistd.h>

#include "launch_fixture.h"
#include "platform/launch.h"
#include "platform/posix/launch_posix.h"

namespace rivaroz::launch_test {
namespace {

using platform::kNormalFocus;
using platform::LaunchError;
using platform::posix::launch_program_with;
using platform::posix::LaunchSettings;

// Which of the three results a row expects.
enum class Outcome { kDriveCopy, kBundledCopy, kFailure };

struct FallbackCase {
    const char* name;
    // Planting "doda/otro.exe" creates the doda folder without doda6.exe, so NeitherFile and
    // NeitherFolder get different messages.
    const char* on_drive;  // planted under drive_c, or nullptr
    bool bundled;          // doda6.exe planted in the bundled folder
    Outcome outcome;
    // Compared only when outcome is kFailure; the other rows leave it empty.
    const char* message = "";  // for kFailure
};

const FallbackCase kFallbackCases[] = {
    {"DrivePathWins", "doda/doda6.exe", true, Outcome::kDriveCopy},
    {"MissingFileFallsBack", "doda/otro.exe", true, Outcome::kBundledCopy},
    {"MissingFolderFallsBack", nullptr, true, Outcome::kBundledCopy},
    {"NeitherFile", "doda/otro.exe", false, Outcome::kFailure,
     "No se pudo iniciar c:\\doda\\doda6.exe: el archivo no existe."},
    {"NeitherFolder", nullptr, false, Outcome::kFailure,
     "No se pudo iniciar c:\\doda\\doda6.exe: la carpeta c:\\doda no existe."},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FallbackCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

// Combines the launch fixture's prefix and folders with one FallbackCase per instance.
class BundledFallbackTest : public LaunchFixture,
                            public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(BundledFallbackTest, StartsTheBundledCopyOnlyWhenTheDrivePathIsMissing)
{
    const FallbackCase& fallback = GetParam();
    // The bundled folder is always created, so the rows without a bundled copy test a missing
    // file, not a missing folder.
    const fs::path bundled_folder = root_ / "bundled";
    fs::create_directories(bundled_folder);
    if (fallback.on_drive != nullptr) {
        plant_stub(fallback.on_drive);
    }
    if (fallback.bundled) {
        copy_file_to(kRecordStart, bundled_folder / "doda6.exe", kExecutable);
    }
    // The fixture's prefix, with bundled_folder as the only bundled folder.
    const LaunchSettings settings{prefix_, "", {bundled_folder}};

    if (fallback.outcome == Outcome::kFailure) {
        try {
            launch_program_with("c:\\doda\\doda6.exe", kNormalFocus, settings);
            // Reached only if the launch returned normally. The return after the catch keeps the
            // pid checks below from running.
            ADD_FAILURE() << "no LaunchError";
        } catch (const LaunchError& error) {
            EXPECT_EQ(std::string{error.what()}, fallback.message);
        }
        return;
    }
    const auto pid =
        static_cast<pid_t>(launch_program_with("c:\\doda\\doda6.exe", kNormalFocus, settings));
    const fs::path expected_program = fallback.outcome == Outcome::kDriveCopy
                                          ? drive_c_ / "doda" / "doda6.exe"
                                          : bundled_folder / "doda6.exe";
    // Each copy is the same stub, so the argv0 it recorded is the only way to tell which path was
    // started.
    EXPECT_EQ(record_of(pid)["argv0"], expected_program.string());
}

// Names each instance after its row, for example
// Cases/BundledFallbackTest.StartsTheBundledCopyOnlyWhenTheDrivePathIsMissing/DrivePathWins.
INSTANTIATE_TEST_SUITE_P(Cases, BundledFallbackTest, ::testing::ValuesIn(kFallbackCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

using BundledFolderTest = LaunchFixture;

// Without settings of its own, the launcher looks beside its own executable.
TEST_F(BundledFolderTest, BundledFolderIsTheRunningExecutablesFolder)
{
    // /proc/self/exe links to the running test binary; its parent is the folder the launcher is
    // expected to search by default.
    const fs::path own_folder = fs::read_symlink("/proc/self/exe").parent_path();
    // The pid in the name keeps parallel runs from sharing the file. It also leaves c:\doda\<name>
    // leading to no file, so only the bundled copy can start.
    const std::string name = "doda_bundled_test_" + std::to_string(::getpid()) + ".exe";
    const fs::path bundled = own_folder / name;
    copy_file_to(kRecordStart, bundled, kExecutable);
    // The copy lands outside the fixture's folder, so a destructor removes it however the test
    // exits. The error_code keeps a failed removal from throwing.
    struct RemoveAtEnd {
        fs::path path;
        ~RemoveAtEnd()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remove_at_end{bundled};

    const auto pid =
        static_cast<pid_t>(platform::launch_program("c:\\doda\\" + name, kNormalFocus));

    EXPECT_EQ(record_of(pid)["argv0"], bundled.string());
}

}  // namespace
}  // namespace rivaroz::launch_test

/*
 * Checks what a launch of a drive path does with each kind of thing found there. The bundled
 * folder always holds a stub doda6.exe, and each row's arrange function then places a link,
 * folder, fifo or other entry at drive_c/doda. The test expects the drive program, the bundled
 * copy, or a LaunchError whose text names the reason. The closed-folder row is run from a forked
 * child that has become kNobody when the test runs as root, and the result comes back through a
 * pipe.
 */
#include <sys/stat.h>
#include <sys/wait.h>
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

// The user the closed-folder row switches to when the test runs as root.
constexpr uid_t kNobody = 65534;

enum class Outcome { kDriveProgram, kBundledProgram, kFailure };

struct FileKindCase {
    const char* name;
    // Puts something at c:\doda\doda6.exe (`doda` is drive_c/doda, already there).
    void (*arrange)(const fs::path& root, const fs::path& doda);
    Outcome outcome;
    const char* reason = "";  // for kFailure
    // Rows may override this. NameTooLong uses "c:\doda\" plus 300 'd' characters plus ".exe".
    std::string table_path = "c:\\doda\\doda6.exe";
    // Root may enter any folder, so the launch is made by another user then.
    bool needs_folder_permissions = false;
};

// Leaves doda empty, so the drive file is simply missing.
void nothing(const fs::path&, const fs::path&) {}

void dangling_link(const fs::path&, const fs::path& doda)
{
    // The relative target resolves inside doda, where no_esta.exe is never made, so the link
    // dangles.
    fs::create_symlink("no_esta.exe", doda / "doda6.exe");
}

void dangling_link_in_other_case(const fs::path&, const fs::path& doda)
{
    // Only the case of the name differs, so a case-insensitive lookup still finds a link that
    // leads nowhere.
    fs::create_symlink("no_esta.exe", doda / "DODA6.EXE");
}

void link_to_program(const fs::path& root, const fs::path& doda)
{
    copy_file_to(kRecordStart, root / "elsewhere" / "real_program", kExecutable);
    // An absolute link. The expected argv0 is the link path doda/doda6.exe, not real_program.
    fs::create_symlink(root / "elsewhere" / "real_program", doda / "doda6.exe");
}

void link_loop(const fs::path&, const fs::path& doda)
{
    // Two links that name each other, so resolving either never ends and is reported as too many
    // symbolic links.
    fs::create_symlink("vuelta.exe", doda / "doda6.exe");
    fs::create_symlink("doda6.exe", doda / "vuelta.exe");
}

void link_through_a_file(const fs::path& root, const fs::path& doda)
{
    write_file(root / "plain.txt", "text\n", kReadWrite);
    // The target treats plain.txt as a folder, so resolution fails with "a part of the path is not
    // a folder".
    fs::create_symlink(root / "plain.txt" / "doda6.exe", doda / "doda6.exe");
}

void program_in_closed_folder(const fs::path&, const fs::path& doda)
{
    copy_file_to(kRecordStart, doda / "doda6.exe", kExecutable);
    // Removes every permission from doda after the program is in it; the test restores owner_all
    // before checking.
    fs::permissions(doda, fs::perms::none);
}

void folder(const fs::path&, const fs::path& doda)
{
    // A folder named doda6.exe.
    fs::create_directories(doda / "doda6.exe");
}

void without_execute_bit(const fs::path&, const fs::path& doda)
{
    // kReadWrite carries no execute bit.
    copy_file_to(kRecordStart, doda / "doda6.exe", kReadWrite);
}

void fifo(const fs::path&, const fs::path& doda)
{
    // Mode 0755 gives the fifo execute bits, so it is refused for not being a regular file. The
    // ASSERT ends only this function.
    ASSERT_EQ(::mkfifo((doda / "doda6.exe").c_str(), 0755), 0);
}

// Every case has a doda6.exe in the bundled folder: a missing program, or a
// link that leads nowhere, is replaced by it; anything else that is there is
// reported for what it is.
const FileKindCase kFileKindCases[] = {
    {"Missing", nothing, Outcome::kBundledProgram},
    {"DanglingLink", dangling_link, Outcome::kBundledProgram},
    {"DanglingLinkInOtherCase", dangling_link_in_other_case, Outcome::kBundledProgram},
    {"LinkToAProgram", link_to_program, Outcome::kDriveProgram},
    {"LinkLoop", link_loop, Outcome::kFailure, "la ruta tiene demasiados enlaces simbólicos."},
    {"LinkThroughAFile", link_through_a_file, Outcome::kFailure,
     "una parte de la ruta no es una carpeta."},
    {"FolderThatMayNotBeEntered", program_in_closed_folder, Outcome::kFailure,
     "no hay permiso para entrar en una carpeta de la ruta.", "c:\\doda\\doda6.exe", true},
    {"NameTooLong", nothing, Outcome::kFailure, "la ruta es demasiado larga.",
     "c:\\doda\\" + std::string(300, 'd') + ".exe"},
    {"Folder", folder, Outcome::kFailure, "es una carpeta, no un programa."},
    {"NotExecutable", without_execute_bit, Outcome::kFailure, "el archivo no es ejecutable."},
    {"Fifo", fifo, Outcome::kFailure, "el archivo no es ejecutable."},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FileKindCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

// What one launch gives: the started pid, or the message of its LaunchError.
struct LaunchResult {
    // Stays -1 when the launch threw; message then holds its text.
    pid_t pid = -1;
    std::string message;
};

LaunchResult launch(const std::string& table_path, const LaunchSettings& settings)
{
    try {
        // Only LaunchError is caught; any other exception fails the test.
        return {static_cast<pid_t>(launch_program_with(table_path, kNormalFocus, settings)), {}};
    } catch (const LaunchError& error) {
        return {-1, error.what()};
    }
}

// The same launch made by a forked child that has become `uid`; its outcome
// comes back through a pipe.
LaunchResult launch_as(uid_t uid, const std::string& table_path, const LaunchSettings& settings)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text = "cannot become the other user";
        // The same number is used as group and user. setgid must come first, because once setuid
        // has dropped root the group can no longer be changed.
        if (::setgid(uid) == 0 && ::setuid(uid) == 0) {
            const LaunchResult result = launch(table_path, settings);
            text = result.pid >= 0 ? "started " + std::to_string(result.pid) : result.message;
        }
        // The exit status tells the parent whether the whole text was written; _exit leaves the
        // inherited test state alone.
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    // Reads until end of file, which comes once the child exits. That needs the parent's own write
    // end to be closed first, as it is above.
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    // pid stays -1 and the text becomes the message, so a successful start shows up as "started
    // <pid>". The one row sent here expects a failure.
    return {-1, text};
}

class FileKindTest : public LaunchFixture, public ::testing::WithParamInterface<FileKindCase> {};

TEST_P(FileKindTest, StartsTheBundledProgramOnlyWhenNothingLeadsToAFile)
{
    const FileKindCase& kind = GetParam();
    // doda exists before arrange runs, so every function can place its entry without creating the
    // folder.
    const fs::path doda = drive_c_ / "doda";
    const fs::path bundled_folder = root_ / "bundled";
    fs::create_directories(doda);
    copy_file_to(kRecordStart, bundled_folder / "doda6.exe", kExecutable);
    fs::create_directories(root_ / "empty");
    // The second setting is an empty folder, so nothing outside the prefix and the bundled folder
    // can be found.
    const LaunchSettings settings{prefix_, (root_ / "empty").string(), {bundled_folder}};
    kind.arrange(root_, doda);

    LaunchResult result;
    // Root may enter the closed folder, so the refusal can only be seen as another user. Other
    // users get it in this process.
    if (kind.needs_folder_permissions && ::geteuid() == 0) {
        fs::permissions(root_, kExecutable);  // the other user must reach drive_c
        result = launch_as(kNobody, kind.table_path, settings);
    } else {
        result = launch(kind.table_path, settings);
    }
    // Makes doda enterable again so the fixture can remove it. Rows that never closed it are
    // unaffected.
    fs::permissions(doda, fs::perms::owner_all);

    if (kind.outcome == Outcome::kFailure) {
        // For example, Folder expects "No se pudo iniciar c:\doda\doda6.exe: es una carpeta, no un
        // programa."
        EXPECT_EQ(result.message, "No se pudo iniciar " + kind.table_path + ": " + kind.reason);
        return;
    }
    // Stops before record_of is asked about an invalid pid.
    ASSERT_GE(result.pid, 0) << result.message;
    const fs::path expected_program =
        kind.outcome == Outcome::kDriveProgram ? doda / "doda6.exe" : bundled_folder / "doda6.exe";
    EXPECT_EQ(record_of(result.pid)["argv0"], expected_program.string());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileKindTest, ::testing::ValuesIn(kFileKindCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

}  // namespace
}  // namespace rivaroz::launch_test

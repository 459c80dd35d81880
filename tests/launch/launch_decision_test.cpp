// Where a start of a drive path leads, from what lies on the disk: the
// program at the drive path, a bundled copy, or a message that names the real
// reason. One table of arrangements and outcomes, whether the launch is made
// here, by another user, or by a copy of the launcher placed in a build or
// install tree.
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "launch_fixture.h"
#include "platform/launch.h"
#include "platform/posix/launch_posix.h"

namespace rivaroz::launch_test {
namespace {

using platform::kNormalFocus;
using platform::LaunchError;
using platform::posix::launch_program_with;
using platform::posix::LaunchSettings;

const fs::path kLauncherStandIn{RIVAROZ_LAUNCH_FROM_OWN_FOLDER_PATH};
constexpr uid_t kNobody = 65534;

// How the launch is made.
enum class By {
    kThisProcess,   // launch_program_with: the prefix, an empty PATH, root/bundled
    kOtherUser,     // the same from a child that has become nobody (root enters any folder)
    kLauncherCopy,  // the launcher copied to `launcher` (started through `through`) runs it
};

struct DecisionCase {
    const char* name;
    // Plants what the case needs below the test's root: drive_c is
    // prefix/drive_c, the bundled folder bundled/.
    std::vector<std::pair<const char*, void (*)(const fs::path&)>> arrange;
    // The program expected to start, below the root; or nullptr, and then
    // the reason the user is told.
    const char* started;
    const char* reason = "";
    std::string table_path = "c:\\doda\\doda6.exe";
    By by = By::kThisProcess;
    const char* launcher = nullptr;
    const char* through = nullptr;
};

void program(const fs::path& at)
{
    copy_file_to(kRecordStart, at, kExecutable);
}
void without_execute_bit(const fs::path& at)
{
    copy_file_to(kRecordStart, at, kReadWrite);
}
void folder(const fs::path& at)
{
    fs::create_directories(at);
}
void windows_program(const fs::path& at)
{
    write_file(at, std::string("MZ\x90\0\3\0\0\0", 8), kExecutable);
}
void garbage(const fs::path& at)
{
    write_file(at, "\x01\x02 no es un programa\n", kExecutable);
}
void script_without_interpreter(const fs::path& at)
{
    write_file(at, "#!/no/such/interpreter\n", kExecutable);
}
void fifo(const fs::path& at)
{
    fs::create_directories(at.parent_path());
    ASSERT_EQ(::mkfifo(at.c_str(), 0755), 0);
}
void plain_file(const fs::path& at)
{
    write_file(at, "text\n", kReadWrite);
}
// Links, relative to the link's folder or absolute below the root.
void link_to_missing(const fs::path& at)
{
    fs::create_directories(at.parent_path());
    fs::create_symlink("no_esta.exe", at);
}
void link_to_elsewhere_program(const fs::path& at)
{
    const fs::path target =
        at.parent_path().parent_path().parent_path().parent_path() / "elsewhere" / "real_program";
    program(target);
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
}
void link_to_vuelta(const fs::path& at)
{
    fs::create_directories(at.parent_path());
    fs::create_symlink("vuelta.exe", at);
}
void link_to_doda6(const fs::path& at)
{
    fs::create_symlink("doda6.exe", at);
}
void link_through_plain_file(const fs::path& at)
{
    const fs::path root = at.parent_path().parent_path().parent_path().parent_path();
    plain_file(root / "plain.txt");
    fs::create_directories(at.parent_path());
    fs::create_symlink(root / "plain.txt" / "doda6.exe", at);
}
void closed_folder(const fs::path& at)
{
    fs::permissions(at, fs::perms::none);
}

const std::string kLongPath = "c:\\doda\\" + std::string(300, 'd') + ".exe";

const DecisionCase kDecisionCases[] = {
    // The drive path first, a bundled copy when it leads to no file.
    {"DrivePathWins",
     {{"prefix/drive_c/doda/doda6.exe", program}, {"bundled/doda6.exe", program}},
     "prefix/drive_c/doda/doda6.exe"},
    {"MissingFileFallsBack",
     {{"prefix/drive_c/doda/otro.exe", program}, {"bundled/doda6.exe", program}},
     "bundled/doda6.exe"},
    {"MissingFolderFallsBack", {{"bundled/doda6.exe", program}}, "bundled/doda6.exe"},
    {"DanglingLinkFallsBack",
     {{"prefix/drive_c/doda/doda6.exe", link_to_missing}, {"bundled/doda6.exe", program}},
     "bundled/doda6.exe"},
    {"DanglingLinkInOtherCaseFallsBack",
     {{"prefix/drive_c/doda/DODA6.EXE", link_to_missing}, {"bundled/doda6.exe", program}},
     "bundled/doda6.exe"},
    {"LinkToAProgram",
     {{"prefix/drive_c/doda/doda6.exe", link_to_elsewhere_program}, {"bundled/doda6.exe", program}},
     "prefix/drive_c/doda/doda6.exe"},
    // Nothing to start: what is missing is named.
    {"NeitherFile", {{"prefix/drive_c/doda/otro.exe", program}}, nullptr, "el archivo no existe."},
    {"NeitherFolder", {}, nullptr, "la carpeta c:\\doda no existe."},
    {"MissingFile",
     {{"prefix/drive_c/doda/ok.exe", program}},
     nullptr,
     "el archivo no existe.",
     "c:\\doda\\nada.exe"},
    {"MissingFolder", {}, nullptr, "la carpeta c:\\nohay no existe.", "c:\\nohay\\ausente.exe"},
    {"MissingInnerFolder",
     {{"prefix/drive_c/doda/ok.exe", program}},
     nullptr,
     "la carpeta C:\\Doda\\sub no existe.",
     "C:\\Doda\\sub\\ausente.exe"},
    {"FileWhereAFolderShouldBe",
     {{"prefix/drive_c/doda/ok.exe", program}},
     nullptr,
     "la carpeta c:\\doda\\ok.exe no existe.",
     "c:\\doda\\ok.exe\\ausente.exe"},
    // Something is there but cannot start: reported for what it is, even
    // with a bundled copy at hand.
    {"Folder",
     {{"prefix/drive_c/doda/doda6.exe", folder}, {"bundled/doda6.exe", program}},
     nullptr,
     "es una carpeta, no un programa."},
    {"NotExecutable",
     {{"prefix/drive_c/doda/doda6.exe", without_execute_bit}, {"bundled/doda6.exe", program}},
     nullptr,
     "el archivo no es ejecutable."},
    {"Fifo",
     {{"prefix/drive_c/doda/doda6.exe", fifo}, {"bundled/doda6.exe", program}},
     nullptr,
     "el archivo no es ejecutable."},
    {"WindowsProgramWithoutWine",
     {{"prefix/drive_c/doda/doda6.exe", windows_program}},
     nullptr,
     "es un programa de Windows y no se encontró wine."},
    {"NotAProgram",
     {{"prefix/drive_c/doda/doda6.exe", garbage}},
     nullptr,
     "el archivo no es un programa que este sistema pueda ejecutar."},
    {"MissingInterpreter",
     {{"prefix/drive_c/doda/doda6.exe", script_without_interpreter}},
     nullptr,
     "falta el programa o algo que necesita para arrancar."},
    {"LinkLoop",
     {{"prefix/drive_c/doda/doda6.exe", link_to_vuelta},
      {"prefix/drive_c/doda/vuelta.exe", link_to_doda6},
      {"bundled/doda6.exe", program}},
     nullptr,
     "la ruta tiene demasiados enlaces simbólicos."},
    {"LinkThroughAFile",
     {{"prefix/drive_c/doda/doda6.exe", link_through_plain_file}, {"bundled/doda6.exe", program}},
     nullptr,
     "una parte de la ruta no es una carpeta."},
    {"NameTooLong",
     {{"prefix/drive_c/doda", folder}, {"bundled/doda6.exe", program}},
     nullptr,
     "la ruta es demasiado larga.",
     kLongPath},
    {"FolderThatMayNotBeEntered",
     {{"prefix/drive_c/doda/doda6.exe", program},
      {"bundled/doda6.exe", program},
      {"prefix/drive_c/doda", closed_folder}},
     nullptr,
     "no hay permiso para entrar en una carpeta de la ruta.",
     "c:\\doda\\doda6.exe",
     By::kOtherUser},
    // The launcher finds its bundled programs from where it lies.
    {"BuildTree",
     {{"build/bin/doda6.exe", program}},
     "build/bin/doda6.exe",
     "",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "build/bin/rivaroz"},
    {"Installed",
     {{"usr/libexec/rivaroz/doda6.exe", program}},
     "usr/libexec/rivaroz/doda6.exe",
     "",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "usr/bin/rivaroz"},
    {"BesideTheLauncherComesFirst",
     {{"usr/bin/doda6.exe", program}, {"usr/libexec/rivaroz/doda6.exe", program}},
     "usr/bin/doda6.exe",
     "",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "usr/bin/rivaroz"},
    {"InstalledButDrivePathWins",
     {{"usr/libexec/rivaroz/doda6.exe", program}, {"prefix/drive_c/doda/doda6.exe", program}},
     "prefix/drive_c/doda/doda6.exe",
     "",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "usr/bin/rivaroz"},
    {"StartedThroughALink",
     {{"opt/rivaroz/libexec/rivaroz/doda6.exe", program}},
     "opt/rivaroz/libexec/rivaroz/doda6.exe",
     "",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "opt/rivaroz/bin/rivaroz",
     "home/.local/bin/rivaroz"},
    {"NotBesideTheLink",
     {{"home/.local/libexec/rivaroz/doda6.exe", program}},
     nullptr,
     "la carpeta c:\\doda no existe.",
     "c:\\doda\\doda6.exe",
     By::kLauncherCopy,
     "opt/rivaroz/bin/rivaroz",
     "home/.local/bin/rivaroz"},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DecisionCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

// What one launch gives: the started pid, or what the user is told.
struct LaunchResult {
    pid_t pid = -1;
    std::string message;
};

LaunchResult launch(const std::string& table_path, const LaunchSettings& settings)
{
    try {
        return {static_cast<pid_t>(launch_program_with(table_path, kNormalFocus, settings)), {}};
    } catch (const LaunchError& error) {
        return {-1, error.what()};
    }
}

// "started <pid>" or the message, as the launcher stand-in prints it.
LaunchResult from_line(const std::string& line)
{
    if (line.starts_with("started ")) return {static_cast<pid_t>(std::stol(line.substr(8))), {}};
    return {-1, line};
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
        if (::setgid(uid) == 0 && ::setuid(uid) == 0) {
            const LaunchResult result = launch(table_path, settings);
            text = result.pid >= 0 ? "started " + std::to_string(result.pid) : result.message;
        }
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return from_line(text);
}

// Runs `launcher` with `argument` and gives back the one line it prints.
LaunchResult run_launcher(const fs::path& launcher, const std::string& argument)
{
    std::string command = "'";
    command.append(launcher.string()).append("' '").append(argument).append("'");
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        ADD_FAILURE() << "could not run " << command;
        return {};
    }
    std::array<char, 512> line{};
    const bool got_line = std::fgets(line.data(), static_cast<int>(line.size()), output) != nullptr;
    ::pclose(output);
    std::string text = got_line ? line.data() : "";
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return from_line(text);
}

class LaunchDecisionTest : public LaunchFixture,
                           public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(LaunchDecisionTest, StartsWhatTheDiskLeadsToOrNamesTheReason)
{
    const DecisionCase& decision = GetParam();
    fs::create_directories(root_ / "bundled");
    // Wine is nowhere on this PATH; the native programs here do not need it.
    fs::create_directories(root_ / "empty");
    environment_.set("PATH", (root_ / "empty").string());
    for (const auto& [where, plant] : decision.arrange) plant(root_ / where);
    const LaunchSettings settings{prefix_, (root_ / "empty").string(), {root_ / "bundled"}};

    LaunchResult result;
    switch (decision.by) {
    case By::kThisProcess: result = launch(decision.table_path, settings); break;
    case By::kOtherUser:
        if (::geteuid() == 0) {
            fs::permissions(root_, kExecutable);  // the other user must reach drive_c
            result = launch_as(kNobody, decision.table_path, settings);
        } else {
            result = launch(decision.table_path, settings);
        }
        break;
    case By::kLauncherCopy: {
        // A copy, not a link: the launcher must find the tree it was copied into.
        copy_file_to(kLauncherStandIn, root_ / decision.launcher, kExecutable);
        fs::path started_as = root_ / decision.launcher;
        if (decision.through != nullptr) {
            started_as = root_ / decision.through;
            fs::create_directories(started_as.parent_path());
            fs::create_symlink(root_ / decision.launcher, started_as);
        }
        environment_.set("PATH", "/usr/bin:/bin");  // for popen's shell
        result = run_launcher(started_as, decision.table_path);
        break;
    }
    }
    std::error_code no_folder;
    fs::permissions(drive_c_ / "doda", fs::perms::owner_all, fs::perm_options::add, no_folder);

    if (decision.started == nullptr) {
        EXPECT_EQ(result.message,
                  "No se pudo iniciar " + decision.table_path + ": " + decision.reason);
        // The launcher goes on: the next start works.
        plant_stub("doda/otra_vez.exe");
        const LaunchResult again = launch("c:\\doda\\otra_vez.exe", settings);
        ASSERT_GE(again.pid, 0) << again.message;
        EXPECT_EQ(record_of(again.pid).pid(), again.pid);
        return;
    }
    ASSERT_GE(result.pid, 0) << result.message;
    EXPECT_EQ(record_of(result.pid)["argv0"], (root_ / decision.started).string());
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchDecisionTest, ::testing::ValuesIn(kDecisionCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

}  // namespace
}  // namespace rivaroz::launch_test

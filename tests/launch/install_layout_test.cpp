#include <stdio.h>

#include <array>

#include "launch_fixture.h"

namespace rivaroz::launch_test {
namespace {

const fs::path kLauncherStandIn{RIVAROZ_LAUNCH_FROM_OWN_FOLDER_PATH};

struct LayoutCase {
    const char* name;
    const char* launcher;               // where the launcher is copied, below the test folder
    const char* started_through;        // a link to it that is started instead, or nullptr
    std::vector<const char*> programs;  // doda6.exe copies, below the test folder
    const char* started;                // the copy expected to start, or nullptr
    const char* message = "";           // otherwise what the user is told
};

const LayoutCase kLayoutCases[] = {
    {"BuildTree", "build/bin/rivaroz", nullptr, {"build/bin/doda6.exe"}, "build/bin/doda6.exe"},
    {"Installed",
     "usr/bin/rivaroz",
     nullptr,
     {"usr/libexec/rivaroz/doda6.exe"},
     "usr/libexec/rivaroz/doda6.exe"},
    {"BesideTheLauncherComesFirst",
     "usr/bin/rivaroz",
     nullptr,
     {"usr/bin/doda6.exe", "usr/libexec/rivaroz/doda6.exe"},
     "usr/bin/doda6.exe"},
    {"DrivePathWins",
     "usr/bin/rivaroz",
     nullptr,
     {"usr/libexec/rivaroz/doda6.exe", "prefix/drive_c/doda/doda6.exe"},
     "prefix/drive_c/doda/doda6.exe"},
    {"StartedThroughALink",
     "opt/rivaroz/bin/rivaroz",
     "home/.local/bin/rivaroz",
     {"opt/rivaroz/libexec/rivaroz/doda6.exe"},
     "opt/rivaroz/libexec/rivaroz/doda6.exe"},
    {"NotBesideTheLink",
     "opt/rivaroz/bin/rivaroz",
     "home/.local/bin/rivaroz",
     {"home/.local/libexec/rivaroz/doda6.exe"},
     nullptr,
     "No se pudo iniciar c:\\doda\\doda6.exe: la carpeta c:\\doda no existe."},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LayoutCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

// Runs `launcher` with `argument` and gives back the one line it prints.
std::string run_and_read_line(const fs::path& launcher, const std::string& argument)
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
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

class InstallLayoutTest : public LaunchFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(InstallLayoutTest, LauncherFindsItsProgramsFromItsOwnLocation)
{
    const LayoutCase& layout = GetParam();
    // A copy, not a link: the launcher must find the tree it was copied into.
    copy_file_to(kLauncherStandIn, root_ / layout.launcher, kExecutable);
    fs::path started_as = root_ / layout.launcher;
    if (layout.started_through != nullptr) {
        started_as = root_ / layout.started_through;
        fs::create_directories(started_as.parent_path());
        fs::create_symlink(root_ / layout.launcher, started_as);
    }
    for (const char* program : layout.programs) {
        copy_file_to(kRecordStart, root_ / program, kExecutable);
    }

    const std::string line = run_and_read_line(started_as, "c:\\doda\\doda6.exe");

    if (layout.started == nullptr) {
        EXPECT_EQ(line, layout.message);
        return;
    }
    ASSERT_TRUE(line.starts_with("started ")) << line;
    const auto pid = static_cast<pid_t>(std::stol(line.substr(8)));
    EXPECT_EQ(record_of(pid)["argv0"], (root_ / layout.started).string());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

}  // namespace
}  // namespace rivaroz::launch_test

/*
 * Starts programs through launch_program from the test process and checks, through the record each
 * stub copy writes, what the started program received. The checks cover the resolved path as argv0
 * with no arguments, only descriptors 0 to 2, empty signal masks, its own session, and a fresh
 * DESKTOP_STARTUP_ID only with kNormalFocus. They also cover wine from PATH as argv0 for Windows
 * programs and the HOME/.wine fallback prefix. Other tests check that the call returns while the
 * program runs, that the program outlives its launcher, and that 50 launches leave no zombie
 * children.
 */
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <set>

#include "launch_fixture.h"
#include "platform/launch.h"

namespace rivaroz::launch_test {
namespace {

using platform::kNormalFocus;
using platform::launch_program;

pid_t as_pid(double task_id)
{
    // The tests rely on the returned task id being the pid, and check it against the record's pid
    // field.
    return static_cast<pid_t>(task_id);
}

using LaunchProgramTest = LaunchFixture;

TEST_F(LaunchProgramTest, StartsTheProgramFoundIgnoringCaseWithNoArguments)
{
    // Mixed case on disk against a lowercase table path; argv0 must be the planted path with its
    // real case.
    const fs::path planted = plant_stub("DODA/Doda6.EXE");

    const double task_id = launch_program("c:\\doda\\doda6.exe", kNormalFocus);

    const StubRecord record = record_of(as_pid(task_id));
    EXPECT_EQ(record.pid(), as_pid(task_id));
    EXPECT_EQ(record["argc"], "1");
    EXPECT_EQ(record["argv0"], planted.string());
}

TEST_F(LaunchProgramTest, ProgramGetsItsOwnSessionAndNothingElseOfTheLaunchers)
{
    plant_stub("doda/doda6.exe");
    // What a careless launcher would hand on: descriptors that are not
    // close-on-exec, its standard input, a blocked and an ignored signal.
    int spare_pipe[2];
    ASSERT_EQ(::pipe(spare_pipe), 0);
    const int spare_file = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(spare_file, 0);
    // Descriptor 200 lies well above 0 to 2 and is not close-on-exec, so only explicit closing
    // keeps it out of the program.
    const int high_descriptor = ::dup2(spare_file, 200);
    ASSERT_EQ(high_descriptor, 200);
    const int saved_stdin = ::dup(STDIN_FILENO);
    ASSERT_GE(saved_stdin, 0);
    // The launcher's stdin becomes a pipe, yet the program must still receive /dev/null.
    ASSERT_EQ(::dup2(spare_pipe[0], STDIN_FILENO), STDIN_FILENO);
    sigset_t blocked;
    sigset_t saved_mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &saved_mask);
    // An ignored disposition survives exec, so the program would inherit it unless the launcher
    // resets it.
    const auto saved_usr2 = std::signal(SIGUSR2, SIG_IGN);

    const pid_t pid = as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus));

    // The launcher's state is restored straight after the launch, before any ASSERT can return
    // early and leak it into later tests.
    std::signal(SIGUSR2, saved_usr2);
    ::pthread_sigmask(SIG_SETMASK, &saved_mask, nullptr);
    ::dup2(saved_stdin, STDIN_FILENO);
    for (const int fd : {saved_stdin, spare_pipe[0], spare_pipe[1], spare_file, high_descriptor}) {
        ::close(fd);
    }
    const StubRecord record = record_of(pid);
    const std::vector<int> descriptors = record.descriptors();
    ASSERT_FALSE(descriptors.empty());
    EXPECT_TRUE(std::all_of(descriptors.begin(), descriptors.end(), [](int fd) { return fd <= 2; }))
        << "open in the program: " << record["fds"];
    EXPECT_EQ(record["stdin"], "/dev/null");
    EXPECT_EQ(record["signals_blocked"], "0000000000000000");
    EXPECT_EQ(record["signals_ignored"], "0000000000000000");
    EXPECT_EQ(record["session_leader"], "1");
    // The test process is the parent, so the launcher itself must reap the program.
    EXPECT_EQ(record["ppid"], std::to_string(::getpid())) << "the launcher itself reaps it";
}

// The started program belongs to no one: a launcher that exits leaves it running.
TEST_F(LaunchProgramTest, ProgramOutlivesTheLauncher)
{
    plant_stub("doda/doda_slow.exe");
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // The forked child acts as a launcher that exits right after starting the slow stub.
    const pid_t launcher = ::fork();
    ASSERT_GE(launcher, 0);
    if (launcher == 0) {
        ::close(channel[0]);
        const pid_t started = as_pid(launch_program("c:\\doda\\doda_slow.exe", kNormalFocus));
        const bool written = ::write(channel[1], &started, sizeof started) == sizeof started;
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    pid_t started = -1;
    // read returns once the child writes, or with a short count if the child exits first.
    const bool read_whole_pid = ::read(channel[0], &started, sizeof started) == sizeof started;
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
    ASSERT_TRUE(read_whole_pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const StubRecord record = record_of(started);
    // Checked after the launcher has exited and been reaped; the program must still exist and not
    // be a zombie.
    const auto state = process_state(started);
    ASSERT_TRUE(state.has_value()) << "the program ended with its launcher";
    EXPECT_NE(*state, 'Z');
    EXPECT_EQ(record["session_leader"], "1");
    // Without the release file the slow stub keeps running until the wait times out.
    release_slow_stubs();
    wait_until_ended(started);
}

TEST_F(LaunchProgramTest, EachLaunchStartsAnotherCopyWithItsOwnStartupId)
{
    plant_stub("doda/doda6.exe");
    // The launcher's own id must not pass through to the program.
    environment_.set("DESKTOP_STARTUP_ID", "the-launchers-own-id");

    const pid_t first = as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus));
    const pid_t second = as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus));

    ASSERT_NE(first, second);
    const std::string first_id = record_of(first)["desktop_startup_id"];
    const std::string second_id = record_of(second)["desktop_startup_id"];
    // With test pid 4242 both ids start "RIVAROZ-4242-" and end with the program's file name; the
    // part between must differ.
    const std::string expected_start = "RIVAROZ-" + std::to_string(::getpid()) + "-";
    EXPECT_TRUE(first_id.starts_with(expected_start)) << first_id;
    EXPECT_TRUE(first_id.ends_with("-doda6.exe")) << first_id;
    EXPECT_TRUE(second_id.starts_with(expected_start)) << second_id;
    EXPECT_NE(first_id, second_id);
}

TEST_F(LaunchProgramTest, OnlyTheFocusStyleAnnouncesAStartup)
{
    plant_stub("doda/doda6.exe");
    environment_.set("DESKTOP_STARTUP_ID", "the-launchers-own-id");

    // Focus style 0 instead of kNormalFocus: no startup id at all may reach the program, not even
    // the launcher's own.
    const StubRecord record = record_of(as_pid(launch_program("c:\\doda\\doda6.exe", 0)));

    EXPECT_EQ(record["argc"], "1");
    EXPECT_FALSE(record.has("desktop_startup_id")) << record["desktop_startup_id"];
}

TEST_F(LaunchProgramTest, ReturnsWhileTheProgramIsStillRunning)
{
    // This stub keeps running until the fixture writes "release".
    plant_stub("doda/doda_slow.exe");

    const pid_t pid = as_pid(launch_program("c:\\doda\\doda_slow.exe", kNormalFocus));

    // Read immediately after return; the slow stub waits for release, so it must still be running.
    const auto state = process_state(pid);
    ASSERT_TRUE(state.has_value()) << "the program is gone already";
    EXPECT_NE(*state, 'Z');
    EXPECT_EQ(record_of(pid).pid(), pid);
    release_slow_stubs();
    wait_until_ended(pid);
}

TEST_F(LaunchProgramTest, LeavesNoZombiesBehind)
{
    plant_stub("doda/doda6.exe");
    std::vector<pid_t> started;
    for (int i = 0; i < 50; ++i) {
        started.push_back(as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus)));
    }

    // All 50 pids are distinct.
    EXPECT_EQ(std::set<pid_t>(started.begin(), started.end()).size(), started.size());
    for (const pid_t pid : started) {
        EXPECT_EQ(record_of(pid).pid(), pid);
        wait_until_reaped(pid);
    }
    // Any remaining child of this process in state Z fails the test.
    for (const auto& [pid, state] : children_of(::getpid())) {
        EXPECT_NE(state, 'Z') << "zombie child " << pid;
    }
}

TEST_F(LaunchProgramTest, WindowsProgramRunsThroughWineFromThePath)
{
    // The stub stands in for wine and writes down what it was given.
    const fs::path wine = root_ / "bin" / "wine";
    copy_file_to(kRecordStart, wine, kExecutable);
    // The first PATH entry is a folder never created here, so lookup has to go on to the next
    // entry.
    environment_.set("PATH", (root_ / "empty").string() + ":" + wine.parent_path().string());
    const fs::path windows_program = drive_c_ / "Doda" / "Doda6.exe";
    // kReadWrite: the Windows program itself is not executable, yet it runs through wine.
    write_file(windows_program, std::string("MZ\x90\0\3\0\0\0", 8), kReadWrite);

    const pid_t pid = as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus));

    const StubRecord record = record_of(pid);
    // Two arguments: wine's own path, then the program's real path on disk.
    EXPECT_EQ(record["argc"], "2");
    EXPECT_EQ(record["argv0"], wine.string());
    EXPECT_EQ(record["argv1"], windows_program.string());
    EXPECT_TRUE(record["desktop_startup_id"].starts_with("RIVAROZ-"));
}

TEST_F(LaunchProgramTest, WithoutWineprefixTheHomeWinePrefixServes)
{
    // environment_ restores WINEPREFIX at the end of the test.
    environment_.unset("WINEPREFIX");
    environment_.set("HOME", (root_ / "home").string());
    const fs::path planted = root_ / "home" / ".wine" / "drive_c" / "doda" / "doda6.exe";
    copy_file_to(kRecordStart, planted, kExecutable);

    const StubRecord record =
        record_of(as_pid(launch_program("c:\\doda\\doda6.exe", kNormalFocus)));

    EXPECT_EQ(record["argv0"], planted.string());
}

}  // namespace
}  // namespace rivaroz::launch_test

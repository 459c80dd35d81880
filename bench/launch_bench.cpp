// Times launch_program over 200 starts of a stub that keeps running until it
// is released, so a launch that waited for its program would show at once.
// Each launch is paired with a plain posix_spawn of the same stub (which also
// returns only once the program is running), and with one that also gives it
// its own session as the launcher does, so that the figures can be read as
// ratios on a busy machine. Like a user's clicks, each start is timed only
// once the previous program has finished starting up. A second round repeats
// this with the launcher's memory grown to the Qt launcher's size, since the
// cost of creating processes may grow with it.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/launch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLaunches = 200;
constexpr int kWarmUp = 5;

using Clock = std::chrono::steady_clock;

bool is_running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto after_name = text.rfind(')');
    return after_name != std::string::npos && after_name + 2 < text.size() &&
           text[after_name + 2] != 'Z';
}

// The stub writes its record once it has started up.
void wait_for_record(const fs::path& records, pid_t pid)
{
    const fs::path record = records / std::to_string(pid);
    const timespec pause{0, 500'000};
    for (int tick = 0; tick < 20'000 && !fs::exists(record); ++tick) {
        ::nanosleep(&pause, nullptr);
    }
}

void wait_until_gone(const std::vector<pid_t>& pids)
{
    const timespec pause{0, 20'000'000};
    for (int tick = 0; tick < 500; ++tick) {
        if (std::none_of(pids.begin(), pids.end(), is_running)) {
            return;
        }
        ::nanosleep(&pause, nullptr);
    }
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

double microseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

pid_t spawn_plainly(const fs::path& program, const posix_spawnattr_t* attributes = nullptr)
{
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, path.c_str(), nullptr, attributes, argv, environ) == 0 ? pid : -1;
}

// A session of its own costs the kernel a scheduling group of its own (with
// autogroup on), which on a loaded machine can cost more than the rest of the
// start; this shows that share apart.
pid_t spawn_in_own_session(const fs::path& program)
{
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const pid_t pid = spawn_plainly(program, &attributes);
    ::posix_spawnattr_destroy(&attributes);
    return pid;
}

void print_figures(const char* what, const std::vector<double>& microseconds)
{
    std::printf("  %-18s median %6.0f us   p90 %6.0f us   min %6.0f us   max %6.0f us\n", what,
                percentile(microseconds, 0.5), percentile(microseconds, 0.9),
                percentile(microseconds, 0.0), percentile(microseconds, 1.0));
}

void run_round(const char* title, const fs::path& program, const fs::path& records,
               const fs::path& gate)
{
    const std::string table_path = "c:\\doda\\doda_slow.exe";
    std::vector<pid_t> launched;
    std::vector<pid_t> spawned;
    for (int i = 0; i < kWarmUp; ++i) {
        launched.push_back(static_cast<pid_t>(
            rivaroz::platform::launch_program(table_path, rivaroz::platform::kNormalFocus)));
    }

    std::vector<double> launch_times;
    std::vector<double> spawn_times;
    std::vector<double> session_spawn_times;
    int running_at_return = 0;
    for (int i = 0; i < kLaunches; ++i) {
        auto start = Clock::now();
        const double task_id =
            rivaroz::platform::launch_program(table_path, rivaroz::platform::kNormalFocus);
        launch_times.push_back(microseconds_since(start));
        const auto pid = static_cast<pid_t>(task_id);
        launched.push_back(pid);
        running_at_return += is_running(pid) ? 1 : 0;
        wait_for_record(records, pid);

        start = Clock::now();
        spawned.push_back(spawn_plainly(program));
        spawn_times.push_back(microseconds_since(start));
        wait_for_record(records, spawned.back());

        start = Clock::now();
        spawned.push_back(spawn_in_own_session(program));
        session_spawn_times.push_back(microseconds_since(start));
        wait_for_record(records, spawned.back());
    }

    std::ofstream(gate / "release").put('\n');
    for (const pid_t pid : spawned) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    wait_until_gone(launched);
    fs::remove(gate / "release");

    std::printf("%s (%d launches each)\n", title, kLaunches);
    print_figures("launch_program", launch_times);
    print_figures("posix_spawn", spawn_times);
    print_figures("  + SETSID", session_spawn_times);
    std::printf("  median ratio launch_program / posix_spawn: %.2f (goal <= 1.2)\n",
                percentile(launch_times, 0.5) / percentile(spawn_times, 0.5));
    std::printf("  median ratio launch_program / posix_spawn with SETSID: %.2f\n",
                percentile(launch_times, 0.5) / percentile(session_spawn_times, 0.5));
    std::printf(
        "  programs still running when launch_program returned: %d of %d (%s)\n", running_at_return,
        kLaunches,
        running_at_return == kLaunches ? "it did not wait for them" : "SOME HAD ENDED: it waited");
}

}  // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "rivaroz-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root{pattern};
    const fs::path records = root / "records";
    const fs::path gate = root / "gate";
    const fs::path program = root / "prefix" / "drive_c" / "doda" / "doda_slow.exe";
    fs::create_directories(records);
    fs::create_directories(gate);
    fs::create_directories(program.parent_path());
    fs::copy_file(RIVAROZ_RECORD_START_PATH, program);
    ::setenv("WINEPREFIX", (root / "prefix").c_str(), 1);
    ::setenv("RIVAROZ_STUB_RECORDS", records.c_str(), 1);
    ::setenv("RIVAROZ_STUB_GATE", gate.c_str(), 1);

    run_round("Small launcher", program, records, gate);

    // Touched, so that the pages are really mapped when fork copies the tables.
    std::vector<char> ballast(32u << 20);
    for (std::size_t i = 0; i < ballast.size(); i += 4096) {
        ballast[i] = static_cast<char>(i);
    }
    run_round("Launcher with 32 MB more resident memory, about the Qt launcher's", program, records,
              gate);
    std::printf("(ballast byte %d)\n", static_cast<int>(ballast[4096]));

    fs::remove_all(root);
    return 0;
}

// Starts two programs alternately, many times, and prints for each the median
// time from exec until both its windows were painted, and its peak memory.
// Usage: bench_startup <runs> <launcher> <minimal program>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// One run's result: milliseconds from the runner's clock reading to the child's report, and the
// child's peak resident memory in MiB.
struct Sample {
    double painted_ms = 0;
    double peak_mib = 0;
};

// Runs a program once with its stdout on a pipe and RIVAROZ_BENCH_T0 set to the monotonic
// nanoseconds read just before fork. It returns false if the pipe fails, the child exits non-zero,
// or the child never prints painted_ns=.
bool run_once(const char* program, Sample& sample)
{
    int out[2];
    if (pipe(out) != 0) return false;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string t0 = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("RIVAROZ_BENCH_T0", t0.c_str(), 1);
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only when execl fails; the status 127 is non-zero, so the parent's run_once
        // returns false.
        _exit(127);
    }
    // The parent closes its write end so that read sees end of file once the child's copy closes;
    // otherwise the loop would never end.
    close(out[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 also fills rusage, whose ru_maxrss is the peak resident set in kilobytes on Linux,
    // hence the division by 1024 below.
    wait4(child, &status, 0, &usage);
    const auto at = output.find("painted_ns=");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return false;
    // 11 is the length of painted_ns=, so atof reads the digits after it; painted_ns=1500000 gives
    // 1.5 ms.
    sample.painted_ms = std::atof(output.c_str() + at + 11) / 1e6;
    sample.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper of the two middle values, such as index 2 of 4.
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> <launcher> <minimal program>\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> painted[2], peak[2];
    for (int run = 0; run < runs; ++run) {
        // The two programs alternate within each run, so drift in machine load falls on both
        // alike.
        for (int which = 0; which < 2; ++which) {
            Sample sample;
            if (!run_once(argv[2 + which], sample)) {
                std::fprintf(stderr, "%s did not report its painted windows\n", argv[2 + which]);
                return 1;
            }
            painted[which].push_back(sample.painted_ms);
            peak[which].push_back(sample.peak_mib);
        }
    }
    // Index 0 is the launcher and index 1 the minimal program, so a ratio above 1 means the
    // launcher is slower or larger.
    const double painted_ratio = median(painted[0]) / median(painted[1]);
    const double peak_ratio = median(peak[0]) / median(peak[1]);
    std::printf(
        "start-up, %d interleaved runs each   exec to both painted (median)   peak memory "
        "(median)\n",
        runs);
    std::printf("  launcher                           %8.1f ms                    %6.1f MiB\n",
                median(painted[0]), median(peak[0]));
    std::printf("  minimal Qt 6 program               %8.1f ms                    %6.1f MiB\n",
                median(painted[1]), median(peak[1]));
    std::printf("  ratio (goal: at most 1.15)         %8.2f                       %6.2f\n",
                painted_ratio, peak_ratio);
    return 0;
}

#include "platform/posix/detached_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define RIVAROZ_HAVE_GLIBC_2_34 1
#endif

namespace rivaroz::platform::posix {

SpawnError::SpawnError(Step step, int error_number)
    : std::system_error(error_number, std::generic_category()), step_(step)
{
}

namespace {

// What the two child processes tell the caller through the report pipe. Each
// report is one write far below PIPE_BUF, so reports never interleave.
enum class ReportKind : std::int32_t { kStarted = 1, kForkFailed, kSetupFailed, kExecFailed };

struct Report {
    ReportKind kind;
    std::int32_t value;  // a pid for kStarted, otherwise an errno value
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const noexcept { return fd_; }
    void reset(int fd = -1) noexcept
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

// Everything the children need, prepared before forking: after fork only
// async-signal-safe calls may run, since the caller may have other threads.
struct ChildSetup {
    const char* program;
    char* const* argv;
    char* const* envp;
    int report_fd;
    int stdin_fd;  // -1: leave standard input as it is
    int descriptor_limit;
};

void send_report(int fd, ReportKind kind, int value) noexcept
{
    const Report report{kind, static_cast<std::int32_t>(value)};
    while (::write(fd, &report, sizeof report) < 0 && errno == EINTR) {
    }
}

pid_t fork_from_child() noexcept
{
#ifdef RIVAROZ_HAVE_GLIBC_2_34
    return ::_Fork();  // skips the atfork handlers, which are not async-signal-safe
#else
    return ::fork();
#endif
}

void close_descriptors(unsigned first, unsigned last, int limit) noexcept
{
    if (first > last) {
        return;
    }
#ifdef RIVAROZ_HAVE_GLIBC_2_34
    if (::close_range(first, last, 0) == 0) {
        return;
    }
#endif
    for (unsigned fd = first; fd <= last && fd < static_cast<unsigned>(limit); ++fd) {
        ::close(static_cast<int>(fd));
    }
}

void restore_default_signals() noexcept
{
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number != SIGKILL && signal_number != SIGSTOP) {
            ::sigaction(signal_number, &defaults, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void become_program(const ChildSetup& setup) noexcept
{
    if (::setsid() < 0) {
        send_report(setup.report_fd, ReportKind::kSetupFailed, errno);
        ::_exit(127);
    }
    if (setup.stdin_fd >= 0 && ::dup2(setup.stdin_fd, STDIN_FILENO) < 0) {
        send_report(setup.report_fd, ReportKind::kSetupFailed, errno);
        ::_exit(127);
    }
    // The report pipe stays open (close-on-exec) so that a failed execve can
    // still be reported; a successful one closes it, which the caller sees.
    const auto report_fd = static_cast<unsigned>(setup.report_fd);
    close_descriptors(3, report_fd - 1, setup.descriptor_limit);
    close_descriptors(report_fd + 1, ~0U, setup.descriptor_limit);
    restore_default_signals();
    ::execve(setup.program, setup.argv, setup.envp);
    send_report(setup.report_fd, ReportKind::kExecFailed, errno);
    ::_exit(127);
}

[[noreturn]] void run_intermediate(const ChildSetup& setup) noexcept
{
    const pid_t grandchild = fork_from_child();
    if (grandchild == 0) {
        become_program(setup);
    }
    if (grandchild < 0) {
        send_report(setup.report_fd, ReportKind::kForkFailed, errno);
        ::_exit(1);
    }
    send_report(setup.report_fd, ReportKind::kStarted, grandchild);
    ::_exit(0);
}

std::vector<char*> null_terminated(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The grandchild turns descriptor 0 into standard input, so nothing it must
// keep may sit there when the caller runs with standard descriptors closed.
FileDescriptor above_standard_descriptors(FileDescriptor fd)
{
    if (fd.get() < 0 || fd.get() > STDERR_FILENO) {
        return fd;
    }
    const int moved = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0) {
        throw SpawnError(SpawnError::Step::kCreateProcess, errno);
    }
    return FileDescriptor{moved};
}

struct ReportPipe {
    FileDescriptor read_end;
    FileDescriptor write_end;
};

ReportPipe make_report_pipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw SpawnError(SpawnError::Step::kCreateProcess, errno);
    }
    FileDescriptor read_end{ends[0]};
    FileDescriptor write_end{ends[1]};
    return {above_standard_descriptors(std::move(read_end)),
            above_standard_descriptors(std::move(write_end))};
}

int descriptor_limit()
{
    constexpr rlim_t kFallbackCeiling = 1 << 20;
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return static_cast<int>(kFallbackCeiling);
    }
    return static_cast<int>(std::min(limit.rlim_cur, kFallbackCeiling));
}

void reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reads until both children have closed the pipe: the intermediate by exiting,
// the grandchild by a successful execve or by exiting after a failed one.
pid_t collect_reports(int read_fd)
{
    std::optional<pid_t> started;
    std::optional<SpawnError> failure;
    Report report {};
    std::size_t filled = 0;
    for (;;) {
        const ssize_t got = ::read(read_fd, reinterpret_cast<char*>(&report) + filled,
                                   sizeof report - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (filled < sizeof report) {
            continue;
        }
        filled = 0;
        switch (report.kind) {
        case ReportKind::kStarted:
            started = static_cast<pid_t>(report.value);
            break;
        case ReportKind::kForkFailed:
            failure.emplace(SpawnError::Step::kCreateProcess, report.value);
            break;
        case ReportKind::kSetupFailed:
        case ReportKind::kExecFailed:
            failure.emplace(SpawnError::Step::kStartProgram, report.value);
            break;
        }
    }
    if (failure) {
        throw *failure;
    }
    if (!started) {
        // The intermediate child died before it could say anything.
        throw SpawnError(SpawnError::Step::kCreateProcess, ECHILD);
    }
    return *started;
}

}  // namespace

pid_t start_detached(ExecPlan plan)
{
    const std::vector<char*> argv = null_terminated(plan.arguments);
    const std::vector<char*> envp = null_terminated(plan.environment);
    const FileDescriptor null_input =
        above_standard_descriptors(FileDescriptor{::open("/dev/null", O_RDONLY | O_CLOEXEC)});
    ReportPipe pipe = make_report_pipe();
    const ChildSetup setup{plan.program.c_str(), argv.data(), envp.data(), pipe.write_end.get(),
                           null_input.get(), descriptor_limit()};

    // Signals stay blocked across fork so that none of the caller's handlers
    // can run in a child before the grandchild resets them.
    sigset_t all_signals;
    sigset_t previous_mask;
    sigfillset(&all_signals);
    ::pthread_sigmask(SIG_SETMASK, &all_signals, &previous_mask);
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        run_intermediate(setup);
    }
    const int fork_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);

    pipe.write_end.reset();
    if (intermediate < 0) {
        throw SpawnError(SpawnError::Step::kCreateProcess, fork_error);
    }
    reap(intermediate);
    return collect_reports(pipe.read_end.get());
}

}  // namespace rivaroz::platform::posix

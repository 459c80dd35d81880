#include "platform/posix/detached_spawn.h"

#ifndef __linux__
#error "The launcher's process start uses Linux clone()."
#endif

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace rivaroz::platform::posix {

SpawnError::SpawnError(Step step, int error_number)
    : std::system_error(error_number, std::generic_category()), step_(step)
{
}

namespace {

// Both children are created with CLONE_VM | CLONE_VFORK, as posix_spawn does:
// no copy of the launcher's page tables (fork costs milliseconds for a Qt
// process), and the creator sleeps until its child has exited or replaced
// itself through execve. So when clone returns to the caller the intermediate
// child is gone and the grandchild runs its program or has failed, and both
// have written how it went into the caller's memory. The children share all
// memory with the caller's other threads: they only read what was prepared
// before, write only SpawnContext's outcome fields, and call only
// async-signal-safe functions.
constexpr std::size_t kChildStackSize = 64 * 1024;

struct SpawnContext {
    const char* program;
    char* const* argv;
    char* const* envp;
    int stdin_fd;  // -1: leave standard input as it is
    int descriptor_limit;
    char* grandchild_stack_top;

    // Written by the children.
    pid_t started = -1;
    int error_number = 0;
    SpawnError::Step failed_step = SpawnError::Step::kCreateProcess;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int get() const noexcept { return fd_; }

private:
    int fd_;
};

class ChildStacks {
public:
    ChildStacks()
        : base_(::mmap(nullptr, 2 * kChildStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0))
    {
        if (base_ == MAP_FAILED) {
            throw SpawnError(SpawnError::Step::kCreateProcess, errno);
        }
    }
    ChildStacks(const ChildStacks&) = delete;
    ChildStacks& operator=(const ChildStacks&) = delete;
    ~ChildStacks() { ::munmap(base_, 2 * kChildStackSize); }

    // Stacks grow downwards on every platform this builds for.
    char* first_top() const { return static_cast<char*>(base_) + kChildStackSize; }
    char* second_top() const { return static_cast<char*>(base_) + 2 * kChildStackSize; }

private:
    void* base_;
};

void close_descriptors_from(unsigned first, int limit) noexcept
{
    if (::close_range(first, ~0U, 0) == 0) {
        return;
    }
    for (unsigned fd = first; fd < static_cast<unsigned>(limit); ++fd) {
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

[[noreturn]] void fail_in_child(SpawnContext& context, SpawnError::Step step) noexcept
{
    context.error_number = errno;
    context.failed_step = step;
    ::_exit(127);
}

int run_program(void* raw_context) noexcept
{
    auto& context = *static_cast<SpawnContext*>(raw_context);
    if (::setsid() < 0) {
        fail_in_child(context, SpawnError::Step::kStartProgram);
    }
    if (context.stdin_fd >= 0 && ::dup2(context.stdin_fd, STDIN_FILENO) < 0) {
        fail_in_child(context, SpawnError::Step::kStartProgram);
    }
    close_descriptors_from(STDERR_FILENO + 1, context.descriptor_limit);
    // Signals were blocked by the caller so that none of its handlers could
    // run here on shared memory; defaults first, then unblock.
    restore_default_signals();
    ::execve(context.program, context.argv, context.envp);
    fail_in_child(context, SpawnError::Step::kStartProgram);
}

int run_intermediate(void* raw_context) noexcept
{
    auto& context = *static_cast<SpawnContext*>(raw_context);
    // SIGCHLD as exit signal, so that whoever inherits the grandchild reaps it.
    const pid_t grandchild = ::clone(run_program, context.grandchild_stack_top,
                                     CLONE_VM | CLONE_VFORK | SIGCHLD, raw_context);
    if (grandchild < 0) {
        fail_in_child(context, SpawnError::Step::kCreateProcess);
    }
    context.started = grandchild;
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

// /dev/null must not sit on descriptor 0 itself when the caller runs with its
// standard input closed: dup2 onto itself would leave it close-on-exec.
FileDescriptor open_null_input()
{
    FileDescriptor null_input{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
    if (null_input.get() < 0 || null_input.get() > STDERR_FILENO) {
        return null_input;
    }
    return FileDescriptor{::fcntl(null_input.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1)};
}

int descriptor_limit()
{
    constexpr rlim_t kCeiling = 1 << 20;
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return static_cast<int>(kCeiling);
    }
    return static_cast<int>(std::min(limit.rlim_cur, kCeiling));
}

void reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

pid_t start_detached(ExecPlan plan)
{
    const std::vector<char*> argv = null_terminated(plan.arguments);
    const std::vector<char*> envp = null_terminated(plan.environment);
    const FileDescriptor null_input = open_null_input();
    const ChildStacks stacks;
    SpawnContext context{plan.program.c_str(), argv.data(),       envp.data(),
                         null_input.get(),     descriptor_limit(), stacks.second_top()};

    sigset_t all_signals;
    sigset_t previous_mask;
    sigfillset(&all_signals);
    ::pthread_sigmask(SIG_SETMASK, &all_signals, &previous_mask);
    const pid_t intermediate =
        ::clone(run_intermediate, stacks.first_top(), CLONE_VM | CLONE_VFORK | SIGCHLD, &context);
    const int clone_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);

    if (intermediate < 0) {
        throw SpawnError(SpawnError::Step::kCreateProcess, clone_error);
    }
    reap(intermediate);
    if (context.error_number != 0) {
        throw SpawnError(context.failed_step, context.error_number);
    }
    if (context.started < 0) {
        // The intermediate child died before it could say anything.
        throw SpawnError(SpawnError::Step::kCreateProcess, ECHILD);
    }
    return context.started;
}

}  // namespace rivaroz::platform::posix

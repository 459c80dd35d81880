#include "platform/posix/detached_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/child_reaper.h"

namespace rivaroz::platform::posix {

SpawnError::SpawnError(Step step, int error_number)
    : std::system_error(error_number, std::generic_category()), step_(step)
{}

namespace {

class SpawnAttributes {
public:
    SpawnAttributes()
    {
        ::posix_spawnattr_init(&attributes_);
        // sigfillset leaves out the signals glibc keeps for its threads, and
        // posix_spawn would hand those on ignored; every bit covers them too.
        sigset_t every_signal;
        std::memset(&every_signal, 0xff, sizeof every_signal);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attributes_, &every_signal);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class FileActions {
public:
    FileActions()
    {
        ::posix_spawn_file_actions_init(&actions_);
        // Opened in the child, so that it lands on 0 even when the caller's
        // standard input is closed.
        ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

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

// posix_spawn gives one error number for every step. Only the creation of the
// process itself fails for want of processes; everything else is execve's.
SpawnError::Step failed_step(int error_number)
{
    return error_number == EAGAIN ? SpawnError::Step::kCreateProcess
                                  : SpawnError::Step::kStartProgram;
}

}  // namespace

pid_t start_detached(ExecPlan plan)
{
    const std::vector<char*> argv = null_terminated(plan.arguments);
    const std::vector<char*> envp = null_terminated(plan.environment);
    // The same for every start, and only read by posix_spawn: set up once.
    static const FileActions actions;
    static const SpawnAttributes attributes;

    // glibc's posix_spawn returns only once the child has called execve, with
    // its error when that failed, and has then reaped the child itself.
    pid_t pid = -1;
    const int error_number = ::posix_spawn(&pid, plan.program.c_str(), actions.get(),
                                           attributes.get(), argv.data(), envp.data());
    if (error_number != 0) {
        throw SpawnError(failed_step(error_number), error_number);
    }
    reap_when_ended(pid);
    return pid;
}

}  // namespace rivaroz::platform::posix

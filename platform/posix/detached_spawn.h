#pragma once

#include <sys/types.h>

#include <string>
#include <system_error>
#include <vector>

namespace rivaroz::platform::posix {

struct ExecPlan {
    std::string program;                   // the file handed to execve
    std::vector<std::string> arguments;    // argv, argv[0] included
    std::vector<std::string> environment;  // "NAME=value" entries
};

class SpawnError : public std::system_error {
public:
    enum class Step { kCreateProcess, kStartProgram };

    SpawnError(Step step, int error_number);
    Step step() const noexcept { return step_; }

private:
    Step step_;
};

// Runs `plan` as a process of its own: its own session, standard input from
// /dev/null, standard output and error shared with the caller, no other
// descriptor, default signal handling and an empty signal mask. Returns its
// pid once execve has succeeded, or throws SpawnError when the process could
// not be created or execve failed. Never waits for the program itself: a
// thread in the background waits for it to end, so that it leaves no zombie.
pid_t start_detached(ExecPlan plan);

}  // namespace rivaroz::platform::posix

#pragma once

#include <sys/types.h>

namespace rivaroz::platform::posix {

// Waits for `pid`, a child of this process, to end, without blocking the
// caller, so that it leaves no zombie. Every child is watched by one thread,
// started with the first: a thread per launch cost more than the launch.
void reap_when_ended(pid_t pid);

}  // namespace rivaroz::platform::posix

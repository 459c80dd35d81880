#include "platform/posix/child_reaper.h"

#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace rivaroz::platform::posix {
namespace {

// A thread that only waits needs hardly any stack.
constexpr std::size_t kWaiterStackSize = 64 * 1024;

void wait_for(pid_t pid)
{
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) < 0 && errno == EINTR) {
    }
}

// Runs `body(argument)` on a detached thread that takes no signals, so that
// the caller's handlers run where they always have.
bool start_waiter_thread(void* (*body)(void*), void* argument)
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) {
        return false;
    }
    sigset_t all;
    sigfillset(&all);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    ::pthread_attr_setstacksize(&attributes, kWaiterStackSize);
    ::pthread_attr_setsigmask_np(&attributes, &all);
    pthread_t thread;
    const bool started = ::pthread_create(&thread, &attributes, body, argument) == 0;
    ::pthread_attr_destroy(&attributes);
    return started;
}

std::uint64_t pack(pid_t pid, int pidfd)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pid)) << 32) |
           static_cast<std::uint32_t>(pidfd);
}

// One epoll set of process descriptors, each readable once its program has
// ended. Adding to the set is two system calls and wakes nobody.
class ChildReaper {
public:
    static ChildReaper& instance()
    {
        // Never destroyed: its thread may still be waiting while the process exits.
        static ChildReaper* const reaper = new ChildReaper;
        return *reaper;
    }

    bool watch(pid_t pid) const
    {
        if (!running_) {
            return false;
        }
        // Called directly: glibc 2.36 declares its wrapper without C linkage.
        const auto pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
        if (pidfd < 0) {
            return false;
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = pack(pid, pidfd);
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, pidfd, &event) != 0) {
            ::close(pidfd);
            return false;
        }
        return true;
    }

private:
    ChildReaper()
        : epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          running_(epoll_ >= 0 && start_waiter_thread(&ChildReaper::run, this))
    {}

    static void* run(void* self)
    {
        const int epoll = static_cast<ChildReaper*>(self)->epoll_;
        epoll_event ended[16];
        for (;;) {
            const int count = ::epoll_wait(epoll, ended, 16, -1);
            for (int i = 0; i < count; ++i) {
                const auto pid = static_cast<pid_t>(ended[i].data.u64 >> 32);
                const auto pidfd = static_cast<int>(ended[i].data.u64 & 0xffffffffu);
                wait_for(pid);
                ::epoll_ctl(epoll, EPOLL_CTL_DEL, pidfd, nullptr);
                ::close(pidfd);
            }
        }
        return nullptr;
    }

    const int epoll_;
    const bool running_;
};

void* wait_for_one(void* raw_pid)
{
    wait_for(static_cast<pid_t>(reinterpret_cast<std::intptr_t>(raw_pid)));
    return nullptr;
}

}  // namespace

void reap_when_ended(pid_t pid)
{
    if (ChildReaper::instance().watch(pid)) {
        return;
    }
    // Out of descriptors, or no epoll: a waiter of its own. Should not even a
    // thread be had, the program still runs and stays a zombie until the
    // launcher exits.
    start_waiter_thread(wait_for_one, reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
}

}  // namespace rivaroz::platform::posix

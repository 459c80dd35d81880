#include "thread_priority.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/resource.h>
#endif

namespace fractals {

namespace {

#ifndef _WIN32
// On Linux the nice value belongs to the thread (0: the calling one).
constexpr int kBelowDesktop = 5;
constexpr int kBelowWindows = 10;

void lower_to(int nice)
{
    if (this_thread_priority() < nice) setpriority(PRIO_PROCESS, 0, nice);
}
#endif

}  // namespace

void lower_this_thread_priority()
{
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
#else
    lower_to(kBelowWindows);
#endif
}

void put_this_thread_below_the_desktop()
{
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    lower_to(kBelowDesktop);
#endif
}

int this_thread_priority()
{
#ifdef _WIN32
    return GetThreadPriority(GetCurrentThread());
#else
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : 0;
#endif
}

void set_this_thread_priority(int priority)
{
#ifdef _WIN32
    if (priority != THREAD_PRIORITY_ERROR_RETURN) SetThreadPriority(GetCurrentThread(), priority);
#else
    // Raising it again needs a privilege an ordinary user lacks: then it stays.
    setpriority(PRIO_PROCESS, 0, priority);
#endif
}

}  // namespace fractals

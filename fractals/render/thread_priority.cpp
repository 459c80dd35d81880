#include "thread_priority.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace fractals {

void lower_this_thread_priority()
{
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
    // On Linux the nice value belongs to the thread (0: the calling one).
    setpriority(PRIO_PROCESS, 0, 10);
#endif
}

int this_thread_priority()
{
#ifdef _WIN32
    return GetThreadPriority(GetCurrentThread());
#else
    return 0;
#endif
}

void set_this_thread_priority([[maybe_unused]] int priority)
{
#ifdef _WIN32
    if (priority != THREAD_PRIORITY_ERROR_RETURN) SetThreadPriority(GetCurrentThread(), priority);
#endif
}

}  // namespace fractals

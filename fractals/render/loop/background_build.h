#pragma once

#include <future>
#include <thread>
#include <utility>

#include "thread_priority.h"

namespace fractals {

// Builds a value on a thread of its own, so that the first frame that needs
// it does not have to. The thread runs below the desktop, as the threads
// drawing the frames do: one above them would take a core from a frame being
// drawn, and the frame waits for its slowest thread. The thread is detached:
// closing the program never waits for it, and the shared state outlives
// whichever side ends first.
template <class T, class Build>
std::shared_future<T> build_in_background(Build build)
{
    std::packaged_task<T()> task(std::move(build));
    std::shared_future<T> result = task.get_future().share();
    std::thread([task = std::move(task)]() mutable {
        put_this_thread_below_the_desktop();
        task();
    }).detach();
    return result;
}

}  // namespace fractals

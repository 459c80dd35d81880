#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fractals {

// A fixed set of threads that run one job at a time; the calling thread takes
// part, so a pool of n runs the job on n threads.
class ThreadPool {
public:
    // 0 means one thread per core.
    explicit ThreadPool(unsigned thread_count = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    unsigned size() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Runs job(thread_index) once on every thread, each at the calling
    // thread's priority, and returns when all are done.
    void run_on_all(const std::function<void(unsigned)>& job);

    // Calls body(item, thread_index) for every item in [0, count), handing items
    // out one at a time so that uneven items balance across threads.
    void parallel_for(int count, const std::function<void(int, unsigned)>& body);

    // Time the threads have spent in jobs so far, all added up: beside the
    // time on the clock it tells how much of it the threads sat idle.
    std::chrono::nanoseconds busy_time() const;

private:
    void worker_loop(unsigned index, int priority);

    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(unsigned)>* job_ = nullptr;
    int job_priority_ = 0;
    std::uint64_t generation_ = 0;
    unsigned running_ = 0;
    bool stopping_ = false;
    std::chrono::nanoseconds busy_{0};
};

}  // namespace fractals

/*
 * Runs one job at a time on fixed worker threads plus the caller. run_on_all publishes the job
 * under the mutex and bumps a generation counter. Each worker wakes, runs the job once with its
 * own index, then counts itself off so that the caller can return. The caller's priority travels
 * with each job, and time spent in jobs adds up in busy_.
 */
#include "thread_pool.h"

#include <algorithm>
#include <atomic>

#include "thread_priority.h"

namespace fractals {

ThreadPool::ThreadPool(unsigned thread_count)
{
    if (thread_count == 0) thread_count = std::max(1u, std::thread::hardware_concurrency());
    const int priority = this_thread_priority();
    // Index 0 is the calling thread, so the workers take 1 to thread_count - 1.
    for (unsigned i = 1; i < thread_count; ++i) {
        workers_.emplace_back([this, i, priority] {
            set_this_thread_priority(priority);
            worker_loop(i, priority);
        });
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void ThreadPool::worker_loop(unsigned index, int priority)
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(unsigned)>* job = nullptr;
        int job_priority = priority;
        {
            std::unique_lock lock(mutex_);
            // A changed generation, not a flag, tells a worker that a new job came, so a worker
            // that was slow to reach the wait still sees it and never runs the same job twice.
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            job = job_;
            job_priority = job_priority_;
        }
        // A worker runs at the priority of the thread it works for.
        if (job_priority != priority) {
            set_this_thread_priority(job_priority);
            priority = job_priority;
        }
        const auto started = std::chrono::steady_clock::now();
        (*job)(index);
        const auto took = std::chrono::steady_clock::now() - started;
        {
            std::lock_guard lock(mutex_);
            busy_ += took;
            --running_;
        }
        // Only the caller waits on done_, and it checks running_ itself, so one wake is enough.
        done_.notify_one();
    }
}

void ThreadPool::run_on_all(const std::function<void(unsigned)>& job)
{
    {
        std::lock_guard lock(mutex_);
        // The job is held by address; that holds up because this call returns only after every
        // worker has finished with it.
        job_ = &job;
        job_priority_ = this_thread_priority();
        running_ = static_cast<unsigned>(workers_.size());
        ++generation_;
    }
    start_.notify_all();
    const auto started = std::chrono::steady_clock::now();
    job(0);
    const auto took = std::chrono::steady_clock::now() - started;
    std::unique_lock lock(mutex_);
    busy_ += took;
    done_.wait(lock, [&] { return running_ == 0; });
}

std::chrono::nanoseconds ThreadPool::busy_time() const
{
    std::lock_guard lock(mutex_);
    return busy_;
}

void ThreadPool::parallel_for(int count, const std::function<void(int, unsigned)>& body)
{
    std::atomic<int> next{0};
    run_on_all([&](unsigned thread) {
        // Each thread pulls the next item from the shared counter until the count runs out; a
        // count of zero or less runs no body.
        for (int item = next.fetch_add(1); item < count; item = next.fetch_add(1))
            body(item, thread);
    });
}

}  // namespace fractals

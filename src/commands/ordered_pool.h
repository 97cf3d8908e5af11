#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace boardmime {

// Runs tasks on a fixed number of threads; each submit returns the future of its result, so the
// caller takes the results in the order it submitted them, whatever order they finish in. With
// one thread no thread is started and each task runs as it is submitted. Each thread owns a
// Workspace that every task it runs is given, kept from one task to the next.
template <typename Result, typename Workspace> class OrderedPool {
public:
    explicit OrderedPool(unsigned threads)
    {
        if (threads > 1)
            for (unsigned i = 0; i < threads; ++i)
                workers_.emplace_back([this] { work(); });
    }
    // Tasks not yet started are dropped (their futures report a broken promise); running ones finish.
    ~OrderedPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    std::future<Result> submit(std::function<Result(Workspace&)> task)
    {
        std::packaged_task<Result(Workspace&)> job(std::move(task));
        std::future<Result> result = job.get_future();
        if (workers_.empty()) {
            job(own_workspace_);
            return result;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
        return result;
    }

private:
    void work()
    {
        Workspace workspace;
        for (;;) {
            std::packaged_task<Result(Workspace&)> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job(workspace); // an exception is kept in the future
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Result(Workspace&)>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    Workspace own_workspace_; // the one thread's, when no thread is started
};

} // namespace boardmime

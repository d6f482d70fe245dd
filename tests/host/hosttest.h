// Helpers of the host tests: host threads running a lambda, and waiting in
// real time for another thread's progress.
#pragma once

#include "host/thread.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace hosttest {

// Polls cond until it holds, for at most 10 s of real time: a safety net
// against a hang, never a timing the test relies on.
inline bool eventually(const std::function<bool()>& cond)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A host thread running a lambda; joined and closed when it goes out of scope.
class TestThread {
public:
    explicit TestThread(std::function<uint32_t()> body, bool suspended = false)
    {
        auto* owned = new std::function<uint32_t()>(std::move(body));
        handle_ = HOST_threadcreate(&TestThread::run, owned, 0, suspended);
        if (!handle_) delete owned;
    }
    ~TestThread()
    {
        if (handle_) {
            HOST_threadwait(handle_, HOST_INFINITE);
            HOST_threadclose(handle_);
        }
    }
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;

    HostThread* handle() const { return handle_; }
    uint32_t id() const { return HOST_threadid(handle_); }
    // The exit code once the thread has ended.
    uint32_t join()
    {
        uint32_t code = 0;
        HOST_threadwait(handle_, HOST_INFINITE);
        HOST_threadended(handle_, &code);
        return code;
    }

private:
    static uint32_t run(void* arg)
    {
        std::unique_ptr<std::function<uint32_t()>> body(static_cast<std::function<uint32_t()>*>(arg));
        return (*body)();
    }

    HostThread* handle_ = nullptr;
};

} // namespace hosttest

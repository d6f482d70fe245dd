// A window thread for the Glide tests: it owns the program window and serves
// its messages through the window procedure, as WinMain's thread does.
#pragma once

#include "host/clock.h"
#include "host/window.h"
#include "platform/app.h"
#include "platform/app/winmain.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace support {

// With pump false the messages wait until the thread ends, then are served.
class WindowThread {
public:
    explicit WindowThread(bool pump)
    {
        thread = std::thread([this, pump] {
            window = HOST_windowcreate("KorvakPC", "KorvakPC", 1024, 768, proc);
            APP_window = window;
            ready = true;
            HostMsg msg{};
            while (!stop) {
                if (pump && HOST_peekmessage(&msg))
                    HOST_dispatchmessage(&msg);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Late requests are still served before the window goes.
            while (HOST_peekmessage(&msg))
                HOST_dispatchmessage(&msg);
            APP_window = nullptr;
            HOST_windowdestroy(window);
        });
        while (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WindowThread()
    {
        stop = true;
        thread.join();
    }

private:
    static intptr_t proc(HostWindow* w, uint32_t message, uintptr_t wparam, intptr_t lparam)
    {
        if (message == HOST_WM_DESTROY || message == HOST_WM_CREATE) return 0;
        return APP_wndproc(w, message, wparam, lparam);
    }
    std::thread thread;
    HostWindow* window = nullptr;
    std::atomic<bool> ready{false};
    std::atomic<bool> stop{false};
};

} // namespace support

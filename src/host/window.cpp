// The one program window: its queue of posted and sent messages, the window
// thread's pump, injected activation and close, and the cursor count.
#include "host/window.h"

#include "host/settings.h"
#include "host/thread.h"
#include "host/video.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct HostWindow {
    std::string class_name;
    std::string title;
    int width = 0;
    int height = 0;
    HostWndProc proc = nullptr;
    uint32_t owner = 0;      // the window thread
    bool destroying = false; // WM_DESTROY is on its way
    bool destroyed = false;
    bool visible = false;
};

namespace {

// A message sent from another thread, waiting for the window thread.
struct SendRequest {
    HostMsg msg;
    intptr_t result = 0;
    bool done = false;
};

// How often a waiting sender looks whether the window thread still exists.
constexpr auto kSendCheck = std::chrono::milliseconds(20);

// The window thread's queue and every window ever made (handles stay valid).
// Never destroyed: threads may still post while the program exits.
struct WindowState {
    std::mutex mutex;
    std::condition_variable served;
    std::condition_variable arrived; // a post or a send for the window thread
    std::vector<std::unique_ptr<HostWindow>> windows;
    HostWindow* main = nullptr;
    uint32_t owner = 0; // the thread whose queue this is
    std::deque<HostMsg> posted;
    std::deque<SendRequest*> sends;
    int cursor = 0;
    int screen_width = 1024;
    int screen_height = 768;
};

WindowState& window_state()
{
    static WindowState& state = *new WindowState;
    return state;
}

// Under the state's lock.
bool window_alive(const HostWindow* window)
{
    return window && !window->destroyed && HOST_threadexists(window->owner);
}

// Marks a served request done even when the window procedure ends the window
// thread (HOST_threadexit unwinds through here), so its sender never waits on.
struct ServeGuard {
    SendRequest* request;
    bool finished = false;

    void finish(intptr_t result)
    {
        WindowState& state = window_state();
        std::lock_guard lock(state.mutex);
        request->result = result;
        request->done = true;
        finished = true;
        state.served.notify_all();
    }
    ~ServeGuard()
    {
        if (!finished) finish(0);
    }
};

// Runs the messages other threads sent, oldest first; called on the window
// thread with the lock held, which it gives up around each procedure call.
void window_servesends(std::unique_lock<std::mutex>& lock)
{
    WindowState& state = window_state();
    while (!state.sends.empty()) {
        SendRequest* request = state.sends.front();
        state.sends.pop_front();
        HostMsg msg = request->msg;
        bool alive = window_alive(msg.window);
        lock.unlock();
        ServeGuard guard{request};
        guard.finish(alive ? msg.window->proc(msg.window, msg.message, msg.wparam, msg.lparam) : 0);
        lock.lock();
    }
}

// Wakes the window thread from its wait, on the condition or in the desktop
// window's event wait.
void window_wake(WindowState& state)
{
    state.arrived.notify_all();
    HOST_videowake();
}

void window_post(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    WindowState& state = window_state();
    state.posted.push_back(HostMsg{window, message, wparam, lparam});
    window_wake(state);
}

} // namespace

HostWindow* HOST_windowcreate(const char* class_name, const char* title, int width, int height, HostWndProc proc)
{
    if (!proc) return nullptr;
    WindowState& state = window_state();
    uint32_t me = HOST_currentthreadid();
    HostWindow* window;
    {
        std::lock_guard lock(state.mutex);
        if (window_alive(state.main)) return nullptr;
        auto record = std::make_unique<HostWindow>();
        window = record.get();
        window->class_name = class_name ? class_name : "";
        window->title = title ? title : "";
        window->width = width;
        window->height = height;
        window->proc = proc;
        window->owner = me;
        state.windows.push_back(std::move(record));
        if (state.owner != me) {
            // The queue belongs to the window thread; an earlier thread's
            // leftovers are not this thread's.
            state.posted.clear();
            state.owner = me;
        }
        state.main = window;
    }
    // With the window back end the program window is also a desktop window,
    // owned like it by this thread.
    if (HOST_settings().video == HostVideo::Sdl) HOST_videoopen(window->title.c_str());
    HOST_windowsend(window, HOST_WM_CREATE, 0, 0);
    return window;
}

void HOST_windowdestroy(HostWindow* window)
{
    WindowState& state = window_state();
    {
        std::lock_guard lock(state.mutex);
        if (!window_alive(window) || window->destroying) return;
        window->destroying = true;
    }
    HOST_windowsend(window, HOST_WM_DESTROY, 0, 0);
    // The desktop window goes with it; from another thread the window
    // thread's next look at its queue closes it.
    if (window->owner == HOST_currentthreadid()) HOST_videoclose();
    std::lock_guard lock(state.mutex);
    window->destroyed = true;
    if (state.main == window) state.main = nullptr;
    std::erase_if(state.posted, [window](const HostMsg& msg) { return msg.window == window; });
    std::erase_if(state.sends, [window](SendRequest* request) {
        if (request->msg.window != window) return false;
        request->result = 0;
        request->done = true;
        return true;
    });
    state.served.notify_all();
}

HostWindow* HOST_mainwindow()
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    return window_alive(state.main) ? state.main : nullptr;
}

void HOST_windowshow(HostWindow* window, bool visible)
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    if (window) window->visible = visible;
}

void HOST_screensize(int* width, int* height)
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    if (width) *width = state.screen_width;
    if (height) *height = state.screen_height;
}

bool HOST_windowpost(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    if (!window_alive(window)) return false;
    window_post(window, message, wparam, lparam);
    return true;
}

intptr_t HOST_windowsend(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    WindowState& state = window_state();
    std::unique_lock lock(state.mutex);
    if (!window_alive(window)) return 0;
    if (window->owner == HOST_currentthreadid()) {
        lock.unlock();
        return window->proc(window, message, wparam, lparam);
    }
    SendRequest request{HostMsg{window, message, wparam, lparam}};
    state.sends.push_back(&request);
    window_wake(state);
    while (!request.done) {
        state.served.wait_for(lock, kSendCheck);
        if (request.done || HOST_threadexists(window->owner)) continue;
        // The window thread is gone.  A request it had taken is finished by
        // its guard; one still queued is taken back here.
        auto queued = std::find(state.sends.begin(), state.sends.end(), &request);
        if (queued != state.sends.end()) {
            state.sends.erase(queued);
            return 0;
        }
    }
    return request.result;
}

intptr_t HOST_defwindowproc(HostWindow* window, uint32_t message, uintptr_t, intptr_t)
{
    if (message == HOST_WM_CLOSE) HOST_windowdestroy(window);
    return 0;
}

bool HOST_peekmessage(HostMsg* out)
{
    WindowState& state = window_state();
    {
        std::unique_lock lock(state.mutex);
        if (state.owner == HOST_currentthreadid()) {
            if (HOST_videorunning()) {
                bool alive = window_alive(state.main);
                lock.unlock();
                if (alive)
                    HOST_videopump();
                else
                    HOST_videoclose();
                lock.lock();
            }
            window_servesends(lock);
            if (!state.posted.empty()) {
                if (out) *out = state.posted.front();
                state.posted.pop_front();
                return true;
            }
        }
    }
    HostThreadMsg msg;
    if (!HOST_threadpeek(&msg)) return false;
    if (out) *out = HostMsg{nullptr, msg.message, msg.wparam, msg.lparam};
    return true;
}

void HOST_waitmessage(uint32_t ms)
{
    WindowState& state = window_state();
    std::unique_lock lock(state.mutex);
    if (state.owner != HOST_currentthreadid()) {
        // Real time: a wait of the pump never moves the virtual clock.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    auto waiting = [&state] { return !state.posted.empty() || !state.sends.empty() || HOST_threadpending(); };
    if (waiting()) return;
    if (HOST_videorunning()) {
        // The desktop's events wake the thread too: it waits in the window's
        // event wait, which posts and sends interrupt.
        lock.unlock();
        HOST_videowait(ms);
        return;
    }
    state.arrived.wait_for(lock, std::chrono::milliseconds(ms), waiting);
}

void HOST_wakewindowthread(uint32_t thread_id)
{
    WindowState& state = window_state();
    {
        // Taken and given back: a wait that has just found nothing sees the
        // message or is woken.
        std::lock_guard lock(state.mutex);
        if (state.owner != thread_id) return;
    }
    window_wake(state);
}

intptr_t HOST_dispatchmessage(const HostMsg* msg)
{
    if (!msg || !msg->window) return 0;
    {
        WindowState& state = window_state();
        std::lock_guard lock(state.mutex);
        if (!window_alive(msg->window)) return 0;
    }
    return msg->window->proc(msg->window, msg->message, msg->wparam, msg->lparam);
}

void HOST_postquitmessage(int exit_code)
{
    WindowState& state = window_state();
    uint32_t me = HOST_currentthreadid();
    auto code = static_cast<uintptr_t>(static_cast<intptr_t>(exit_code));
    {
        std::lock_guard lock(state.mutex);
        if (state.owner == me) {
            window_post(nullptr, HOST_WM_QUIT, code, 0);
            return;
        }
    }
    HOST_threadpost(me, HOST_WM_QUIT, code, 0);
}

void HOST_injectactivate(bool active)
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    if (!window_alive(state.main)) return;
    window_post(state.main, HOST_WM_ACTIVATEAPP, active ? 1 : 0, 0);
    window_post(state.main, HOST_WM_ACTIVATE, active ? 1 : 0, 0);
}

void HOST_injectclose()
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    if (window_alive(state.main)) window_post(state.main, HOST_WM_CLOSE, 0, 0);
}

int HOST_showcursor(bool show)
{
    WindowState& state = window_state();
    std::lock_guard lock(state.mutex);
    state.cursor += show ? 1 : -1;
    return state.cursor;
}

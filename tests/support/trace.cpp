// The call recorder (see trace.h).
#include "support/trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Keeps a mutex-guarded list of text entries for the whole process. Starting a record clears the
// list and sets the observer; notes and marks then append until the entries are taken, which
// switches recording off. Only notes reach the observer.
struct TraceState {
    std::mutex mutex;
    bool on = false;
    std::vector<std::string> entries;
    std::function<void(const std::string&)> observer;
};

TraceState& trace_state()
{
    // Allocated once and never deleted, so calls made during static destruction still find it
    // alive.
    static TraceState& state = *new TraceState;
    return state;
}

void trace_add(const std::string& entry, bool notify)
{
    TraceState& state = trace_state();
    // A copy, called after the lock is released: an observer that marks an entry would otherwise
    // lock the same non-recursive mutex twice.
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(state.mutex);
        if (!state.on) return;
        state.entries.push_back(entry);
        if (notify) observer = state.observer;
    }
    if (observer) observer(entry);
}

} // namespace

void PENDING_mark(const std::string& entry)
{
    trace_add(entry, false);
}

void PENDING_note(const char* format, ...)
{
    {
        TraceState& state = trace_state();
        std::lock_guard lock(state.mutex);
        if (!state.on) return;
    }
    // Longer text is cut to 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    trace_add(text, true);
}

void PENDING_record(std::function<void(const std::string& entry)> observer)
{
    TraceState& state = trace_state();
    std::lock_guard lock(state.mutex);
    state.on = true;
    state.entries.clear();
    state.observer = std::move(observer);
}

std::vector<std::string> PENDING_taken()
{
    TraceState& state = trace_state();
    std::lock_guard lock(state.mutex);
    state.on = false;
    state.observer = nullptr;
    std::vector<std::string> taken;
    taken.swap(state.entries);
    return taken;
}

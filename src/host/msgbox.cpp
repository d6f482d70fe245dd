// Headless message boxes and dialogs: they print what they show to standard
// error and answer by a policy, so that a run never waits for a person.
#include "host/window.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

// Answers message boxes and dialogs at once and logs each to standard error. A message box takes
// its answer from the script first, then from the standing answer if the box has that button, then
// from a default. A dialog lives on the stack of HOST_dialogbox, which runs its procedure, prints
// the item texts it set and feeds it the given button. Both report through box_show into one
// shared BoxState, whose mutex the callers of box_show hold.
struct HostDialog {
    std::string caption;
    std::map<int, std::string> items;
    bool ended = false;
    intptr_t result = -1;
};

namespace {

struct BoxState {
    std::mutex mutex;
    // Used up from the front, one answer per message box; dialogs do not draw on it.
    std::deque<int> script;
    int answer = 0;
    std::vector<std::string> taken;
};

// Counts message boxes and dialogs together. It is atomic, so HOST_msgboxshown reads it without
// the mutex.
std::atomic<uint32_t> g_shown{0};

BoxState& box_state()
{
    // Allocated and never destroyed, so a box shown while static objects are being torn down still
    // finds it.
    static BoxState& state = *new BoxState;
    return state;
}

struct ButtonSet {
    uint32_t type;
    std::vector<int> buttons;
};

const std::vector<int>& box_buttons(uint32_t flags)
{
    static const ButtonSet sets[] = {
        {HOST_MB_OK, {HOST_IDOK}},
        {HOST_MB_OKCANCEL, {HOST_IDOK, HOST_IDCANCEL}},
        {HOST_MB_ABORTRETRYIGNORE, {HOST_IDABORT, HOST_IDRETRY, HOST_IDIGNORE}},
        {HOST_MB_YESNOCANCEL, {HOST_IDYES, HOST_IDNO, HOST_IDCANCEL}},
        {HOST_MB_YESNO, {HOST_IDYES, HOST_IDNO}},
        {HOST_MB_RETRYCANCEL, {HOST_IDRETRY, HOST_IDCANCEL}},
    };
    // Only the low four bits of flags choose the buttons; a type not in the table gets the single
    // OK button.
    for (const ButtonSet& set : sets)
        if (set.type == (flags & 0xF)) return set.buttons;
    return sets[0].buttons;
}

bool box_has(const std::vector<int>& buttons, int answer)
{
    for (int button : buttons)
        if (button == answer) return true;
    return false;
}

// The answer that leaves a question without harm: cancel, no or ok, in that
// order among the buttons the box has.
int box_default(const std::vector<int>& buttons)
{
    for (int answer : {HOST_IDCANCEL, HOST_IDNO, HOST_IDOK})
        if (box_has(buttons, answer)) return answer;
    // Reached by abort/retry/ignore, which has none of the three: its first button, ABORT, is the
    // answer.
    return buttons.front();
}

const char* box_answername(int answer)
{
    switch (answer) {
    case HOST_IDOK:
        return "OK";
    case HOST_IDCANCEL:
        return "CANCEL";
    case HOST_IDABORT:
        return "ABORT";
    case HOST_IDRETRY:
        return "RETRY";
    case HOST_IDIGNORE:
        return "IGNORE";
    case HOST_IDYES:
        return "YES";
    case HOST_IDNO:
        return "NO";
    default:
        return "?";
    }
}

// Records "caption: text" and prints it with the answer given.  Trailing line
// ends of the text are left out of the printed line only.
void box_show(const std::string& caption, const std::string& text, const char* answer)
{
    BoxState& state = box_state();
    g_shown.fetch_add(1);
    state.taken.push_back(caption + ": " + text);
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    std::fprintf(stderr, "[%s] %s -> %s\n", caption.c_str(), shown.c_str(), answer);
}

} // namespace

int HOST_messagebox(const char* text, const char* caption, uint32_t flags)
{
    const std::vector<int>& buttons = box_buttons(flags);
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    int answer;
    if (!state.script.empty()) {
        // A scripted answer is returned as given, without a check against the box's buttons.
        answer = state.script.front();
        state.script.pop_front();
    } else if (box_has(buttons, state.answer)) {
        answer = state.answer;
    } else {
        answer = box_default(buttons);
    }
    box_show(caption ? caption : "Error", text ? text : "", box_answername(answer));
    return answer;
}

void HOST_msgboxscript(std::initializer_list<int> answers)
{
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    // An empty list drops the answers still waiting; any other list queues behind them, so {YES}
    // and then {NO} answers YES first.
    if (answers.size() == 0) state.script.clear();
    state.script.insert(state.script.end(), answers.begin(), answers.end());
}

std::vector<std::string> HOST_msgboxtaken()
{
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> taken;
    // The swap leaves the shared list empty, so each record is handed out once.
    taken.swap(state.taken);
    return taken;
}

uint32_t HOST_msgboxshown()
{
    return g_shown.load();
}

void HOST_msgboxsetanswer(int answer)
{
    BoxState& state = box_state();
    std::lock_guard lock(state.mutex);
    state.answer = answer;
}

// ---- dialogs ---------------------------------------------------------------------

intptr_t HOST_dialogbox(const char* caption, HostWindow*, HostDlgProc proc, intptr_t param, int button)
{
    if (!proc) return -1;
    HostDialog dialog;
    dialog.caption = caption ? caption : "";
    proc(&dialog, HOST_WM_INITDIALOG, 0, param);

    std::string text;
    // The map gives the items in order of their number: texts "Name" for 1 and "Size" for 2 print
    // as "Name | Size".
    for (const auto& [item, item_text] : dialog.items)
        text += (text.empty() ? "" : " | ") + item_text;
    {
        // The lock ends with this block, before the procedure runs again: the mutex is not
        // recursive, and a procedure that opens a message box takes it too.
        BoxState& state = box_state();
        std::lock_guard lock(state.mutex);
        box_show(dialog.caption, text, ("button " + std::to_string(button)).c_str());
    }

    // A procedure that ended the dialog during HOST_WM_INITDIALOG gets no button, and one that
    // ends it on the button gets no close. If the close does not end it either, the result is -1.
    if (!dialog.ended) proc(&dialog, HOST_WM_COMMAND, static_cast<uintptr_t>(button), 0);
    if (!dialog.ended) proc(&dialog, HOST_WM_CLOSE, 0, 0);
    return dialog.ended ? dialog.result : -1;
}

void HOST_enddialog(HostDialog* dialog, intptr_t result)
{
    // The first result stands; later calls change nothing.
    if (dialog && !dialog->ended) {
        dialog->ended = true;
        dialog->result = result;
    }
}

void HOST_setdlgitemtext(HostDialog* dialog, int item, const char* text)
{
    if (dialog) dialog->items[item] = text ? text : "";
}

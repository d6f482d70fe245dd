// The input script: its parser, its timed playback on the input machine, and
// the host's key names.
#include "host/inputscript.h"

#include "host/clock.h"
#include "host/inputmachine.h"
#include "host/keymsg.h"
#include "host/log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// HOST_inputkeycode and HOST_inputkeyname both search the table of these from the top. Names must
// be upper case, because HOST_inputkeycode upper-cases the word it is given before comparing.
struct KeyName {
    uint8_t code;
    const char* name;
};

// The host's key names with their DirectInput key codes; the first name of a
// code is its own, the later ones are aliases.
const KeyName KEYNAMES[] = {
    {1, "ESCAPE"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "MINUS"},
    {13, "EQUALS"},
    {14, "BACK"},
    {15, "TAB"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "LBRACKET"},
    {27, "RBRACKET"},
    {28, "RETURN"},
    {29, "LCONTROL"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "SEMICOLON"},
    {40, "APOSTROPHE"},
    {41, "GRAVE"},
    {42, "LSHIFT"},
    {43, "BACKSLASH"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "COMMA"},
    {52, "PERIOD"},
    {53, "SLASH"},
    {54, "RSHIFT"},
    {55, "MULTIPLY"},
    {56, "LMENU"},
    {57, "SPACE"},
    {58, "CAPITAL"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "NUMLOCK"},
    {70, "SCROLL"},
    {71, "NUMPAD7"},
    {72, "NUMPAD8"},
    {73, "NUMPAD9"},
    {74, "SUBTRACT"},
    {75, "NUMPAD4"},
    {76, "NUMPAD5"},
    {77, "NUMPAD6"},
    {78, "ADD"},
    {79, "NUMPAD1"},
    {80, "NUMPAD2"},
    {81, "NUMPAD3"},
    {82, "NUMPAD0"},
    {83, "DECIMAL"},
    {86, "OEM_102"},
    {87, "F11"},
    {88, "F12"},
    {100, "F13"},
    {101, "F14"},
    {102, "F15"},
    {112, "KANA"},
    {121, "CONVERT"},
    {123, "NOCONVERT"},
    {125, "YEN"},
    {141, "NUMPADEQUALS"},
    {144, "CIRCUMFLEX"},
    {145, "AT"},
    {146, "COLON"},
    {147, "UNDERLINE"},
    {148, "KANJI"},
    {149, "STOP"},
    {150, "AX"},
    {151, "UNLABELED"},
    {156, "NUMPADENTER"},
    {157, "RCONTROL"},
    {179, "NUMPADCOMMA"},
    {181, "DIVIDE"},
    {183, "SYSRQ"},
    {184, "RMENU"},
    {197, "PAUSE"},
    {199, "HOME"},
    {200, "UP"},
    {201, "PRIOR"},
    {203, "LEFT"},
    {205, "RIGHT"},
    {207, "END"},
    {208, "DOWN"},
    {209, "NEXT"},
    {210, "INSERT"},
    {211, "DELETE"},
    {219, "LWIN"},
    {220, "RWIN"},
    {221, "APPS"},
    // aliases
    {1, "ESC"},
    {14, "BACKSPACE"},
    {28, "ENTER"},
    {29, "LCTRL"},
    {56, "LALT"},
    {58, "CAPSLOCK"},
    {157, "RCTRL"},
    {184, "RALT"},
    {201, "PGUP"},
    {209, "PGDN"},
};

// Indexed by HostInputAxis, so the order must follow that enum: "slider0" at position 6 is
// HOST_AXIS_SLIDER0. The names stay in lower case because the parser lower-cases a word before
// axisnumber compares it.
const char* const AXISNAMES[HOST_AXES] = {"x", "y", "z", "rx", "ry", "rz", "slider0", "slider1"};

enum class Action { KeyDown, KeyUp, Move, ButtonDown, ButtonUp, Axis, Unplug, Plug, Lose };

// One timed action, already checked against its device by Parser::event. The device is a position
// in the device list, not an id, so events are only valid with the list they were parsed for.
struct Event {
    uint32_t ms;
    int device;
    Action action;
    // The meaning depends on the action: a key code in a; a button counted from 0 in a; dx, dy and
    // wheel step in a, b and c for Move; axis number in a and deflection in b for Axis. Arguments
    // an action does not use stay 0.
    int32_t a, b, c;
    bool game; // ms counts the seeded game's own time, not the host clock
};

// The one script being played, shared by the HOST_inputscript functions and HOST_inputstart, which
// take the lock before touching it. The two cursors walk separate parts of events: next stays at
// or below firstgame(), and gamenext runs from there to the end of the list.
struct Script {
    std::mutex lock;
    std::vector<Event> events; // the host clock's, then the game clock's, each in playing order
    size_t next = 0;           // the host clock's next event
    size_t gamenext = 0;       // the game clock's next event
    uint32_t start = 0;
    uint32_t gamems = 0; // the seeded game's time, as its display last gave it
    // Until the first HOST_inputscriptgametime call even a game event timed at 0 is held back.
    bool gamerunning = false;
    // True while HOST_inputstart still has to look at PIGSKIN_INPUT. Reading a script by
    // HOST_inputscriptparse also ends it, so a script given by a test is not replaced at the next
    // DirectInput start.
    bool envpending = true;
    // The keys and buttons the script changed, each with its device's read
    // count at the change: (device, key code or HOST_INPUT_KEYS + button).
    std::map<std::pair<int, int32_t>, uint32_t> changed;
};

Script& script()
{
    // Allocated once and never deleted, so the lock and the lists are still usable by code that
    // runs while static objects are being destroyed at exit.
    static Script& s = *new Script;
    return s;
}

std::string lower(std::string text)
{
    // The cast to unsigned char is needed: tolower is undefined for a negative char, which a byte
    // above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A whole decimal number within [low, high].
bool number(const std::string& word, int64_t low, int64_t high, int64_t* out)
{
    // At most 12 characters, sign included, cannot overflow strtoll, so no range error has to be
    // checked. It also refuses a small number padded with zeros to 13 characters.
    if (word.empty() || word.size() > 12) return false;
    size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    // A sign with no digit after it is not a number.
    if (i == word.size()) return false;
    for (size_t k = i; k < word.size(); k++)
        if (!std::isdigit(static_cast<unsigned char>(word[k]))) return false;
    int64_t value = std::strtoll(word.c_str(), nullptr, 10);
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

// The axis with that (lower-case) name, or -1.
int axisnumber(const std::string& name)
{
    for (int i = 0; i < HOST_AXES; i++)
        if (name == AXISNAMES[i]) return i;
    return -1;
}

// The words of a line, each with the offset at which it starts.
struct Word {
    std::string text;
    // Parser::device uses the offset to cut a product name from the original line, which keeps the
    // blanks between its words.
    size_t at;
};

// A carriage return counts as a blank, so files with CRLF line ends read the same as those with
// LF. No word returned is empty, which lets callers look at text[0] without a check.
std::vector<Word> words(const std::string& line)
{
    std::vector<Word> out;
    size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string::npos) break;
        size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos) end = line.size();
        out.push_back(Word{line.substr(i, end - i), i});
        i = end;
    }
    return out;
}

// Collects devices and events in its own lists and touches no shared state, so
// HOST_inputscriptparse and HOST_inputscriptqueue can parse first and take the script's lock only
// to install the result.
struct Parser {
    std::vector<HostInputDeviceSpec> devices;
    std::vector<Event> events;
    std::string fault;

    // Ids match in any letter case, so "Pad1" and "pad1" name the same device and cannot both be
    // declared.
    int find(const std::string& id) const
    {
        for (size_t i = 0; i < devices.size(); i++)
            if (lower(devices[i].id) == lower(id)) return static_cast<int>(i);
        return -1;
    }

    // Returns false so that a caller can report and leave in one statement. Only the latest fault
    // is kept here; parse() copies it with its line number before reading the next line.
    bool fail(const std::string& text)
    {
        fault = text;
        return false;
    }

    // The description is built in a local and added only at the end, so a fault in one option
    // leaves out the whole device. Events that name it then fail as well, with "no device".
    bool device(const std::string& line, const std::vector<Word>& w)
    {
        if (w.size() < 3) return fail("a device needs an id and a kind");
        if (find(w[1].text) >= 0) return fail("device " + w[1].text + " is named twice");
        HostInputDeviceSpec desc;
        if (!HOST_inputspec(lower(w[2].text), w[1].text, &desc)) return fail("unknown device kind " + w[2].text);
        bool controller = desc.type == HOST_DIDEVTYPE_JOYSTICK;
        for (size_t i = 3; i < w.size(); i++) {
            std::string option = lower(w[i].text);
            bool last = i + 1 == w.size();
            int64_t n = 0;
            if (option == "name") {
                if (last) return fail("a name needs a text");
                // The name runs from the word after "name" to the last character that is not
                // blank, and ends the options: in "name Gamepad polled" the word "polled" is part
                // of the name.
                size_t end = line.find_last_not_of(" \t\r");
                desc.product = line.substr(w[i + 1].at, end + 1 - w[i + 1].at);
                if (desc.product.size() > 259) return fail("the name is longer than 259 characters");
                break;
            }
            if (option == "ff") {
                // The count may be left out, so a next word that is not a number from 1 to 256
                // stays in place and is read as an option. "ff polled" therefore works, while "ff
                // 300" fails with "unknown device option 300".
                desc.forcefeedback = true;
                // An optional count of the effects it holds at once.
                if (!last && number(w[i + 1].text, 1, HOST_FFMAXSLOTS, &n)) {
                    desc.ffslots = static_cast<uint32_t>(n);
                    i++;
                }
            } else if (option == "polled") {
                desc.polled = true;
            } else if (option == "unplugged") {
                desc.attached = false;
            } else if (option == "buttons") {
                int64_t most = desc.type == HOST_DIDEVTYPE_MOUSE ? 4 : controller ? HOST_INPUT_BUTTONS : 255;
                // Testing last first keeps ++i inside the list; the step itself stops the loop
                // from reading the value as another option.
                if (last || !number(w[++i].text, 0, most, &n))
                    return fail("buttons needs a number from 0 to " + std::to_string(most));
                desc.buttons = static_cast<uint32_t>(n);
            } else if (option == "subtype") {
                if (last || !number(w[++i].text, 0, 255, &n)) return fail("subtype needs a number from 0 to 255");
                desc.subtype = static_cast<uint8_t>(n);
            } else if (option == "axes") {
                if (last) return fail("axes needs a list");
                if (!controller) return fail("only a joystick or gamepad has axes to list");
                // The list replaces the axes that come with the kind instead of adding to them.
                // "axes x,y,slider0" sets bits 0, 1 and 6, which gives 0x43.
                desc.axes = 0;
                std::istringstream list(lower(w[++i].text));
                for (std::string axis; std::getline(list, axis, ',');) {
                    int n = axisnumber(axis);
                    if (n < 0) return fail("unknown axis " + axis);
                    desc.axes |= 1u << n;
                }
            } else {
                return fail("unknown device option " + w[i].text);
            }
        }
        devices.push_back(desc);
        return true;
    }

    // Reads the number of a button event, whose words are time, id, action and number. Scripts
    // count from 1 and the machine from 0: on a pad with 10 buttons "down 10" stores 9, and "down
    // 0" or "down 11" is refused.
    bool button(const HostInputDeviceSpec& desc, const std::vector<Word>& w, Event* e)
    {
        int64_t n = 0;
        if (desc.buttons == 0) return fail(desc.id + " has no buttons");
        if (w.size() > 4) return fail("unexpected word " + w[4].text);
        if (w.size() != 4 || !number(w[3].text, 1, desc.buttons, &n))
            return fail(desc.id + " has buttons 1 to " + std::to_string(desc.buttons));
        e->a = static_cast<int32_t>(n - 1);
        return true;
    }

    // Checks one event against its device and adds it to the list. The time is already parsed and
    // a leading "game" removed, so w[1] is the id and w[2] the action for both clocks. Nothing is
    // added when a check fails.
    bool event(const std::vector<Word>& w, uint32_t ms, bool game)
    {
        if (w.size() < 3) return fail("an event needs a device and an action");
        int index = find(w[1].text);
        if (index < 0) return fail("no device " + w[1].text);
        const HostInputDeviceSpec& desc = devices[static_cast<size_t>(index)];
        std::string action = lower(w[2].text);
        bool press = action == "down" || action == "up";
        // Lose only fills the field: each branch below that does not fail sets the action itself.
        Event e{ms, index, Action::Lose, 0, 0, 0, game};
        int64_t n = 0;
        if (action == "unplug" || action == "plug" || action == "lose") {
            // There are at least 3 words here, so a count other than 3 means that w[3] exists.
            if (w.size() != 3) return fail(action + " takes no arguments: unexpected word " + w[3].text);
            e.action = action == "unplug" ? Action::Unplug : action == "plug" ? Action::Plug : Action::Lose;
        } else if (desc.type == HOST_DIDEVTYPE_KEYBOARD && press) {
            if (w.size() < 4) return fail(action + " needs a key name");
            if (w.size() > 4) return fail("unexpected word " + w[4].text);
            int code = HOST_inputkeycode(w[3].text);
            if (code < 0) return fail("unknown key " + w[3].text);
            e.action = action == "down" ? Action::KeyDown : Action::KeyUp;
            e.a = code;
        } else if ((desc.type == HOST_DIDEVTYPE_MOUSE || desc.type == HOST_DIDEVTYPE_JOYSTICK) && press) {
            if (!button(desc, w, &e)) return false;
            e.action = action == "down" ? Action::ButtonDown : Action::ButtonUp;
        } else if (desc.type == HOST_DIDEVTYPE_MOUSE && action == "move") {
            if (w.size() > 6) return fail("unexpected word " + w[6].text);
            if (w.size() < 5) return fail("move needs dx, dy and maybe a wheel step");
            // Words 3, 4 and 5 go to a, b and c in turn; without the wheel word c stays 0. The
            // size checks above keep i - 3 within 0 to 2.
            int32_t* out[3] = {&e.a, &e.b, &e.c};
            for (size_t i = 3; i < w.size(); i++) {
                if (!number(w[i].text, -1000000, 1000000, &n)) return fail("a move is from -1000000 to 1000000");
                *out[i - 3] = static_cast<int32_t>(n);
            }
            e.action = Action::Move;
        } else if (desc.type == HOST_DIDEVTYPE_JOYSTICK && action == "axis") {
            if (w.size() > 5) return fail("unexpected word " + w[5].text);
            if (w.size() != 5) return fail("axis needs a name and a deflection");
            e.a = axisnumber(lower(w[3].text));
            if (e.a < 0) return fail("unknown axis " + w[3].text);
            // The axis number is known to be 0 to 7 here, so the shift is valid. The device's own
            // mask decides: a gamepad with only x and y refuses "axis z 0".
            if (!(desc.axes >> e.a & 1)) return fail(desc.id + " has no axis " + lower(w[3].text));
            if (!number(w[4].text, -HOST_AXIS_FULL, HOST_AXIS_FULL, &n))
                return fail("a deflection is from -10000 to 10000");
            e.b = static_cast<int32_t>(n);
            e.action = Action::Axis;
        } else {
            return fail(desc.id + " cannot " + w[2].text);
        }
        events.push_back(e);
        return true;
    }

    void defaultdevices()
    {
        HostInputDeviceSpec keyboard, mouse;
        HOST_inputspec("keyboard", "keyboard", &keyboard);
        HOST_inputspec("mouse", "mouse", &mouse);
        devices = {keyboard, mouse};
    }

    bool line(const std::string& text)
    {
        std::vector<Word> w = words(text);
        if (w.empty() || w[0].text[0] == '#') return true;
        if (lower(w[0].text) == "device") {
            // Events hold positions in the device list and may already rely on the default
            // devices, so the list has to be settled before the first event.
            if (!events.empty()) return fail("devices come before the events");
            return device(text, w);
        }
        // "game <ms> ..." times the event by the seeded game's clock.
        bool game = lower(w[0].text) == "game";
        // With "game" gone the words stand where they do in a host clock line, and one path
        // handles both.
        if (game) w.erase(w.begin());
        int64_t ms = 0;
        // number() would accept a sign, so a time must also begin with a digit: "+100" is refused.
        // The words can be empty here when "game" stood alone.
        bool digits = !w.empty() && std::isdigit(static_cast<unsigned char>(w[0].text[0]));
        if (!digits || !number(w[0].text, 0, INT32_MAX, &ms))
            return fail(game ? "\"game\" is followed by a time in milliseconds"
                             : "a line starts with \"device\", \"game\" or a time in milliseconds");
        // Must come before event(), which looks up "keyboard" or "mouse" in this list. A queued
        // script starts with the machine's devices instead, so a list that has entries is left
        // alone.
        if (devices.empty()) defaultdevices();
        return event(w, static_cast<uint32_t>(ms), game);
    }

    // Every line is read: a bad one is left out and its fault noted, so a
    // user sees all that is wrong at once and the good lines still play.
    bool parse(const std::string& text)
    {
        std::istringstream in(text);
        int lineno = 0;
        std::string faults;
        for (std::string each; std::getline(in, each);) {
            // Blank and comment lines count too, so the number in a fault is the one an editor
            // shows.
            lineno++;
            if (!line(each)) faults += (faults.empty() ? "" : "\n") + ("line " + std::to_string(lineno) + ": " + fault);
        }
        fault = faults;
        // Also covers a text without a good device or event line: even an empty script leaves a
        // keyboard and a mouse.
        if (devices.empty()) defaultdevices();
        // Each clock's events in playing order: the host clock's first.
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& x, const Event& y) { return x.game != y.game ? !x.game : x.ms < y.ms; });
        return fault.empty();
    }
};

// Runs with the script's lock held. That mutex is not recursive, so nothing called from here may
// come back into a function that takes it, such as HOST_inputscriptrun.
void play(const Event& e)
{
    switch (e.action) {
    case Action::KeyDown:
    case Action::KeyUp:
        HOST_inputkey(e.device, static_cast<uint32_t>(e.a), e.action == Action::KeyDown);
        // A key event goes two ways, to the device state and to HOST_keymessage; the other actions
        // reach the input machine alone.
        HOST_keymessage(static_cast<uint32_t>(e.a), e.action == Action::KeyDown);
        break;
    case Action::Move:
        HOST_inputmove(e.device, e.a, e.b, e.c);
        break;
    case Action::ButtonDown:
    case Action::ButtonUp:
        HOST_inputbutton(e.device, static_cast<uint32_t>(e.a), e.action == Action::ButtonDown);
        break;
    case Action::Axis:
        HOST_inputaxis(e.device, static_cast<HostInputAxis>(e.a), e.b);
        break;
    case Action::Unplug:
    case Action::Plug:
        HOST_inputplug(e.device, e.action == Action::Plug);
        break;
    case Action::Lose:
        HOST_inputlose(e.device);
        break;
    }
}

// The key or button an event changes, or false for any other event.
bool changes(const Event& e, std::pair<int, int32_t>* which)
{
    switch (e.action) {
    case Action::KeyDown:
    case Action::KeyUp:
        *which = {e.device, e.a};
        return true;
    case Action::ButtonDown:
    case Action::ButtonUp:
        *which = {e.device, static_cast<int32_t>(HOST_INPUT_KEYS) + e.a};
        return true;
    default:
        return false;
    }
}

// Whether the event has to wait: it changes a key or button again before the
// program has read the device since the last change, which that read would
// then never see (a press and its release between two reads lose the press).
bool waits(const Script& s, const Event& e)
{
    std::pair<int, int32_t> which;
    if (!changes(e, &which)) return false;
    auto last = s.changed.find(which);
    // An equal read count means no read since the change. With RETURN down at 100 ms and up at 250
    // ms, a first run at 300 ms plays the press and holds the release until the keyboard's count
    // has moved on.
    return last != s.changed.end() && HOST_inputreads(e.device) == last->second;
}

// Called after play(), to remember the read count the change was made at. Moves, axes and plugging
// leave no entry, so they never wait on their own account, only behind a held event.
void note(Script& s, const Event& e)
{
    std::pair<int, int32_t> which;
    if (changes(e, &which)) s.changed[which] = HOST_inputreads(e.device);
}

// Where the game clock's events start in the list.
size_t firstgame(const Script& s)
{
    // Relies on the order parse() sorts into, all host clock events before the game clock's.
    // Without game events the result is the size of the list.
    size_t k = 0;
    while (k < s.events.size() && !s.events[k].game)
        k++;
    return k;
}

// Plays the events from *next up to end that are due by now.
void playdue(Script& s, size_t* next, size_t end, uint32_t now)
{
    while (*next < end && s.events[*next].ms <= now) {
        const Event& e = s.events[*next];
        // Stops instead of skipping, so later events cannot overtake the held one. The cursor
        // still points at it and the next run tries it again. The other clock has its own cursor
        // and is not stopped by this.
        if (waits(s, e)) break;
        play(e);
        note(s, e);
        (*next)++;
    }
}

} // namespace

bool HOST_inputscriptparse(const std::string& text, std::string* error)
{
    Parser parser;
    bool clean = parser.parse(text);
    if (error) *error = parser.fault;
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    // Done under the script's lock, so no run can play an old event, whose device is a position in
    // the old list, on the new devices.
    HOST_inputsetdevices(parser.devices);
    s.events = std::move(parser.events);
    s.next = 0;
    s.gamenext = firstgame(s);
    // The entries are keyed by positions in the former device list and hold its read counts, so
    // they mean nothing for the new one.
    s.changed.clear();
    s.start = HOST_tickcount();
    s.envpending = false;
    return clean;
}

bool HOST_inputscriptqueue(const std::string& text, std::string* error)
{
    // The machine keeps the devices it has.
    std::istringstream in(text);
    int lineno = 0;
    // Looks for device lines before anything is parsed or installed, so a refusal leaves the
    // pending events as they were.
    for (std::string each; std::getline(in, each);) {
        lineno++;
        const std::vector<Word> w = words(each);
        if (!w.empty() && lower(w[0].text) == "device") {
            if (error) *error = "line " + std::to_string(lineno) + ": a queued script names no devices";
            return false;
        }
    }
    Parser parser;
    // Starting from the machine's list makes the positions stored in the events those of the
    // attached devices.
    parser.devices = HOST_inputdevices();
    bool clean = parser.parse(text);
    if (error) *error = parser.fault;
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    // The changed keys stay: a press the program has not read yet still
    // holds back a release queued for the same key.
    s.events = std::move(parser.events);
    s.next = 0;
    // The game clock is not restarted: if it stands at 5000, a queued game event timed at 3000 is
    // due at the next run.
    s.gamenext = firstgame(s);
    s.start = HOST_tickcount();
    return clean;
}

bool HOST_inputscriptload(const std::string& path, std::string* error)
{
    std::error_code ec;
    // A folder can be opened by fopen on some systems and fail only when read, so it is caught
    // here with a clear reason. With the error code the call does not throw; a path that cannot be
    // examined goes on to fopen, which reports why.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": cannot be read: it is a folder, not a file";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    int reason = errno;
    std::fclose(file);
    if (failed) {
        if (error) *error = path + ": cannot be read: " + std::strerror(reason);
        return false;
    }
    std::string faults;
    // From here on false no longer means that nothing changed: the devices and the good lines are
    // already installed, and only the bad lines are reported.
    if (HOST_inputscriptparse(text, &faults)) return true;
    // One line each, every one naming the file.
    if (error) {
        error->clear();
        std::istringstream lines(faults);
        for (std::string each; std::getline(lines, each);)
            *error += (error->empty() ? "" : "\n") + path + ": " + each;
    }
    return false;
}

void HOST_inputscriptclear()
{
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    s.events.clear();
    s.next = 0;
    s.gamenext = 0;
    // Without this reset the game events of the next script would be measured against the time of
    // the last game.
    s.gamems = 0;
    s.gamerunning = false;
    s.changed.clear();
    s.envpending = true;
}

void HOST_inputscriptrun()
{
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    uint32_t elapsed = HOST_tickcount() - s.start;
    size_t hostend = firstgame(s);
    playdue(s, &s.next, hostend, elapsed);
    if (s.gamerunning) playdue(s, &s.gamenext, s.events.size(), s.gamems);
}

void HOST_inputscriptgametime(uint32_t ms)
{
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    // Only records the time; the events play at the next HOST_inputscriptrun. A second game sets
    // the time back, but gamenext does not move, so events already played do not play again.
    s.gamems = ms;
    s.gamerunning = true;
}

size_t HOST_inputscriptpending()
{
    Script& s = script();
    std::lock_guard<std::mutex> hold(s.lock);
    // Sums what is left on each clock, held events included. With 6 host and 4 game events, next
    // at 2 and gamenext at 7, that is 4 + 3 = 7. Neither difference can go below zero, as each
    // cursor stops at its own end.
    return (firstgame(s) - s.next) + (s.events.size() - s.gamenext);
}

void HOST_inputstart()
{
    {
        Script& s = script();
        // The lock is held for this block only, because HOST_inputscriptload takes it again
        // through HOST_inputscriptparse and would deadlock. Clearing the flag inside it lets just
        // one caller go on to read the variable.
        std::lock_guard<std::mutex> hold(s.lock);
        if (!s.envpending) return;
        s.envpending = false;
    }
    const char* path = std::getenv("PIGSKIN_INPUT");
    if (!path || !*path) return;
    std::string error;
    if (HOST_inputscriptload(path, &error)) {
        // The events' times count from here: a log reader can line them up
        // with the other timed reports.
        Script& s = script();
        char line[64];
        {
            // Covers only the read of start and is released before HOST_log is called.
            std::lock_guard<std::mutex> hold(s.lock);
            std::snprintf(line, sizeof line, "INPUT script starts at %u ms\n", s.start);
        }
        HOST_log(line);
        return;
    }
    std::istringstream lines(error);
    for (std::string each; std::getline(lines, each);)
        std::fprintf(stderr, "PIGSKIN_INPUT: %s\n", each.c_str());
}

int HOST_inputkeycode(const std::string& name)
{
    // A lone "#" is not taken as a code; it goes on to the table, matches nothing and gives -1.
    if (name.size() > 1 && name[0] == '#') {
        int64_t code = 0;
        // number() accepts a sign, so "#+5" has to be refused separately. "#28" gives 28, the same
        // as RETURN; a code without a name in the table is accepted too.
        if (!number(name.substr(1), 0, 255, &code) || name[1] == '-' || name[1] == '+') return -1;
        return static_cast<int>(code);
    }
    std::string key = upper(name);
    for (const KeyName& entry : KEYNAMES)
        if (key == entry.name) return entry.code;
    return -1;
}

const char* HOST_inputkeyname(uint32_t code)
{
    // The first entry wins, so 28 gives "RETURN" and not "ENTER"; an alias placed above the main
    // name would change the result. The pointer is to a string constant and stays valid, and the
    // caller must not free it.
    for (const KeyName& entry : KEYNAMES)
        if (entry.code == code) return entry.name;
    return nullptr;
}

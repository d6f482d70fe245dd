// Host settings from the environment: parsing, checking and applying them.
#include "host/settings.h"

#include "host/clock.h"
#include "host/log.h"
#include "host/video.h"
#include "host/window.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Turns text values, looked up by variable name, into a HostSettings record and holds the record
// in force. HOST_settingsload parses the environment through HOST_settingsparse and, only if that
// succeeds, hands the result to HOST_setsettings, which stores it and then passes the clock,
// logging and message-box settings on to the host. Parsing gathers its complaints instead of
// stopping at the first. A separate table keeps the program's own variables; it shares one mutex
// with the storing of settings.
struct NamedValue {
    const char* name;
    int value;
};

// The parser compares the numbers of these tables directly (choice == 1 is virtual), so they must
// change together; the order of entries is also their order in complaints.
constexpr NamedValue kClockModes[] = {{"real", 0}, {"virtual", 1}};
constexpr NamedValue kAnswers[] = {
    {"ok", HOST_IDOK}, {"cancel", HOST_IDCANCEL}, {"retry", HOST_IDRETRY}, {"yes", HOST_IDYES}, {"no", HOST_IDNO},
};
constexpr NamedValue kSwitch[] = {{"0", 0}, {"1", 1}};
constexpr NamedValue kVideo[] = {{"auto", 0}, {"sdl", 1}, {"headless", 2}};

// Volume labels are read into a 256-byte buffer.
constexpr size_t kMaxLabel = 255;

// Held while HOST_setsettings stores the record and while the variable table is read or changed.
// It is not recursive, so code that holds it must not call those functions.
std::mutex g_mutex;
// Until settings are set they say what the clock already is: a test program's
// clock follows PIGSKIN_CLOCK without the other settings being loaded, and a
// test that puts back the settings it found must not change the clock.
HostSettings& settings_current()
{
    static HostSettings settings = [] {
        HostSettings initial;
        // Runs once, at the first call; a later change of the clock made elsewhere does not update
        // this field.
        initial.virtual_clock = HOST_clockisvirtual();
        return initial;
    }();
    return settings;
}

bool settings_sameword(std::string_view a, std::string_view b)
{
    // Without this check a prefix would match, and b[i] below could run past the end of b.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Leaves *value alone when no name matches, so callers read it only after true. Case is ignored,
// but the whole word must match.
template <size_t N>
bool settings_choice(const NamedValue (&choices)[N], std::string_view text, int* value)
{
    for (const NamedValue& choice : choices) {
        if (settings_sameword(text, choice.name)) {
            *value = choice.value;
            return true;
        }
    }
    return false;
}

template <size_t N>
std::string settings_choicelist(const NamedValue (&choices)[N])
{
    std::string list;
    // Two names give "real or virtual", three give "auto, sdl or headless".
    for (size_t i = 0; i < N; ++i)
        list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + choices[i].name;
    return list;
}

// Takes decimal digits only: no sign, space or empty text. On failure *value keeps what it held,
// so a caller's default survives.
bool settings_count(std::string_view text, uint32_t* value)
{
    // Ten digits are enough for 4294967295, and even 9999999999 cannot overflow the 64-bit sum.
    // Leading zeros count towards the limit.
    if (text.empty() || text.size() > 10) return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still be too large: 4294967296 is refused here.
    if (number > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

// An absolute, normal path without a trailing separator.
std::string settings_folderpath(const fs::path& path)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    // Works on the text alone, without resolving symbolic links: "/data/x/../disc/" becomes
    // "/data/disc/", and the loop below drops the last separator.
    std::string text = absolute.lexically_normal().string();
    // The size test keeps the root folder "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool settings_isfolder(const std::string& path)
{
    std::error_code ec;
    // With an error code a missing or unreadable path gives false instead of an exception.
    return fs::is_directory(path, ec);
}

// The folder of the running program: from argv0 when it names a path, else
// from the system's record of the executable, else the current folder.
std::string settings_programfolder(const char* argv0)
{
    std::error_code ec;
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos)
        return settings_folderpath(fs::path(argv0).parent_path());
    // Reached when argv0 is null or a bare command name, which says nothing about the folder. The
    // link exists on Linux; elsewhere the error leads to the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return settings_folderpath(exe.parent_path());
    return settings_folderpath(fs::current_path(ec));
}

std::string settings_quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

void settings_apply(const HostSettings& settings)
{
    // The clock is touched only when its mode really changes; the two calls below are made every
    // time.
    if (settings.virtual_clock != HOST_clockisvirtual()) HOST_clocksetvirtual(settings.virtual_clock);
    HOST_setlogging(settings.log);
    HOST_msgboxsetanswer(settings.msgbox_answer);
}

} // namespace

// Fills a local record and copies it to *out only when there are no complaints, so a failure
// leaves *out as it was. The settings in force are not touched, but the dump folder may be created
// even if another value is bad.
bool HOST_settingsparse(const char* argv0, const HostSettingLookup& lookup, HostSettings* out, std::string* error)
{
    HostSettings settings;
    std::string problems;
    auto complain = [&problems](const char* name, const std::string& text) {
        problems += std::string(name) + ": " + text + "\n";
    };
    // Covers an empty lookup, which would throw when called, and a null result, from which no
    // string_view may be built. The view does not own its text, so whatever is kept must be copied
    // into settings.
    auto value = [&lookup](const char* name) -> std::string_view {
        const char* text = lookup ? lookup(name) : nullptr;
        return text ? std::string_view(text) : std::string_view();
    };

    std::string_view home = value("PIGSKIN_HOME");
    settings.home = home.empty() ? settings_programfolder(argv0) : settings_folderpath(fs::path(home));
    if (!settings_isfolder(settings.home) && !home.empty())
        complain("PIGSKIN_HOME", "the folder " + settings_quoted(settings.home) + " does not exist");
    else if (!settings_isfolder(settings.home))
        complain("PIGSKIN_HOME",
                 "not set, and the program's folder " + settings_quoted(settings.home) + " does not exist");

    std::string_view disc = value("PIGSKIN_DISC");
    if (!disc.empty()) {
        settings.disc = settings_folderpath(fs::path(disc));
        if (!settings_isfolder(settings.disc))
            complain("PIGSKIN_DISC", "the folder " + settings_quoted(settings.disc) + " does not exist");
        // "/media/TITLE" gives "TITLE"; this relies on the trailing separator being gone, since
        // filename() would otherwise be empty.
        settings.disc_label = fs::path(settings.disc).filename().string();
    }
    std::string_view label = value("PIGSKIN_DISC_LABEL");
    if (!label.empty()) settings.disc_label = label;
    // Checks the label from either source, so an overlong folder name is also reported under this
    // variable.
    if (settings.disc_label.size() > kMaxLabel)
        complain("PIGSKIN_DISC_LABEL", "a volume label has at most " + std::to_string(kMaxLabel) + " characters");

    int choice = 0;
    std::string_view clock = value("PIGSKIN_CLOCK");
    // When unset, virtual_clock stays false, so loading the settings puts a virtual clock back to
    // real.
    if (!clock.empty()) {
        if (settings_choice(kClockModes, clock, &choice))
            settings.virtual_clock = choice == 1;
        else
            complain("PIGSKIN_CLOCK", settings_quoted(clock) + " is not " + settings_choicelist(kClockModes));
    }

    std::string_view frames = value("PIGSKIN_FRAMES");
    if (!frames.empty() && !settings_count(frames, &settings.frames))
        complain("PIGSKIN_FRAMES", settings_quoted(frames) + " is not a frame count from 0 to 4294967295");

    std::string_view dump = value("PIGSKIN_DUMP");
    if (!dump.empty()) {
        settings.dump = settings_folderpath(fs::path(dump));
        std::error_code ec;
        // The error code is not examined: the folder test below decides, and it also accepts a
        // folder that was already there.
        fs::create_directories(settings.dump, ec);
        if (!settings_isfolder(settings.dump))
            complain("PIGSKIN_DUMP", "the folder " + settings_quoted(settings.dump) + " cannot be made");
    }

    std::string_view every = value("PIGSKIN_DUMP_EVERY");
    // Zero parses as a count, so it needs its own refusal; the count must come first, because it
    // fills dump_every.
    if (!every.empty() && (!settings_count(every, &settings.dump_every) || settings.dump_every == 0))
        complain("PIGSKIN_DUMP_EVERY", settings_quoted(every) + " is not a frame interval from 1 to 4294967295");

    std::string_view from = value("PIGSKIN_DUMP_FROM");
    if (!from.empty() && !settings_count(from, &settings.dump_from))
        complain("PIGSKIN_DUMP_FROM", settings_quoted(from) + " is not a frame number from 0 to 4294967295");
    std::string_view to = value("PIGSKIN_DUMP_TO");
    if (!to.empty() && !settings_count(to, &settings.dump_to))
        complain("PIGSKIN_DUMP_TO", settings_quoted(to) + " is not a frame number from 0 to 4294967295");

    std::string_view seed = value("PIGSKIN_SEED");
    if (!seed.empty()) {
        if (settings_count(seed, &settings.seed))
            settings.has_seed = true;
        else
            complain("PIGSKIN_SEED", settings_quoted(seed) + " is not a seed from 0 to 4294967295");
    }

    std::string_view answer = value("PIGSKIN_MSGBOX");
    if (!answer.empty()) {
        if (settings_choice(kAnswers, answer, &choice))
            settings.msgbox_answer = choice;
        else
            complain("PIGSKIN_MSGBOX", settings_quoted(answer) + " is not " + settings_choicelist(kAnswers));
    }

    std::string_view log = value("PIGSKIN_LOG");
    if (!log.empty()) {
        if (settings_choice(kSwitch, log, &choice))
            settings.log = choice == 1;
        else
            complain("PIGSKIN_LOG", settings_quoted(log) + " is not " + settings_choicelist(kSwitch));
    }

    std::string_view video = value("PIGSKIN_VIDEO");
    // Unset takes the same path as an explicit "auto".
    if (video.empty()) video = "auto";
    if (!settings_choice(kVideo, video, &choice)) {
        // An explicit sdl needs a build with video but no display check. Auto gives a window only
        // with both, and otherwise stays at the Headless default without a complaint.
        complain("PIGSKIN_VIDEO", settings_quoted(video) + " is not " + settings_choicelist(kVideo));
    } else if (choice == 1 && !HOST_videobuilt()) {
        complain("PIGSKIN_VIDEO", "this build has no window: install libsdl2-dev (scripts/deps) and build again");
    } else if (choice == 1 || (choice == 0 && HOST_videobuilt())) {
        // auto: a window when there is a display to put it on.
        bool display = !value("DISPLAY").empty() || !value("WAYLAND_DISPLAY").empty();
        settings.video = choice == 1 || display ? HostVideo::Sdl : HostVideo::Headless;
    }

    std::string_view fullscreen = value("PIGSKIN_FULLSCREEN");
    if (!fullscreen.empty()) {
        if (settings_choice(kSwitch, fullscreen, &choice))
            settings.fullscreen = choice == 1;
        else
            complain("PIGSKIN_FULLSCREEN", settings_quoted(fullscreen) + " is not " + settings_choicelist(kSwitch));
    }

    std::string_view fault = value("PIGSKIN_FAULTFRAME");
    if (!fault.empty() && !settings_count(fault, &settings.fault_frame))
        complain("PIGSKIN_FAULTFRAME", settings_quoted(fault) + " is not a frame number from 0 to 4294967295");

    // Taken by the sound driver when it starts; checked here so that a bad
    // value stops the program like the others instead of a warning later.
    std::string_view audio = value("PIGSKIN_AUDIO");
    // Unlike the words above, these are compared with case, so "SDL" is refused. The length test
    // refuses "wav:" with no file name after it.
    if (!audio.empty() && audio != "null" && audio != "sdl" && !(audio.size() > 4 && audio.substr(0, 4) == "wav:"))
        complain("PIGSKIN_AUDIO", settings_quoted(audio) + " is not null, sdl or wav:FILE");

    if (!problems.empty()) {
        if (error) *error = problems;
        return false;
    }
    if (out) *out = settings;
    return true;
}

bool HOST_settingsload(const char* argv0, std::string* error)
{
    HostSettings settings;
    if (!HOST_settingsparse(
            argv0, [](const char* name) { return std::getenv(name); }, &settings, error))
        return false;
    HOST_setsettings(settings);
    return true;
}

// Gives the live record, not a copy: a test that means to put the settings back must copy it
// before calling HOST_setsettings.
const HostSettings& HOST_settings()
{
    return settings_current();
}

void HOST_setsettings(const HostSettings& settings)
{
    {
        std::lock_guard lock(g_mutex);
        settings_current() = settings;
    }
    // Done after the lock is released, so the clock, log and window code is not called with
    // g_mutex held.
    settings_apply(settings);
}

namespace {

std::map<std::string, std::string>& settings_variables()
{
    // Allocated and never freed, so the table outlasts the destruction of static objects at exit.
    // Callers hold g_mutex while they use the reference.
    static auto* variables = new std::map<std::string, std::string>;
    return *variables;
}

} // namespace

// An empty string is stored as a value; only null removes the name, and removing an absent name
// does nothing.
void HOST_setvariable(const char* name, const char* value)
{
    if (!name) return;
    std::lock_guard lock(g_mutex);
    if (value)
        settings_variables()[name] = value;
    else
        settings_variables().erase(name);
}

bool HOST_getvariable(const char* name, std::string* value)
{
    if (!name) return false;
    std::lock_guard lock(g_mutex);
    auto found = settings_variables().find(name);
    if (found == settings_variables().end()) return false;
    // Copied under the lock, so the caller's text is unaffected by later changes. A null value
    // pointer just asks whether the variable is set.
    if (value) *value = found->second;
    return true;
}

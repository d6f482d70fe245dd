// The play-calling screen's texts: the header with the situation and the
// clocks, the window titles, the nine play names per side, the button
// labels and the play editor's prompts, each in its fixed buffer and put
// into the window picture table at its slot.
#include "plays/pcall.h"

#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "onfield/phys.h"
#include "onfield/playcall.h"
#include "plays/records.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Slot 0 stays unused: put and PCALL_text take slots 1 to 88, and the last offence button label,
// LABELS + 3 + 2, is exactly 88.
constexpr int32_t SLOTS = 89;
// First slots of each run: nine names from 49 and from 74, then six labels from 83, the defence's
// three first.
constexpr int32_t DEFNAMES = 49, DEFTITLE = 58, OFFTITLE = 59, OFFNAMES = 74, LABELS = 83;

struct Texts {
    // Points into the buffers below, at the PROMPTS literals or at PCALL_screen.digit, so those
    // must outlive the windows that use the table.
    const char* slots[SLOTS];
    // Index 0 holds the score of the team on defence, index 1 that of the team on offence,
    // whichever team that is.
    char scores[2][6];
    char period[5];
    char gameclock[7], playclock[7];
    char down[6], distance[6], spot[6];
    char names[2][9][30];
    char titles[2][30];
    char labels[2][3][CTRL_KEYNAMEBYTES];
};
Texts texts = {};
PrmStringTable table = {SLOTS - 1, &texts.slots[1]};
// Collects any difference in text or pointer until PCALL_textschanged reads and clears it.
bool changed = false;

// Declared apart from its definition to carry the format attribute, which GCC refuses on a
// definition; with it the compiler checks the arguments from the fourth on against the third.
template <size_t N>
void put(char (&buffer)[N], int32_t slot, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Formats into the buffer, cutting the text to N - 1 characters, and points the slot at it. An
// argument must not point into the same buffer, since vsnprintf would then read what it is
// writing.
template <size_t N>
void put(char (&buffer)[N], int32_t slot, const char* format, ...)
{
    // The whole buffer is compared, not just the string; bytes past the new terminator stay as
    // they were and so cannot report a false change.
    char before[N];
    std::memcpy(before, buffer, N);
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, N, format, args);
    va_end(args);
    if (std::memcmp(before, buffer, N) != 0) changed = true;
    if (slot > 0 && slot < SLOTS && texts.slots[slot] != buffer) {
        texts.slots[slot] = buffer;
        changed = true;
    }
}

// Digits in the header font's large score glyphs.
void scoredigits(char* text)
{
    // Indexed by the digit's value, so "27" becomes "@&". Other characters, such as a minus sign,
    // pass through.
    static constexpr char LARGE[] = ")!@#$%^&*(";
    for (; *text != 0; ++text)
        if (*text >= '0' && *text <= '9') *text = LARGE[*text - '0'];
}

// The defence, and the offence while it picks a family, show the formation prefix alone; otherwise
// the offence adds the label, as "prefix - label". Null strings become empty ones, as %s must not
// get a null.
void title(int32_t side)
{
    const PlayCallSide& s = PCALL_sides[side];
    char* buffer = texts.titles[side];
    const int32_t slot = side == PCALL_OFFENCE ? OFFTITLE : DEFTITLE;
    if (PCALL_arcade()) {
        put(texts.titles[side], slot, "-");
        return;
    }
    const GroupItem set = PCALL_item(side, s.setgroup, s.setcursor);
    const char* prefix = PLAY_formationprefix(PCALL_book(side), set.formation);
    if (prefix == nullptr) prefix = "";
    if (side == PCALL_DEFENCE || (s.requests & PCALL_MODEFAMILY) != 0) {
        put(texts.titles[side], slot, "%s", prefix);
    } else {
        const char* label = PLAY_formationlabel(PCALL_book(side), set.formation);
        put(texts.titles[side], slot, "%s - %s", prefix, label != nullptr ? label : "");
    }
    (void)buffer;
}

// Splits the seconds left into minutes and seconds: 754 gives "12:34". On a kick the play clock
// keeps the "-" that PCALL_header wrote.
void clocks()
{
    const int32_t left = GAME_state.timeleft;
    put(texts.gameclock, 12, "%2d:%02d", left / 60, left % 60);
    if (!PCALL_kick()) put(texts.playclock, 13, ":%02d", GAME_state.playclock % 60);
}

// Writes the nine visible entries transposed: i / 3 moves one slot and i % 3 moves three, so entry
// 1 goes to base + 3 and entry 3 to base + 1.
void names(int32_t side)
{
    const int32_t book = PCALL_book(side);
    const int32_t base = side == PCALL_OFFENCE ? OFFNAMES : DEFNAMES;
    for (int32_t i = 0; i < 9; ++i) {
        const GroupItem entry = PCALL_screen.visible[side][i];
        // The low 13 bits of the link are the play number. A record shorter than two bytes has no
        // name reference to read, and its slot shows "-".
        const ByteSpan record = PLAY_getplay(book, entry.link & 0x1FFF);
        const char* name = record.size >= 2 ? PLAY_getstring(book, BYTES_le16(record, 0)) : nullptr;
        put(texts.names[side][i], base + 3 * (i % 3) + i / 3, "%s", name != nullptr ? name : "-");
    }
}

const char* const PROMPTS[2][3] = {
    {"SELECT A FORMATION TO USE AS THE", "STARTING POINT FOR CREATING YOUR", "NEW PLAY."},
    {"SELECT A FORMATION AND A PLAY", "TO PRACTICE YOUR CURRENT PLAY", " AGAINST."}};

// Slots 5 to 7 take the literals directly, so comparing pointers is enough to notice a change.
// Outside the two editor modes the slots are left alone.
void prompts()
{
    const int32_t editor = GAME_state.practiceeditor;
    if (!PCALL_practice() || (editor != 1 && editor != 2)) return;
    for (int32_t line = 0; line < 3; ++line) {
        if (texts.slots[5 + line] != PROMPTS[editor - 1][line]) changed = true;
        texts.slots[5 + line] = PROMPTS[editor - 1][line];
    }
}

} // namespace

const PrmStringTable* PCALL_strings()
{
    return &table;
}

// Reading the flag clears it, so a second caller in the same frame would be told nothing changed.
// The digit bytes are compared here because slot 8 points straight at them and put does not see
// them change.
bool PCALL_textschanged()
{
    static char digit[2] = {};
    if (std::memcmp(digit, PCALL_screen.digit, 2) != 0) {
        std::memcpy(digit, PCALL_screen.digit, 2);
        changed = true;
    }
    const bool was = changed;
    changed = false;
    return was;
}

const char* PCALL_text(int32_t slot)
{
    return slot > 0 && slot < SLOTS ? texts.slots[slot] : nullptr;
}

// Rewrites the header from the game state and resets the lists; the names stay "-" until
// PCALL_listtext serves a names request.
void PCALL_header()
{
    const bool practice = PCALL_practice();
    const PlayState& play = GAME_play;
    if (play.down >= 1 && !practice)
        put(texts.down, 14, "%d", play.down);
    else
        put(texts.down, 14, "-");
    // A first-down mark at 50 yards or beyond, in 12.20 fixed point, reads "GOAL". Below that, a
    // measured distance of zero is shown as 1.
    if (play.down < 1 || practice) {
        put(texts.distance, 15, "-");
    } else if (play.firstdown >= (50 << 20)) {
        put(texts.distance, 15, "GOAL");
    } else {
        // The field's 12.20 yards as the sixteenths the measure takes.
        const int32_t yards = PHYS_yardsbetween(play.line >> 16, play.firstdown >> 16);
        put(texts.distance, 15, "%d", yards == 0 ? 1 : yards);
    }
    put(texts.spot, 16, "%d", PHYS_yardline(play.line >> 16));
    if (practice) {
        put(texts.period, 11, "-");
        put(texts.gameclock, 12, "-");
    } else {
        if (GAME_state.period < 5)
            put(texts.period, 11, "%d", GAME_state.period);
        else
            put(texts.period, 11, "OT");
        put(texts.gameclock, 12, "%2d:%02d", GAME_state.timeleft / 60, GAME_state.timeleft % 60);
    }
    if (PCALL_kick() || practice)
        put(texts.playclock, 13, "-");
    else
        put(texts.playclock, 13, ":%02d", GAME_state.playclock % 60);
    // This clears the teams' real scores in the game state, not just the text shown.
    if (practice) GAME_teams[0].score = GAME_teams[1].score = 0;
    put(texts.scores[0], 1, "%d", GAME_teams[play.defence & 1].score);
    put(texts.scores[1], 2, "%d", GAME_teams[play.offence & 1].score);
    // Runs after put, as it converts the digits in place. The next call therefore compares plain
    // digits with glyph characters and sets the changed flag even for an equal score.
    scoredigits(texts.scores[0]);
    scoredigits(texts.scores[1]);
    title(PCALL_DEFENCE);
    title(PCALL_OFFENCE);
    texts.slots[8] = PCALL_screen.digit;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < 9; ++i)
            put(texts.names[side][i], (side == PCALL_OFFENCE ? OFFNAMES : DEFNAMES) + 3 * (i % 3) + i / 3, "-");
    // Removes prompts left from an earlier editor session; prompts fills the slots again just for
    // editor modes 1 and 2.
    texts.slots[5] = texts.slots[6] = texts.slots[7] = nullptr;
    prompts();
}

// Serves each side's pending text requests and clears their bits. In arcade mode the title request
// stays pending.
void PCALL_listtext()
{
    if (!PCALL_practice()) clocks();
    for (int32_t side = 0; side < 2; ++side) {
        PlayCallSide& s = PCALL_sides[side];
        if ((s.requests & PCALL_REQTITLES) != 0 && !PCALL_arcade()) {
            title(side);
            s.requests &= static_cast<uint16_t>(~PCALL_REQTITLES);
        }
        if ((s.requests & PCALL_REQNAMES) != 0) {
            // Goes before names, which reads PCALL_screen.visible.
            PCALL_fillpage(side);
            names(side);
            s.requests &= static_cast<uint16_t>(~PCALL_REQNAMES);
        }
    }
    prompts();
}

// A controller value with both top bits clear gives "-"; otherwise its low six bits are the
// controller's index. Other devices than a keyboard read "BTN 1" to "BTN 3", a keyboard the name
// of its mapped key.
void PCALL_buttonlabels()
{
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t controller = PCALL_controller(side);
        for (int32_t b = 0; b < 3; ++b) {
            char* label = texts.labels[side][b];
            const int32_t slot = LABELS + 3 * side + b;
            if ((controller & 0xC0) == 0) {
                put(texts.labels[side][b], slot, "-");
            } else if (CTRL_getkind(static_cast<uint32_t>(controller & 0x3F)) != CTRL_KINDKEYBOARD) {
                put(texts.labels[side][b], slot, "BTN %d", b + 1);
            } else {
                const ControllerButtons want = PCALL_B1 >> b;
                uint32_t code = 0;
                // Takes the first of entries 8 to 15 whose output is exactly the wanted button;
                // without a map or a match the code stays 0.
                if (const KeyMap* map = CTRL_getkeymap(static_cast<uint32_t>(controller & 0x3F), CTRL_MODEFIELD)) {
                    for (uint32_t e = 8; e <= 15; ++e) {
                        if (map->entries[e].output == want) {
                            code = map->entries[e].bit;
                            break;
                        }
                    }
                }
                CTRL_keyname(code, label);
                texts.slots[slot] = label;
            }
        }
    }
    // Done after the loop, when the offence's labels are ready to be copied to the defence's
    // slots.
    if (PCALL_practice())
        for (int32_t b = 0; b < 3; ++b)
            put(texts.labels[PCALL_DEFENCE][b], LABELS + b, "%s", texts.labels[PCALL_OFFENCE][b]);
}

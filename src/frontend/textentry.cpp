// The text entry control: a one-line editor over the caller's buffer, typed
// on a keyboard or cycled through its alphabet with a joystick, with a backup
// that ESC restores; and the text helpers.
#include "frontend/textentry.h"
#include "frontend/controls.h"
#include "frontend/helpers.h"
#include "graphics/font.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "platform/heap.h"

#include <cstring>

namespace {

constexpr uint32_t KEY_ALT = 56;
constexpr uint32_t KEY_RIGHTALT = 184;
constexpr uint32_t KEY_F4 = 62;
constexpr uint32_t CHAR_ESC = 7;
constexpr uint32_t CHAR_BACKSPACE = 8;
// Means no character. nextcharacter() masks codes to eight bits, so a key whose low byte is 0xFF
// counts as having none.
constexpr uint32_t CHAR_NONE = 0xFF;

TextEntry* stateof(Control* control)
{
    return static_cast<TextEntry*>(control->data);
}

// The length field counts characters without the terminator, so the buffer holds length + 1 bytes
// and the search stops there.
uint32_t textlength(const TextEntry* entry)
{
    return static_cast<uint32_t>(strnlen(entry->text, entry->length + 1u));
}

// An empty text becomes one blank.
void keepone(TextEntry* entry)
{
    if (entry->text[0] == 0 && entry->length > 0) {
        entry->text[0] = ' ';
        entry->text[1] = 0;
    }
}

// Trailing blanks go, the first character always stays.
void trimblanks(TextEntry* entry)
{
    uint32_t n = textlength(entry);
    while (n > 1 && entry->text[n - 1] == ' ')
        entry->text[--n] = 0;
}

// A blank under a cursor that reached the end of the text.
void blankatcursor(TextEntry* entry)
{
    uint32_t n = textlength(entry);
    if (entry->position >= n && entry->position < entry->length) {
        // Fills the gap as well as the cursor's place: "AB" with the cursor at 3 gets blanks at 2
        // and 3 and its terminator at 4. A cursor at length is left out by the test above, since
        // its terminator would fall outside the buffer.
        for (uint32_t i = n; i < entry->position; i++)
            entry->text[i] = ' ';
        entry->text[entry->position] = ' ';
        entry->text[entry->position + 1] = 0;
    }
}

// The position of the character in the alphabet; a blank the alphabet lacks,
// and any other stranger, counts as its first.
uint32_t alphabetindex(const TextEntry* entry, char c)
{
    // strchr() also finds the terminator, so a zero character is kept out; it would give an index
    // one past the last letter.
    const char* found = c ? std::strchr(entry->alphabet, c) : nullptr;
    return found ? static_cast<uint32_t>(found - entry->alphabet) : 0;
}

// Measures the text from the first shown character up to the cursor: position 5 with scroll 2
// measures three characters. The scroll must not exceed the position, so scrolltocursor() runs
// first.
void placecursor(TextEntry* entry)
{
    if (!entry->cursor) return;
    int32_t origin = entry->xorigin ? *entry->xorigin : 0;
    int32_t first = (entry->flags & UI_TEXTSCROLLS) ? entry->scroll : 0;
    entry->cursor->x = origin + UI_textwidth(entry->text + first, entry->font, entry->position - first, 0) + 1;
}

// With UI_TEXTSCROLLS the shown part follows the cursor inside the width.
void scrolltocursor(TextEntry* entry)
{
    if (entry->position < entry->scroll) entry->scroll = entry->position;
    // The measured part includes the character under the cursor, so that character fits too. The
    // loop ends when the scroll reaches the position, even if one character alone is wider than
    // the field.
    while (entry->scroll < entry->position && UI_textwidth(entry->text + entry->scroll, entry->font,
                                                           entry->position + 1 - entry->scroll, 0) > entry->width)
        entry->scroll++;
}

// The slot receives a pointer into the entry's text, not a copy, so later edits are visible
// through it. In a scrolling entry the pointer skips the hidden characters.
void showtext(TextEntry* entry)
{
    if (!entry->prim) return;
    const char** slot = prmGetSlotText(entry->prim, entry->slot + 1);
    if (!slot) return;
    *slot = (entry->flags & UI_TEXTSCROLLS) ? entry->text + entry->scroll : entry->text;
    prmReleaseSlot(entry->prim, entry->slot + 1);
}

// Hands over the start of the text, unlike showtext(), which may have left the slot pointing at
// the scrolled part.
void store(TextEntry* entry)
{
    if (entry->textslot) *entry->textslot = entry->text;
}

void restore(TextEntry* entry)
{
    std::strncpy(entry->text, entry->backup, entry->length);
    // strncpy() writes no terminator when the backup fills all of length.
    entry->text[entry->length] = 0;
    uint32_t n = textlength(entry);
    // The restored text may be shorter than the edited one. The cursor may stand just behind it,
    // but no further than the last place in the buffer.
    if (entry->position > n) entry->position = static_cast<uint16_t>(n);
    if (entry->position >= entry->length && entry->length > 0) entry->position = entry->length - 1;
}

// Steps the character under the cursor through the alphabet, wrapping at both ends. With alphabet
// "ABC", down from A gives (0 + 3 - 1) % 3 = 2, which is C, and up from C gives 3 % 3 = 0, which
// is A.
void cycle(TextEntry* entry, bool up)
{
    if (entry->position >= entry->length) return;
    blankatcursor(entry);
    uint32_t count = static_cast<uint32_t>(std::strlen(entry->alphabet));
    if (count == 0) return;
    uint32_t index = alphabetindex(entry, entry->text[entry->position]);
    index = up ? (index + 1) % count : (index + count - 1) % count;
    entry->text[entry->position] = entry->alphabet[index];
    MENU_soundmove();
}

// Removes the character under the cursor, then steps left. After typing, the cursor rests on a
// blank: "ABC " loses that blank and the cursor lands on C, and the next call removes C.
void backspace(TextEntry* entry)
{
    uint32_t n = textlength(entry);
    // Counting from the character after the cursor, n - position bytes take in the terminator.
    if (entry->position < n)
        std::memmove(entry->text + entry->position, entry->text + entry->position + 1, n - entry->position);
    if (entry->position > 0) entry->position--;
    keepone(entry);
}

// Overwrites the character under the cursor and moves nothing aside. Characters outside the
// alphabet are ignored, except that a blank becomes the alphabet's first character.
void type(TextEntry* entry, char c)
{
    if (entry->position >= entry->length) return;
    if (c == ' ' && !std::strchr(entry->alphabet, ' ')) c = entry->alphabet[0];
    if (c == 0 || !std::strchr(entry->alphabet, c)) return;
    blankatcursor(entry);
    entry->text[entry->position] = c;
    // On the last place the cursor stays put, so further typing replaces that character.
    if (entry->position + 1 < entry->length) entry->position++;
}

// The character of the first key newly down; ALT and F4 are passed over once
// and end the search the second time.
uint32_t nextcharacter()
{
    uint32_t start = 0;
    bool passed = false;
    while (uint32_t key = CTRL_nextkeydown(start)) {
        if (key == KEY_ALT || key == KEY_RIGHTALT || key == KEY_F4) {
            if (passed) return CHAR_NONE;
            passed = true;
            start = key;
            continue;
        }
        uint32_t c = CTRL_keychar(key) & 0xFF;
        if (c != CHAR_NONE && c != 0) return c;
        // Keys without a character are passed over, and the search goes on from this one.
        start = key;
    }
    return CHAR_NONE;
}

// Returns UI_ESC after restoring the text, so textevent() can close the entry as it does for the
// ESC event; other keys return UI_NONE.
int32_t keyevent(TextEntry* entry)
{
    uint32_t c = nextcharacter();
    if (c == CHAR_NONE) return UI_NONE;
    if (c == CHAR_ESC) {
        restore(entry);
        return UI_ESC;
    }
    if (c == CHAR_BACKSPACE)
        backspace(entry);
    else
        type(entry, static_cast<char>(c));
    return UI_NONE;
}

// Copies the descriptor, so the entry has its own state, but the text buffer remains the caller's.
// It must have length + 1 bytes and outlive the control.
void textcreate(Control* control, const void* desc)
{
    auto* entry = static_cast<TextEntry*>(MEM_allocorfail(0, sizeof(TextEntry), "UI_textentrycreate"));
    *entry = *static_cast<const TextEntry*>(desc);
    control->data = entry;
    if (!entry->alphabet) entry->alphabet = UI_TEXTALPHABET;
    entry->backup = static_cast<char*>(MEM_allocorfail(0, entry->length + 1u, "UI_textentrycreate"));
    entry->text[entry->length] = 0;
    trimblanks(entry);
    if (entry->flags & UI_TEXTSCROLLS) {
        entry->textslot = entry->prim ? prmGetSlotText(entry->prim, entry->slot + 1) : nullptr;
        if (entry->textslot && (entry->flags & UI_TEXTRESTORESLOT)) entry->savedslot = *entry->textslot;
    }
    // Taken after trimming and before blankatcursor() adds its blank, so ESC brings back the text
    // without that blank.
    std::memcpy(entry->backup, entry->text, entry->length + 1u);
    if (entry->length > 0 && entry->position >= entry->length) entry->position = entry->length - 1;
    blankatcursor(entry);
    if (entry->flags & UI_TEXTSCROLLS) scrolltocursor(entry);
    placecursor(entry);
    if (entry->cursor) OBJ_show(entry->cursor);
    if (entry->other) OBJ_hide(entry->other);
    if (entry->flags & UI_TEXTOWNSLOT) {
        const char** slot = entry->prim ? prmGetSlotText(entry->prim, entry->slot + 1) : nullptr;
        if (slot) {
            // Saved before showtext() overwrites the slot; textdestroy() puts it back.
            entry->savedslot = *slot;
            showtext(entry);
        }
    }
}

void textdestroy(Control* control)
{
    TextEntry* entry = stateof(control);
    if (!entry) return;
    if ((entry->flags & UI_TEXTSCROLLS) && (entry->flags & UI_TEXTRESTORESLOT) && entry->textslot)
        *entry->textslot = entry->savedslot;
    if ((entry->flags & UI_TEXTOWNSLOT) && entry->prim) {
        if (const char** slot = prmGetSlotText(entry->prim, entry->slot + 1)) {
            *slot = entry->savedslot;
            prmReleaseSlot(entry->prim, entry->slot + 1);
        }
    }
    if (entry->cursor) OBJ_hide(entry->cursor);
    if (entry->other) OBJ_show(entry->other);
    MEM_free(0, entry->backup);
    MEM_free(0, entry);
    control->data = nullptr;
    // Gaining focus switched the keys to text mode, and the control may be destroyed without
    // losing focus first.
    CTRL_setmode(CTRL_MODEMENU);
}

// Edits the text first, then refreshes scroll, cursor and slot together, then reports the result
// to the queue, and last passes the event on or closes the entry. Those final steps can free the
// entry, which fixes their place at the end.
int32_t textevent(Control* control, int32_t code)
{
    TextEntry* entry = stateof(control);
    InputEvent* event = UI_firstevent();
    // The queued event's own code takes precedence over the argument.
    if (event) code = event->code;
    bool keyboard = event && event->controller < CTRL_SLOTS && CTRL_slots[event->controller].kind == CTRL_KINDKEYBOARD;
    int32_t result = UI_NONE;
    uint16_t before = entry->position;
    bool changed = false;
    switch (code) {
    case UI_UP:
    case UI_DOWN:
        // Up and down cycle letters for a joystick; a keyboard types them, so there the two keys
        // do nothing to the text.
        if (!keyboard) {
            cycle(entry, code == UI_UP);
            changed = true;
        }
        break;
    case UI_LEFT:
        if (entry->position > 0) entry->position--;
        changed = true;
        break;
    case UI_RIGHT:
        if (entry->position + 1 < entry->length) entry->position++;
        changed = true;
        break;
    case UI_SELECT:
        trimblanks(entry);
        keepone(entry);
        result = UI_SELECT;
        MENU_soundselect();
        if (entry->flags & UI_TEXTSCROLLS) store(entry);
        changed = true;
        break;
    case UI_FOCUSGAINED:
        CTRL_setmode(CTRL_MODETEXT);
        if (entry->cursor) OBJ_show(entry->cursor);
        break;
    case UI_FOCUSLOST:
        CTRL_setmode(CTRL_MODEMENU);
        if (entry->cursor) OBJ_hide(entry->cursor);
        result = UI_FOCUSLOST;
        // Compares with the whole mask, so every bit of UI_TEXTLOSTSTORES must be set, not just
        // one of them.
        if ((entry->flags & UI_TEXTLOSTSTORES) == UI_TEXTLOSTSTORES) store(entry);
        break;
    case UI_ESC:
        restore(entry);
        MENU_soundselect();
        result = UI_ESC;
        changed = true;
        break;
    case UI_KEY:
        result = keyevent(entry);
        changed = true;
        break;
    default:
        result = code;
        break;
    }
    if (changed) {
        if (entry->flags & UI_TEXTSCROLLS) {
            scrolltocursor(entry);
        } else {
            if (entry->position != before) MENU_soundmove();
            // Skipped when the entry is accepted or cancelled, or the text just trimmed or
            // restored would gain a blank again.
            if (result != UI_SELECT && result != UI_ESC) blankatcursor(entry);
        }
        placecursor(entry);
        showtext(entry);
    }
    // Replaces the code with the result, provided this event is still the first in the queue.
    if (event && UI_firstevent() == event) event->code = result;
    // Copied because the entry may be gone by the time the closing test reads the flags.
    uint16_t flags = entry->flags;
    if ((flags & UI_TEXTPASSON) && control->next) {
        // The next control gets the code as it came in, not this entry's result.
        UI_sendevent(control->next, code);
        // The next control (a panel) may have removed this entry.
        if (!UI_present(control) || control->data != entry) return result;
    }
    if (((flags & UI_TEXTCLOSES) && (result == UI_ESC || result == UI_SELECT)) ||
        ((flags & UI_TEXTLOSTCLOSES) && result == UI_FOCUSLOST)) {
        MENU_soundselect();
        // Nothing may touch the entry after this: textdestroy() frees it. The result is a local
        // value and can still be returned.
        UI_removecontrol(control);
    }
    return result;
}

} // namespace

const ControlTypeOps UI_textentryops = {textcreate, textdestroy, textevent, nullptr};

// Gives null for a missing control or one of another type, so callers have to check before using
// the state.
TextEntry* UI_textentrystate(Control* control)
{
    return control && control->type == UI_TEXTENTRY ? stateof(control) : nullptr;
}

// Copies at most length characters and adds a terminator, so out needs length + 1 bytes.
void UI_textentryresult(const TextEntry* entry, char* out)
{
    uint32_t n = 0;
    for (; n < entry->length && entry->text[n]; n++)
        out[n] = entry->text[n];
    out[n] = 0;
}

uint16_t UI_textlength(const char* text)
{
    return text ? static_cast<uint16_t>(std::strlen(text)) : 0;
}

// Measures the first count characters, or fewer if the text ends sooner. They are copied to a
// local buffer so they can be terminated there, which also limits one measurement to 255
// characters.
int32_t UI_textwidth(const char* text, int32_t font, int32_t count, int32_t flags)
{
    if (!text || count <= 0) return 0;
    char part[256];
    uint32_t n = 0;
    for (; n < sizeof part - 1 && static_cast<int32_t>(n) < count && text[n]; n++)
        part[n] = text[n];
    part[n] = 0;
    int32_t kerning = FONT_kerning;
    // Bit 0 of flags sets the global kerning to 1 for this measurement; the old value is put back
    // below so other text is unaffected.
    if (flags & 1) FONT_kerning = 1;
    int32_t width = FONT_textwidth(font, part);
    FONT_kerning = kerning;
    return width;
}

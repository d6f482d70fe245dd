// Tests of the text entry: cycling the alphabet with a gamepad, typing with
// scripted keys (overwrite at the end, backspace, ESC, ALT+F4), the cursor
// object, the key-map mode, and the text helpers.
#include "frontend/textentry.h"
#include "frontend/toolkit.h"
#include "input/keymap.h"
#include "menutest.h"

#include <cstring>

namespace {

using namespace menutest;

constexpr uint32_t PADSLOT = 5;
constexpr uint16_t LENGTH = 8;

class TextEntries : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        CTRL_slots[PADSLOT].kind = CTRL_KINDGAMEPAD;
        std::memset(buffer, 0, sizeof buffer);
    }
    void TearDown() override
    {
        CTRL_slots[PADSLOT].kind = 0;
        MenuTest::TearDown();
    }
    Control* make(const char* text, uint16_t position = 0, uint16_t length = LENGTH, uint16_t flags = 0)
    {
        std::snprintf(buffer, sizeof buffer, "%s", text);
        TextEntry desc = {};
        desc.prim = prim(MENUPRIM, 60);
        desc.cursor = prim(BARPRIM, 0);
        desc.slot = 20;
        desc.text = buffer;
        desc.length = length;
        desc.position = position;
        desc.xorigin = &origin;
        desc.flags = flags;
        Control* control = UI_createcontrol(UI_TEXTENTRY, &desc);
        notes("");
        return control;
    }
    static int32_t pad(Control* control, int32_t code)
    {
        clearqueue();
        UI_postevent(PADSLOT, code, nullptr);
        return UI_sendevent(control, code);
    }
    static void keys(std::initializer_list<uint32_t> codes, bool down)
    {
        for (uint32_t code : codes)
            HOST_inputkey(script.device, code, down);
        DISP_gameticks += 1;
        CTRL_devpollall();
    }
    // The keys go down together; the entry reads them; they come up again.
    static int32_t type(Control* control, std::initializer_list<uint32_t> codes)
    {
        keys(codes, true);
        clearqueue();
        UI_postevent(0, UI_KEY, nullptr);
        int32_t result = UI_sendevent(control, UI_KEY);
        keys(codes, false);
        return result;
    }

    char buffer[LENGTH + 8] = {};
    int16_t origin = 100;
};

TEST_F(TextEntries, UpAndDownCycleTheAlphabet)
{
    Control* entry = make("9");
    const struct {
        int32_t code;
        const char* text;
    } steps[] = {{UI_UP, "."}, {UI_UP, " "}, {UI_DOWN, "."}, {UI_DOWN, "9"}, {UI_DOWN, "8"}};
    for (const auto& s : steps) {
        EXPECT_EQ(pad(entry, s.code), UI_NONE);
        EXPECT_STREQ(buffer, s.text);
    }
    EXPECT_EQ(notes("MENU_soundmove"), 5);
    // A stranger under the cursor counts as the alphabet's first.
    std::strcpy(buffer, "a");
    pad(entry, UI_UP);
    EXPECT_STREQ(buffer, "A");
    // From the keyboard, up and down do not cycle.
    clearqueue();
    UI_postevent(0, UI_UP, nullptr);
    UI_sendevent(entry, UI_UP);
    EXPECT_STREQ(buffer, "A");
}

TEST_F(TextEntries, TypingOverwritesAtTheLastPosition)
{
    Control* entry = make("ABCD", 0, 4);
    TextEntry* state = UI_textentrystate(entry);
    type(entry, {CTRL_KEY_Q});
    EXPECT_STREQ(buffer, "QBCD");
    EXPECT_EQ(state->position, 1);
    pad(entry, UI_RIGHT);
    pad(entry, UI_RIGHT);
    pad(entry, UI_RIGHT);
    EXPECT_EQ(state->position, 3);
    type(entry, {CTRL_KEY_W});
    EXPECT_STREQ(buffer, "QBCW");
    EXPECT_EQ(state->position, 3);
    type(entry, {CTRL_KEY_E});
    EXPECT_STREQ(buffer, "QBCE");
    EXPECT_EQ(state->position, 3);
    // The cursor object stands after the text before the cursor.
    EXPECT_EQ(state->cursor->x, origin + UI_textwidth(buffer, 0, 3, 0) + 1);
    // The text shows in the prim's slot after the entry's.
    EXPECT_EQ(UI_textlength(buffer), 4);
}

TEST_F(TextEntries, BackspaceEscAndAltF4)
{
    Control* entry = make("A");
    type(entry, {CTRL_KEY_BACK});
    EXPECT_STREQ(buffer, " ");

    UI_removecontrol(entry);
    entry = make("AB  ", 2);
    EXPECT_STREQ(buffer, "AB ") << "trailing blanks go; a blank under the cursor at the end";
    type(entry, {CTRL_KEY_S});
    type(entry, {CTRL_KEY_D});
    EXPECT_STREQ(buffer, "ABSD ");
    clearqueue();
    UI_postevent(0, UI_ESC, nullptr);
    EXPECT_EQ(UI_sendevent(entry, UI_ESC), UI_ESC);
    EXPECT_STREQ(buffer, "AB");
    // The ESC key restores too.
    type(entry, {CTRL_KEY_Q});
    EXPECT_EQ(type(entry, {CTRL_KEY_ESCAPE}), UI_ESC);
    EXPECT_STREQ(buffer, "AB");

    UI_textentrystate(entry)->position = 0;
    EXPECT_EQ(type(entry, {56, 62}), UI_NONE); // ALT+F4
    EXPECT_STREQ(buffer, "AB");
    type(entry, {56, CTRL_KEY_A}); // ALT is passed over once
    EXPECT_STREQ(buffer, "AB");
    EXPECT_EQ(UI_textentrystate(entry)->position, 1);

    // Select drops the trailing blanks; the result is the text.
    pad(entry, UI_RIGHT);
    EXPECT_EQ(pad(entry, UI_SELECT), UI_SELECT);
    char out[LENGTH + 1];
    UI_textentryresult(UI_textentrystate(entry), out);
    EXPECT_STREQ(out, "AB");
}

TEST_F(TextEntries, TheEntryNeverWritesPastItsLength)
{
    // A caller's text longer than the entry is cut at the length.
    std::memset(buffer, 'Z', sizeof buffer - 1);
    buffer[sizeof buffer - 1] = 0;
    TextEntry desc = {};
    desc.text = buffer;
    desc.length = 3;
    desc.position = 9;
    Control* entry = UI_createcontrol(UI_TEXTENTRY, &desc);
    EXPECT_STREQ(buffer, "ZZZ");
    EXPECT_EQ(UI_textentrystate(entry)->position, 2);
    for (int i = 0; i < 6; i++)
        pad(entry, UI_RIGHT);
    type(entry, {CTRL_KEY_Q});
    EXPECT_STREQ(buffer, "ZZQ");
    EXPECT_EQ(buffer[4], 'Z') << "the byte after the terminator is the caller's";
}

TEST_F(TextEntries, KeyMapModeTwoWhileFocused)
{
    Control* entry = make("AB");
    UI_setfocus(entry);
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODETEXT);
    EXPECT_TRUE(UI_textentrystate(entry)->cursor->flags & OBJ_VISIBLE);
    UI_removecontrol(entry);
    EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODEMENU);
}

TEST_F(TextEntries, ClosingOnSelectAndOnAPrimSlot)
{
    TextEntry desc = {};
    desc.prim = prim(MENUPRIM, 60);
    desc.cursor = prim(BARPRIM, 0);
    desc.flags = UI_TEXTCLOSES | UI_TEXTOWNSLOT;
    std::strcpy(buffer, "KEEP");
    Control* entry = MENU_createtextentry(&desc, 21, buffer, 6);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UI_focus(), entry);
    EXPECT_EQ(text(desc.prim, 21), buffer) << "the entry shows its text in the slot";
    clearqueue();
    UI_postevent(0, UI_SELECT, nullptr);
    UI_sendevent(entry, UI_SELECT);
    EXPECT_FALSE(UI_present(entry));
    EXPECT_EQ(text(desc.prim, 21), nullptr) << "the slot is given back";
    EXPECT_EQ(notes("MENU_soundselect"), 2);
}

} // namespace

// Tests of the headless message boxes and dialogs: the answer policy (script,
// configured answer, default by button set) and what they record.
#include "host/window.h"

#include <gtest/gtest.h>

namespace {

class MsgboxTest : public ::testing::Test {
protected:
    // Script, configured answer and record are all shared by the process. Taking the recorded
    // boxes and ignoring them is what empties the record.
    void SetUp() override
    {
        HOST_msgboxscript({});
        HOST_msgboxsetanswer(0);
        HOST_msgboxtaken();
    }
    // The same clearing afterwards keeps a test's answers from reaching tests outside this
    // fixture.
    void TearDown() override { SetUp(); }
};

struct PolicyCase {
    uint32_t flags;
    int configured; // 0: none
    int expected;
};

TEST_F(MsgboxTest, AnswerByConfiguredValueOrSafestButton)
{
    // With no configured answer, the box gives the choice that does least: Cancel where there is
    // one, else No, Abort, or OK as the only button. Icon, topmost and foreground bits share the
    // flags with the button set and must not affect the choice.
    const PolicyCase cases[] = {
        {HOST_MB_OK | HOST_MB_ICONERROR | HOST_MB_TOPMOST, 0, HOST_IDOK},
        {HOST_MB_OKCANCEL, 0, HOST_IDCANCEL},
        {HOST_MB_YESNO, 0, HOST_IDNO},
        {HOST_MB_RETRYCANCEL | HOST_MB_SETFOREGROUND, 0, HOST_IDCANCEL},
        {HOST_MB_YESNOCANCEL, 0, HOST_IDCANCEL},
        {HOST_MB_ABORTRETRYIGNORE, 0, HOST_IDABORT},
        {HOST_MB_RETRYCANCEL, HOST_IDRETRY, HOST_IDRETRY},
        {HOST_MB_YESNO, HOST_IDYES, HOST_IDYES},
        {HOST_MB_OKCANCEL, HOST_IDOK, HOST_IDOK},
        // A configured answer the box has no button for is not given.
        {HOST_MB_OK, HOST_IDYES, HOST_IDOK},
        {HOST_MB_RETRYCANCEL, HOST_IDNO, HOST_IDCANCEL},
        {HOST_MB_YESNO, HOST_IDRETRY, HOST_IDNO},
    };
    for (const PolicyCase& c : cases) {
        HOST_msgboxsetanswer(c.configured);
        EXPECT_EQ(HOST_messagebox("text", "caption", c.flags), c.expected)
            << "flags " << c.flags << " configured " << c.configured;
    }
}

// Answers are looked for in the script first, then in the configured value, then in the default
// for the button set.
TEST_F(MsgboxTest, ScriptedAnswersComeFirstAndInOrder)
{
    HOST_msgboxsetanswer(HOST_IDYES);
    HOST_msgboxscript({HOST_IDRETRY, HOST_IDRETRY});
    // A second call adds to the script instead of replacing it, so the third box gets this answer.
    HOST_msgboxscript({HOST_IDCANCEL});
    EXPECT_EQ(HOST_messagebox("a", "c", HOST_MB_RETRYCANCEL), HOST_IDRETRY);
    EXPECT_EQ(HOST_messagebox("b", "c", HOST_MB_RETRYCANCEL), HOST_IDRETRY);
    EXPECT_EQ(HOST_messagebox("c", "c", HOST_MB_RETRYCANCEL), HOST_IDCANCEL);
    EXPECT_EQ(HOST_messagebox("d", "c", HOST_MB_YESNO), HOST_IDYES); // script used up
    HOST_msgboxscript({HOST_IDOK});
    HOST_msgboxscript({}); // clears
    // The queued OK was cleared, and the configured Yes is no button of this box, so the default
    // Cancel is given.
    EXPECT_EQ(HOST_messagebox("e", "c", HOST_MB_OKCANCEL), HOST_IDCANCEL);
}

TEST_F(MsgboxTest, BoxesAreRecordedAsCaptionAndText)
{
    HOST_messagebox("Application could not be started.\n", "Fatal Error", HOST_MB_OK);
    // A null caption is recorded as "Error" and a null text as empty, with the separator still
    // between them.
    HOST_messagebox(nullptr, nullptr, HOST_MB_OK);
    std::vector<std::string> expected = {"Fatal Error: Application could not be started.\n", "Error: "};
    // Taking the record also empties it, so the next call finds nothing.
    EXPECT_EQ(HOST_msgboxtaken(), expected);
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

// An ordinary dialog procedure: it receives its text through lparam at initialisation, puts it in
// item 101, and ends once button 100 is pressed.
intptr_t errorbox_proc(HostDialog* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case HOST_WM_INITDIALOG:
        HOST_setdlgitemtext(dialog, 101, reinterpret_cast<const char*>(lparam));
        return 1;
    case HOST_WM_COMMAND:
        if (wparam == 100) HOST_enddialog(dialog, HOST_IDOK);
        return 1;
    default:
        return 0;
    }
}

// Ignores the button press and ends only on a close message, with a result that is no standard
// button id.
intptr_t closeonly_proc(HostDialog* dialog, uint32_t message, uintptr_t, intptr_t)
{
    if (message == HOST_WM_CLOSE) HOST_enddialog(dialog, 42);
    return 0;
}

// Answers no message and never ends its dialog.
intptr_t stubborn_proc(HostDialog*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

TEST_F(MsgboxTest, DialogsPressTheirButtonAndNeverHang)
{
    const char* text = "DISC NOT FOUND";
    // The last argument is the button to press. The procedure's item text becomes the recorded
    // message, with the template name as caption.
    EXPECT_EQ(HOST_dialogbox("FYI Korvak PC", nullptr, errorbox_proc, reinterpret_cast<intptr_t>(text), 100),
              HOST_IDOK);
    std::vector<std::string> expected = {"FYI Korvak PC: DISC NOT FOUND"};
    EXPECT_EQ(HOST_msgboxtaken(), expected);
    // The button press has no effect here, so the dialog must be sent a close message as well; the
    // result 42 comes back unchanged.
    EXPECT_EQ(HOST_dialogbox("x", nullptr, closeonly_proc, 0, 100), 42);
    // Neither press nor close ends this one, so the call gives up with -1 instead of waiting. A
    // missing procedure gives the same result.
    EXPECT_EQ(HOST_dialogbox("x", nullptr, stubborn_proc, 0, 100), -1);
    EXPECT_EQ(HOST_dialogbox("x", nullptr, nullptr, 0, 100), -1);
}

} // namespace

// The audible set-up and the custom playbook editor run as screens over a
// screen of nothing, with the keyboard: a flipped play assigned to the
// middle button and shown mirrored, the legends, the books read again on
// leaving; and a custom set built, stored through the exit prompt's UPDATE.
// The play editor's slot screen with the pointer: places clicked, the grid's
// arrows and bar, the marquee's colour and place.
#include "frontend/feprims.h"
#include "frontscreens.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/keymap.h"
#include "plays/audibles.h"
#include "plays/diagram.h"
#include "plays/editor.h"
#include "plays/pbeditor.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "plays/slot.h"
#include "support/books.h"
#include "support/menu_clicks.h"
#include "support/profiles.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using frontscreens::BASE;
using frontscreens::FrontScreens;
using screentest::script;

// Two families (PRO with sets SET and WING, SHOT with GUN) and the last; a
// set's plays are P0-P4, P4 with a ball carrier.  The formations' players
// stand unevenly across the diagram, so that a diagram and its mirror image
// differ.
support::PlaybookDesc book()
{
    support::PlaybookDesc b;
    const char* names[4][2] = {{"PRO", "SET"}, {"PRO", "WING"}, {"SHOT", "GUN"}, {"LAST", "X"}};
    for (auto& n : names) {
        support::BookFormation f;
        f.prefix = n[0];
        f.label = n[1];
        f.autocells = false;
        for (uint8_t i = 0; i < 11; i++) {
            f.cells[i][0] = static_cast<uint8_t>(8 + i * i);
            f.cells[i][1] = static_cast<uint8_t>(4 + 3 * (i % 4));
        }
        b.formations.push_back(f);
    }
    for (int32_t i = 0; i < 5; i++) {
        support::BookPlay p;
        p.name = "P" + std::to_string(i);
        p.script.word = 0x2000;
        b.plays.push_back(p);
    }
    b.plays[4].summarytail = {0x83, 0}; // the player in slot 3 carries, no receivers
    b.groups = {{{0, 3}},        {{0, 3}, {2, 4}, {3, 3}},
                {{0, 3}},        {{0, 5}, {1, 6}},
                {{2, 6}},        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
                {{1, 2}, {1, 3}}};
    return b;
}

// A diagram's painting turned over the diagrams' mirror line (x = 120: a
// player at x is drawn at 120 - x); what falls outside is dropped.
std::vector<uint8_t> mirrorimage(const std::vector<uint8_t>& painting)
{
    constexpr int32_t MIRRORLINE = 120, PITCH = AUD_DIAGRAMWIDTH / 2;
    const auto at = [](int32_t x) { return x % 2 == 0 ? 4 : 0; };
    std::vector<uint8_t> out(painting.size());
    for (int32_t y = 0; y < AUD_DIAGRAMHEIGHT; y++)
        for (int32_t x = 0; x <= MIRRORLINE; x++) {
            const int32_t to = MIRRORLINE - x;
            const uint8_t pixel = (painting[y * PITCH + x / 2] >> at(x)) & 15;
            out[y * PITCH + to / 2] |= static_cast<uint8_t>(pixel << at(to));
        }
    return out;
}

class PlayScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        support::books_setfolder(dir);
        support::install_books(book(), book());
        GAME_teams[0].offencebook = GAME_teams[1].offencebook = support::BOOKS_OFFENCEENTRY;
        GAME_teams[0].defencebook = GAME_teams[1].defencebook = support::BOOKS_DEFENCEENTRY;
        EDIT_practicestate = nullptr;
        support::make_profiles({"ALICE"});
        PROF_select(0);
        SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
        running();
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        PROF_resetstore();
        support::books_release();
        FrontScreens::TearDown();
    }
    static const char* title() { return SCREEN_current() ? SCREEN_current()->title : ""; }
};

TEST_F(PlayScreens, AFlippedPlayOnTheMiddleButton)
{
    AUD_setoffense();
    steps(4);
    running();
    ASSERT_STREQ(title(), "SETaudibles");
    EXPECT_STREQ(AUD_nametext(), "PRO");
    for (uint32_t k : {uint32_t(CTRL_KEY_DOWN), uint32_t(CTRL_KEY_UP), uint32_t(CTRL_KEY_RETURN)})
        key(k);
    EXPECT_EQ(AUD_state.focus, AUD_FOCUSSETS);
    key(CTRL_KEY_DOWN);
    EXPECT_STREQ(AUD_nametext(), "PRO - WING");
    key(CTRL_KEY_UP);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_DOWN); // the second page: P3, P4
    key(CTRL_KEY_RIGHT);
    AUD_toggleflip(false); // the flip area
    EXPECT_EQ(AUD_state.flip, 1);
    key(CTRL_KEY_RETURN);
    ASSERT_EQ(AUD_state.focus, AUD_FOCUSBUTTONS);
    EXPECT_EQ(AUD_state.button, 1) << "the middle button first";
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(GAME_teams[0].audibleplays[4][1], 0x2000 | 4);
    EXPECT_STREQ(AUD_buttontext(1), "P4");
    // The middle button shows P4's diagram turned over the diagrams' mirror
    // line, pixel for pixel; the first button P0's (its default) as it is.
    const auto diagram = [](int32_t play) {
        std::vector<uint8_t> painting(AUD_DIAGRAMBYTES);
        PLAY_drawdiagram(AUD_DIAGRAMWIDTH, AUD_DIAGRAMHEIGHT, painting.data(), PLAY_formationdiagram(0, 0),
                         PLAY_getplaysummary(0, play), 0);
        return painting;
    };
    const std::vector<uint8_t> plain = diagram(4);
    ASSERT_NE(AUD_buttondiagram(0), nullptr);
    ASSERT_NE(AUD_buttondiagram(1), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(AUD_buttondiagram(0), AUD_buttondiagram(0) + AUD_DIAGRAMBYTES), diagram(0));
    EXPECT_NE(diagram(0), plain) << "P4's carrier is drawn";
    const std::vector<uint8_t> mirrored = mirrorimage(plain);
    EXPECT_NE(mirrored, plain);
    EXPECT_EQ(std::vector<uint8_t>(AUD_buttondiagram(1), AUD_buttondiagram(1) + AUD_DIAGRAMBYTES), mirrored);
    // The keyboard's legends are its keys' names.
    for (int32_t b = 0; b < 3; b++) {
        EXPECT_STRNE(AUD_legendtext(b), "") << b;
        EXPECT_NE(std::string(AUD_legendtext(b)), "BTN " + std::to_string(b + 1)) << b;
    }
    // Back out and leave: both books are read again.
    PLAY_loadbook(1, support::BOOKS_OFFENCEENTRY, 0, 0);
    for (int32_t i = 0; i < 3; i++)
        key(CTRL_KEY_ESCAPE);
    running();
    EXPECT_STREQ(title(), "BASEscreen");
    EXPECT_EQ(PLAY_bookentry(1), support::BOOKS_DEFENCEENTRY);
}

TEST_F(PlayScreens, ACustomSetStoredThroughUpdate)
{
    PBED_open();
    steps(4);
    running();
    ASSERT_STREQ(title(), "PLAYBOOKeditor");
    EXPECT_STREQ(PBED_paneltext(0, 3), "FORMATION NOT IN PLAYBOOK");
    // SHOT's set, its second play into the open place.
    for (uint32_t k :
         {CTRL_KEY_DOWN, CTRL_KEY_RETURN, CTRL_KEY_RETURN, CTRL_KEY_RIGHT, CTRL_KEY_RETURN, CTRL_KEY_RETURN})
        key(k);
    EXPECT_STREQ(PBED_caption(3), "P3");
    EXPECT_STREQ(PBED_caption(4), "-AVAILABLE-");
    EXPECT_STREQ(PBED_paneltext(2, 2), "1/12");
    key(CTRL_KEY_ESCAPE);
    key(CTRL_KEY_ESCAPE);
    EXPECT_STREQ(PBED_paneltext(0, 3), "FORMATION IN PLAYBOOK");
    // The prompt: UPDATE is two up from CANCEL.
    uint32_t at = script.frame + 8;
    for (uint32_t move : {CTRL_KEY_UP, CTRL_KEY_UP}) {
        press(move, at, at + 2);
        at += 6;
    }
    press(CTRL_KEY_RETURN, at, at + 2);
    key(CTRL_KEY_ESCAPE, 60);
    running();
    EXPECT_STREQ(title(), "BASEscreen");
    EXPECT_EQ(PROF_customcount(), 3) << "the formations, the sets, the plays";
    EXPECT_EQ(PROF_customflag(), 1);
    EXPECT_EQ(PROF_customentries()[0], 2) << "SHOT";
    EXPECT_EQ(PROF_customentries()[4], 1);
    EXPECT_EQ(PROF_customentries()[5], 3) << "P3";
    EXPECT_EQ(GAME_teams[0].profileflags & 1, 1) << "the next wait applies the profile";
}

// A hot spot of the editor's panels: the press routine of the item keyed
// key in the panels' sub-prim of that reference; -1 when there is none.
int32_t presspanel(int32_t reference, int32_t key)
{
    DisplayObject* panels = nullptr;
    for (DisplayObject* o = SCREEN_manager ? SCREEN_manager->screenlayer->first : nullptr; o; o = o->next)
        if (o->type == PRM_TYPE && PRM_instance(o)->head.prim == FE_PRIM_PBEDPANELS) panels = o;
    SubPrim* group = panels ? prmFindSubPrim(PRM_instance(panels), reference) : nullptr;
    for (uint32_t i = 0; group && group->overrides && i < group->itemcount; i++) {
        const PrimOverride& record = group->overrides[i];
        if (record.item && PRM_itemkey(record.item) == key && record.press)
            return record.press(group->reference, key, record.value);
    }
    return -1;
}

TEST_F(PlayScreens, TheEditorsPanelsAnswerTheirHotSpotsAndItsArrowsAreSilent)
{
    // The panels' spots and the arrows are alternate prims.
    ASSERT_NE(prmLoadAltPrims(archive, PRM_ALTENTRY), nullptr);
    support::MenuClicks clicks(dir);
    PBED_open();
    steps(4);
    running();
    ASSERT_STREQ(title(), "PLAYBOOKeditor");
    // Each step: a panel's spot (or a list's arrow, key 1) and the focus and
    // formation it leaves, with the cursor-move clicks heard.
    struct Step {
        const char* what;
        int32_t reference, key;
        int32_t focus, formation, moves;
    } walk[] = {
        {"the formations' down arrow", FE_PBEDDOWNARROWS, 1, PBED_FOCUSFORMATIONS, 1, 0},
        {"the sets' up arrow scrolls the formations", FE_PBEDUPARROWS + 1, 1, PBED_FOCUSFORMATIONS, 0, 0},
        {"11 on the formations' white marquee", 0, 11, PBED_FOCUSFORMATIONS, 0, 0},
        {"2 on the sets, not the active panel", 1, 2, PBED_FOCUSFORMATIONS, 0, 0},
        {"10 selects the formation", 0, 10, PBED_FOCUSSETS, 0, 0},
        {"2 on the formations, no longer active", 0, 2, PBED_FOCUSSETS, 0, 0},
        {"11 backs up from the sets", 1, 11, PBED_FOCUSFORMATIONS, 0, 0},
        {"2 selects the formation", 0, 2, PBED_FOCUSSETS, 0, 0},
        {"3 backs up from the sets", 1, 3, PBED_FOCUSFORMATIONS, 0, 0},
    };
    clicks.moves();
    for (const Step& step : walk) {
        EXPECT_GE(presspanel(step.reference, step.key), 0) << step.what << ": no such spot";
        EXPECT_EQ(PBED_state.focus, step.focus) << step.what;
        EXPECT_EQ(PBED_state.formation, step.formation) << step.what;
        EXPECT_EQ(clicks.moves(), step.moves) << step.what;
    }
    // The keys' DOWN moves the same list with its click.
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(PBED_state.formation, 1);
    EXPECT_EQ(clicks.moves(), 1);
    // The empty book's prompt: EXIT is one up from CANCEL.
    uint32_t at = script.frame + 8;
    press(CTRL_KEY_UP, at, at + 2);
    press(CTRL_KEY_RETURN, at + 6, at + 8);
    key(CTRL_KEY_ESCAPE, 60);
    running();
    EXPECT_STREQ(title(), "BASEscreen");
}

// The slot screen's objects by their prims.
DisplayObject* primobject(uint16_t prim)
{
    for (DisplayObject* o = SCREEN_manager ? SCREEN_manager->screenlayer->first : nullptr; o; o = o->next)
        if (o->type == PRM_TYPE && PRM_instance(o)->head.prim == prim) return o;
    return nullptr;
}

// The marquee shown (0 white, 1 red, 2 purple) and its visible place, or -1.
std::pair<int32_t, int32_t> marquee()
{
    for (int32_t c = 0; c < 3; c++) {
        DisplayObject* box = primobject(FE_PRIM_SLOTMARQUEE[c]);
        if (box == nullptr || (box->flags & OBJ_VISIBLE) == 0) continue;
        const PrmInstance* instance = PRM_instance(box);
        const int32_t column = (instance->screenx - FE_SLOTPLACEX) / FE_SLOTPLACESTEP;
        const int32_t row = (instance->screeny - FE_SLOTPLACEY) / FE_SLOTROWSTEP;
        return {c, 3 * row + column};
    }
    return {-1, -1};
}

int32_t click(SubPrim* sub, int32_t item, bool second = false)
{
    const PrimOverride& record = sub->overrides[item];
    const PrimItemRoutine routine = second ? record.secondpress : record.press;
    return routine ? routine(sub->reference, sub->reference == 255 ? item + 1 : 1, record.value) : -1;
}

TEST_F(PlayScreens, TheSlotGridFollowsThePointerAndShowsItsMarquee)
{
    // The arrows and the bar are the controls' alternate prims.
    ASSERT_NE(prmLoadAltPrims(archive, PRM_ALTENTRY), nullptr);
    EditedPlay play = {};
    std::strcpy(reinterpret_cast<char*>(play.slot + EDIT_NAMEAT), "SLANT");
    EDIT_practicestate = &play;
    for (int32_t slot = 0; slot < 7; slot++) {
        uint8_t bytes[EDIT_SLOTBYTES] = {};
        std::strcpy(reinterpret_cast<char*>(bytes + EDIT_NAMEAT), "P");
        PROF_storeplay(0, slot, bytes);
    }
    EDIT_openslotscreen(SLOT_SAVE, 1);
    steps(4);
    running();
    ASSERT_STREQ(title(), "SAVEplay");
    DisplayObject* board = primobject(FE_PRIM_SLOTGRID);
    ASSERT_NE(board, nullptr);
    PrmInstance* grid = PRM_instance(board);
    ASSERT_EQ(grid->head.itemcount, 6u);
    // Slot 8, the first empty one, on row 2: the view's top row is 1.
    EXPECT_EQ(marquee(), std::make_pair(SLOT_WHITE, 4)) << "the options have the focus";
    key(CTRL_KEY_TAB);
    EXPECT_EQ(marquee(), std::make_pair(SLOT_RED, 4)) << "an empty slot";
    // A click on place 1 (slot 5) takes it; the grid keeps the focus.
    key(CTRL_KEY_TAB);
    EXPECT_EQ(click(&grid->head, 1), 2);
    EXPECT_EQ(marquee(), std::make_pair(SLOT_PURPLE, 1));
    // The up arrow: the cursor keeps its place, now slot 2.
    SubPrim* up = prmFindSubPrim(grid, FE_SLOTARROWUP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(click(up, 0), 2);
    EXPECT_EQ(marquee(), std::make_pair(SLOT_PURPLE, 1));
    // A double click on place 5, slot 6, saves over it once asked: UP from
    // CANCEL to YES.
    uint32_t at = script.frame + 8;
    press(CTRL_KEY_UP, at, at + 2);
    press(CTRL_KEY_RETURN, at + 6, at + 8);
    click(&grid->head, 5);
    EXPECT_EQ(click(&grid->head, 5, true), 2);
    EXPECT_GT(script.frame, at) << "the box ran";
    EXPECT_STREQ(reinterpret_cast<const char*>(PROF_getplay(0, 5) + EDIT_NAMEAT), "SLANT");
    EXPECT_EQ(play.saved, 1);
    running();
    EXPECT_STREQ(title(), "BASEscreen") << "saved, back";
    EDIT_practicestate = nullptr;
}

// The bar: a click at the track's end makes the last top row the view's,
// the cursor moving as many rows; the keys move the thumb back.
TEST_F(PlayScreens, TheSlotGridsBarSetsTheTopRow)
{
    ASSERT_NE(prmLoadAltPrims(archive, PRM_ALTENTRY), nullptr);
    EditedPlay play = {};
    EDIT_practicestate = &play;
    EDIT_openslotscreen(SLOT_SAVE, 1);
    steps(4);
    running();
    ASSERT_STREQ(title(), "SAVEplay");
    PrmInstance* grid = PRM_instance(primobject(FE_PRIM_SLOTGRID));
    SubPrim* track = prmFindSubPrim(grid, FE_SLOTBARTRACK);
    SubPrim* thumb = prmFindSubPrim(grid, FE_SLOTBARTHUMB);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(thumb, nullptr);
    ASSERT_TRUE(track->overrides && track->overrides[0].press);
    const int16_t start = thumb->y;
    key(CTRL_KEY_TAB);
    PointerContext* context = MOUSE_context();
    ASSERT_NE(context, nullptr);
    const int16_t away = context->y;
    context->y = static_cast<int16_t>((DISP_height() - 480) / 2 + grid->object->y + track->y + FE_SLOTBARLENGTH);
    EXPECT_EQ(click(track, 0), 2);
    context->y = away;
    EXPECT_EQ(thumb->y, start + FE_SLOTBARLENGTH) << "the last top row";
    EXPECT_EQ(marquee(), std::make_pair(SLOT_RED, 0)) << "slot 19, six rows down";
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(marquee(), std::make_pair(SLOT_RED, 3)) << "slot 22, the last row";
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(marquee(), std::make_pair(SLOT_RED, 0)) << "back to row 0";
    EXPECT_EQ(thumb->y, start);
    EDIT_practicestate = nullptr;
}

} // namespace

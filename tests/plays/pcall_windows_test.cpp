// The play-calling screen's windows in the test process: the layout table of
// both programs and the play editor's layouts, the scroll bars' drags, and,
// with the demo set's in-game prims under a layer of the game's display
// types, the side markers and the mouse side's hot spots on the windows.
#include "pcall_fixture.h"

#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/prim_writer.h"
#include "frontend/scrollbar.h"
#include "game/fieldmode.h"
#include "graphics/box.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "graphics/prmint.h"
#include "input/pointer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace pcalltest;

TEST_F(PlayCall, LayoutTableOfBothProgramsAndTheEditorsLayouts)
{
    using Row = std::array<uint16_t, PCALL_OBJECTS>;
    struct Case {
        int32_t build, set;
        Row layouts; // header A, header B, defence family, defence play, offence family, offence play, the panels
    };
    const Case cases[] = {
        {0, 0, {392, 352, 408, 360, 400, 368, 432, 440}}, {0, 1, {392, 472, 496, 496, 400, 368, 432, 440}},
        {0, 2, {392, 488, 408, 360, 480, 480, 432, 440}}, {1, 0, {392, 352, 424, 376, 416, 384, 432, 440}},
        {1, 1, {392, 472, 504, 504, 416, 384, 432, 440}}, {1, 2, {392, 488, 424, 376, 512, 512, 432, 440}},
    };
    for (const Case& c : cases) {
        Row got;
        for (int32_t object = 0; object < PCALL_OBJECTS; ++object)
            got[object] = PCALL_layout(c.build, c.set, object);
        EXPECT_EQ(got, c.layouts) << c.build << " " << c.set;
    }
    for (const auto& [build, set, object] : std::vector<std::array<int32_t, 3>>{{2, 0, 0}, {0, 3, 0}, {0, 0, 8}})
        EXPECT_EQ(PCALL_layout(build, set, object), 0) << build << " " << set << " " << object;

    // Layout A for the edited play's own side (an offensive play while the
    // formation is picked, a defensive one in its practice), B otherwise;
    // the ordinary game's outside the editor.  In B the offence's family
    // window stands 65 pixels higher.
    struct Choice {
        int16_t kind;
        int16_t editor, practicekind;
        int32_t set;
    };
    const Choice choices[] = {{GAMEKIND_DEMO, 1, 1, 0},     {GAMEKIND_PRACTICE, 0, 1, 0}, {GAMEKIND_PRACTICE, 1, 1, 1},
                              {GAMEKIND_PRACTICE, 1, 0, 2}, {GAMEKIND_PRACTICE, 2, 0, 1}, {GAMEKIND_PRACTICE, 2, 1, 2}};
    for (const Choice& c : choices) {
        GAME_state.kind = c.kind;
        GAME_state.practiceeditor = c.editor;
        GAME_state.practicekind = c.practicekind;
        EXPECT_EQ(PCALL_layoutset(), c.set) << c.kind << " " << c.editor << " " << c.practicekind;
        PCALL_buildwindows();
        EXPECT_EQ(PCALL_screen.places[PCALL_OFFFAMILY].home, c.set == 2 ? 260 - 65 : 260);
        EXPECT_EQ(PCALL_screen.places[PCALL_OFFPLAY].home, 260);
        PCALL_teardownwindows();
    }
}

// A bar's drag moves its side's cursor or page and asks for the texts,
// labels or diagrams it changes; the family bar of the offence in its set
// list moves the set cursor.  The play group follows the set under the
// cursor.
TEST_F(PlayCall, ScrollBarDragsMoveTheCursorsAndPages)
{
    human(PCALL_OFFENCE);
    human(PCALL_DEFENCE);
    open();
    PlayCallSide& defence = PCALL_sides[PCALL_DEFENCE];
    PlayCallSide& offence = PCALL_sides[PCALL_OFFENCE];

    defence.requests &= 0xFF00;
    PCALL_screen.familybar[PCALL_DEFENCE][1] = 1;
    PCALL_scrolldrag(0);
    EXPECT_EQ(defence.familycursor, 1);
    EXPECT_EQ(defence.setgroup, 4); // the second family's sets
    EXPECT_EQ(defence.playgroup, 6);
    EXPECT_EQ(PCALL_screen.familybar[PCALL_DEFENCE][0], 1); // two families
    EXPECT_EQ(defence.requests & 0xFF, PCALL_REQTITLES | PCALL_REQLABELS);

    press(PCALL_OFFENCE, {PCALL_B2});
    PCALL_frame();
    ASSERT_NE(offence.requests & PCALL_MODESET, 0) << "the offence in its set list";
    PCALL_screen.familybar[PCALL_OFFENCE][1] = 1;
    PCALL_scrolldrag(1);
    EXPECT_EQ(offence.setcursor, 1);
    EXPECT_EQ(offence.familycursor, 0);
    EXPECT_EQ(offence.playgroup, 6);
    EXPECT_EQ(PCALL_screen.familybar[PCALL_OFFENCE][0], 1); // two sets

    offence.playgroup = 5; // seven plays: pages 0-2
    offence.requests &= 0xFF00;
    PCALL_screen.pagebar[PCALL_OFFENCE][1] = 2;
    offence.setcursor = 0;
    PCALL_scrolldrag(3);
    EXPECT_EQ(offence.pagestart, 6);
    EXPECT_EQ(PCALL_screen.pagebar[PCALL_OFFENCE][0], 2);
    EXPECT_EQ(offence.requests & 0xFF, PCALL_REQDIAGRAMS | PCALL_REQNAMES);
    EXPECT_EQ(offence.playgroup, 5);
    PCALL_forceclose(0);
    finish();

    // In the play editor's sessions the family bar leaves out the two
    // families the editor keeps; in practice the defence's bar goes back to
    // the top until the offence is locked.
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practiceeditor = 1;
    PCALL_sides[PCALL_OFFENCE].requests = PCALL_MODELOCKED;
    PCALL_screen.familybar[PCALL_DEFENCE][1] = 1;
    PCALL_scrolldrag(0);
    EXPECT_EQ(PCALL_screen.familybar[PCALL_DEFENCE][0], 2 - 3);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].familycursor, 1);
    PCALL_sides[PCALL_OFFENCE].requests = 0;
    PCALL_sides[PCALL_DEFENCE].familycursor = 0;
    PCALL_scrolldrag(0);
    EXPECT_EQ(PCALL_screen.familybar[PCALL_DEFENCE][1], 0);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].familycursor, 0);
}

// The windows themselves: the game's display types, a layer for the
// screen, and the demo set's in-game prims with the alternate set's arrow
// and track.
class PlayCallWindows : public PlayCall {
protected:
    void SetUp() override
    {
        PlayCall::SetUp();
        PCALL_destroy();
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        std::map<uint32_t, devdata::PrimDesc> alternate;
        devdata::demo_controlaltprims(alternate);
        std::vector<devdata::ArchiveMember> members(63, devdata::stored_member({}));
        members[devdata::DEMO_GAMEPRIMS] = devdata::stored_member(devdata::demo_gameprimset());
        members[62] = devdata::stored_member(devdata::make_primset(alternate));
        write_file(drive->folder() / "prims.dat", devdata::make_archive(members).bytes);
        prims = ARC_open("prims.dat", 63 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(prims, ARC_NONE);
        ASSERT_NE(prmLoadPrims(prims, devdata::DEMO_GAMEPRIMS), nullptr);
        PCALL_create(layer, 0);
    }
    void TearDown() override
    {
        PCALL_destroy();
        while (MOUSE_context() != nullptr)
            MOUSE_popcontext(MOUSE_ANYCONTEXT);
        prmSetGlobalPictures(nullptr);
        prmFreePrims();
        if (prims != ARC_NONE) ARC_close(prims);
        OBJ_shutdown();
        PlayCall::TearDown();
    }

    // The override of the item of that key in an object's sub-prim (-1 the
    // object itself).
    static PrimOverride* spot(int32_t object, int32_t sub, int32_t key)
    {
        DisplayObject* window = PCALL_object(object);
        if (window == nullptr) return nullptr;
        SubPrim* prim = prmGetSubPrim(PRM_instance(window), sub);
        return prim == nullptr ? nullptr : prmSetOverrideByKey(prim, key, nullptr);
    }
    static bool shown(const DisplayObject* object) { return object != nullptr && (object->flags & OBJ_VISIBLE) != 0; }

    DisplayLayer* layer = nullptr;
    ArchiveHandle prims = ARC_NONE;
};

TEST_F(PlayCallWindows, MarkersStandByTheSidesAndFollowTheirPages)
{
    human(PCALL_OFFENCE);
    human(PCALL_DEFENCE);
    open();
    struct Box {
        int32_t side, which;
        int16_t x, y, width, height;
    };
    const Box boxes[] = {{PCALL_DEFENCE, 0, 172, 61, 404, 143}, {PCALL_OFFENCE, 0, 172, 286, 404, 143},
                         {PCALL_DEFENCE, 1, 172, 78, 128, 91},  {PCALL_DEFENCE, 3, 448, 78, 128, 91},
                         {PCALL_OFFENCE, 2, 310, 303, 128, 91}, {PCALL_OFFENCE, 3, 448, 303, 128, 91}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(std::to_string(b.side) + " " + std::to_string(b.which));
        DisplayObject* marker = PCALL_marker(b.side, b.which);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->type, BOX_TYPE);
        const auto* box = static_cast<const BoxPrimInstance*>(marker->instance);
        EXPECT_EQ(box->x, b.x);
        EXPECT_EQ(box->y, b.y);
        EXPECT_EQ(box->width, b.width);
        EXPECT_EQ(box->height, b.height);
        EXPECT_EQ(shown(marker), b.which == 0) << "a list shows the cursor box, not the highlights";
    }
    // The offence on its play page: the highlights instead of the cursor.
    press(PCALL_OFFENCE, {PCALL_B2, 0, PCALL_B2});
    choose(3);
    EXPECT_FALSE(shown(PCALL_marker(PCALL_OFFENCE, 0)));
    for (int32_t column = 1; column <= 3; ++column)
        EXPECT_TRUE(shown(PCALL_marker(PCALL_OFFENCE, column))) << column;
    EXPECT_TRUE(shown(PCALL_marker(PCALL_DEFENCE, 0)));
    // Its pick hides its markers while the defence still chooses.
    press(PCALL_OFFENCE, {PCALL_B1});
    choose(2);
    for (int32_t which = 0; which <= 3; ++which)
        EXPECT_FALSE(shown(PCALL_marker(PCALL_OFFENCE, which))) << which;
    PCALL_forceclose(0);
    finish();
    EXPECT_EQ(PCALL_marker(PCALL_OFFENCE, 0), nullptr) << "gone with the windows";

    // A computer side's markers stay hidden; in practice the boxes stand
    // 50 pixels further left.
    recorder = {};
    human(PCALL_OFFENCE);
    open();
    EXPECT_FALSE(shown(PCALL_marker(PCALL_DEFENCE, 0)));
    PCALL_forceclose(0);
    finish();
    GAME_state.kind = GAMEKIND_PRACTICE;
    open();
    const auto* cursor = static_cast<const BoxPrimInstance*>(PCALL_marker(PCALL_OFFENCE, 0)->instance);
    EXPECT_EQ(cursor->x, 122);
    const auto* third = static_cast<const BoxPrimInstance*>(PCALL_marker(PCALL_DEFENCE, 3)->instance);
    EXPECT_EQ(third->x, 122 + 2 * 138);
    PCALL_forceclose(0);
    finish();
}

TEST_F(PlayCallWindows, TheMouseSidesHotSpotsGiveTheirButtons)
{
    human(PCALL_OFFENCE);
    open();
    ASSERT_EQ(PCALL_screen.mouseside, PCALL_OFFENCE) << "the only human side has the mouse";
    ASSERT_NE(MOUSE_context(), nullptr);
    EXPECT_EQ(MOUSE_context()->mode, MOUSE_MODEPLAYCALL);
    // The arrows are the windows' sub-prims 0 and 1, the boxes the windows'
    // own items by their keys.
    struct Case {
        int32_t object, sub, key;
        ControllerButtons mask;
    };
    const Case cases[] = {{PCALL_OFFFAMILY, 0, 1, PCALL_UP},
                          {PCALL_OFFFAMILY, 1, 1, PCALL_DOWN},
                          {PCALL_OFFPLAY, 0, 1, PCALL_UP},
                          {PCALL_OFFPLAY, 1, 1, PCALL_DOWN},
                          {PCALL_OFFFAMILY, -1, 12, PCALL_B2},
                          {PCALL_OFFFAMILY, -1, 18, PCALL_B4},
                          {PCALL_OFFPLAY, -1, 1, PCALL_B1 | PCALL_B5},
                          {PCALL_OFFPLAY, -1, 5, PCALL_B2},
                          {PCALL_OFFPLAY, -1, 9, PCALL_B3 | PCALL_B7},
                          {PCALL_OFFPLAY, -1, 14, PCALL_B4},
                          {PCALL_OFFPLAY, -1, 15, PCALL_B1},
                          {PCALL_OFFPLAY, -1, 16, PCALL_B2},
                          {PCALL_OFFPLAY, -1, 17, PCALL_B3},
                          {PCALL_HEADERA, -1, 11, PCALL_B6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.object) + " " + std::to_string(c.sub) + " " + std::to_string(c.key));
        PrimOverride* o = spot(c.object, c.sub, c.key);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->press, nullptr);
        EXPECT_NE(o->flags & PRM_ITEMENABLED, 0);
        const SubPrim* prim = prmGetSubPrim(PRM_instance(PCALL_object(c.object)), c.sub);
        EXPECT_EQ(o->press(prim->reference, c.key, o->value), 1);
        EXPECT_EQ(PCALL_screen.mousemask, c.mask);
    }
    // The pointer's shape over a box and off it.
    PrimOverride* select = spot(PCALL_OFFFAMILY, -1, 12);
    ASSERT_NE(select->enter, nullptr);
    ASSERT_NE(select->leave, nullptr);
    EXPECT_EQ(select->enter(-1, 12, select->value), 1);
    EXPECT_EQ(select->leave(-1, 12, select->value), 1);
    // The defence's windows carry none.
    for (int32_t key : {5, 14}) {
        const PrimOverride* other = spot(PCALL_DEFPLAY, -1, key);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->press, nullptr) << key;
    }
    // The offence's timeout marker calls its timeout and closes the screen,
    // and the pointer's context goes with it.
    PrimOverride* timeout = spot(PCALL_HEADERB, -1, 13);
    ASSERT_NE(timeout, nullptr);
    ASSERT_NE(timeout->press, nullptr);
    timeout->press(-1, 13, timeout->value);
    EXPECT_EQ(recorder.timeouts, std::vector<int32_t>{GAME_play.offence});
    EXPECT_EQ(GAME_play.playcallstate, 5);
    PCALL_frame();
    EXPECT_TRUE(MOUSE_context() == nullptr || MOUSE_context()->mode != MOUSE_MODEPLAYCALL);
    finish();
}

// The bars: a side without the mouse only shows where it is; a drag of the
// mouse side's bar comes back to the screen.
TEST_F(PlayCallWindows, TheMouseSidesBarsTakeDrags)
{
    human(PCALL_DEFENCE);
    open();
    ASSERT_EQ(PCALL_screen.mouseside, PCALL_DEFENCE);
    for (int32_t bar = 0; bar < 4; ++bar) {
        const ScrollBar* b = PCALL_bar(bar);
        ASSERT_NE(b, nullptr) << bar;
        EXPECT_EQ((b->flags & UI_BARNOPOINTER) != 0, (bar & 1) == PCALL_OFFENCE) << bar;
    }
    ScrollBar* family = PCALL_bar(0);
    *family->value = 1;
    family->routine(family, family->user);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].familycursor, 1);
    EXPECT_EQ(PCALL_sides[PCALL_DEFENCE].setgroup, 4);
    PCALL_forceclose(0);
    finish();
    EXPECT_EQ(PCALL_bar(0), nullptr);
}

// In practice the windows stand further left, and the bars move with them,
// 50 pixels left and up, once the screen has slid in.
TEST_F(PlayCallWindows, InPracticeTheBarsStandFiftyPixelsLeftAndUp)
{
    int32_t tracks[4] = {};
    for (const bool practice : {false, true}) {
        GAME_state.kind = practice ? GAMEKIND_PRACTICE : 2;
        human(PCALL_DEFENCE);
        open(false);
        for (int32_t bar = 0; bar < 4; ++bar) {
            const ScrollBar* b = PCALL_bar(bar);
            ASSERT_NE(b, nullptr) << bar;
            if (!practice) {
                tracks[bar] = b->trackposition;
                continue;
            }
            EXPECT_EQ(static_cast<int16_t>(b->trackposition & 0xFFFF), static_cast<int16_t>(tracks[bar] & 0xFFFF) - 50);
            EXPECT_EQ(static_cast<int16_t>(b->trackposition >> 16), static_cast<int16_t>(tracks[bar] >> 16) - 50);
        }
        PCALL_forceclose(0);
        finish();
    }
}

// On a wider display the 640 x 480 layout stands centred: every window's
// screen offset is the centring plus its slide, which starts each object
// off the screen's edge and ends at the centring; the side markers keep the
// layout's places, which their drawing centres.  Each opening gives the prm
// texts the field's fonts, whatever a menu over the field left in force.
TEST_F(PlayCallWindows, AtEverySizeTheLayoutIsCentredAndSlidesFromThere)
{
    struct Size {
        uint32_t width, height;
    };
    GAME_field.fonts[0] = 5;
    GAME_field.fonts[1] = 6;
    GAME_field.fonts[2] = 7;
    for (const Size size : {Size{640, 480}, Size{800, 600}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.width));
        DISP_settings.width = size.width;
        DISP_settings.height = size.height;
        const int16_t cx = static_cast<int16_t>((size.width - 640) / 2);
        const int16_t cy = static_cast<int16_t>((size.height - 480) / 2);
        prmSetTextFonts(7, 7, 7, 7);
        human(PCALL_OFFENCE);
        human(PCALL_DEFENCE);
        GAME_play.playcallstate = 1;
        PCALL_frame();
        EXPECT_EQ(std::vector<int32_t>(PRM_fonts, PRM_fonts + 4), (std::vector<int32_t>{5, 5, 6, 7}));
        // The first frame of the slide: from the centred places the header
        // pieces stand (W - 640) / 2 + 620 further left, the side windows
        // (H - 480) / 2 + 240 further up or down, off the screen.
        struct Start {
            int32_t object;
            int16_t x, y;
        };
        const Start starts[] = {{PCALL_HEADERA, static_cast<int16_t>(-620), cy},
                                {PCALL_HEADERB, static_cast<int16_t>(-620), cy},
                                {PCALL_DEFFAMILY, cx, static_cast<int16_t>(-240)},
                                {PCALL_OFFFAMILY, cx, static_cast<int16_t>(2 * cy + 240)}};
        for (const Start& start : starts) {
            int16_t x = 0, y = 0;
            prmGetScreenOffset(PCALL_object(start.object), &x, &y);
            // One step of the slide may have been taken.
            EXPECT_LE(std::abs(x - start.x), std::abs(start.x) / 8 + 1) << start.object;
            EXPECT_LE(std::abs(y - start.y), std::abs(start.y) / 8 + 1) << start.object;
        }
        for (int32_t i = 0; i < 1000 && GAME_play.playcallstate == 2; ++i)
            PCALL_frame();
        ASSERT_EQ(GAME_play.playcallstate, 3);
        PCALL_frame();
        for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
            int16_t x = 0, y = 0;
            prmGetScreenOffset(PCALL_object(object), &x, &y);
            EXPECT_EQ(x, cx) << object;
            EXPECT_EQ(y, cy) << object;
        }
        // The markers keep the layout's places: their drawing centres them.
        const auto* cursor = static_cast<const BoxPrimInstance*>(PCALL_marker(PCALL_DEFENCE, 0)->instance);
        EXPECT_EQ(cursor->x, 172);
        EXPECT_EQ(cursor->y, 61);
        PCALL_forceclose(0);
        finish();
        recorder = {};
    }
    DISP_settings.width = 640;
    DISP_settings.height = 480;
    GAME_field.fonts[0] = GAME_field.fonts[1] = GAME_field.fonts[2] = 0;
}

} // namespace

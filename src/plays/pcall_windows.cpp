// The play-calling screen's eight sliding objects, the side markers and
// scroll bars, the flip, the mouse's box and arrow codes, and the helpers of
// the miniature formation's labels and the timeout markers.
#include "plays/pcall.h"

#include "frontend/scrollbar.h"
#include "game/state.h"
#include "graphics/box.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/pointer.h"
#include "platform/build.h"
#include "platform/framestate.h"

namespace {

// Each object's place at 640 x 480: the header pieces along the top, the
// defence's windows in the upper half, the offence's in the lower half.
struct Home {
    int16_t x, y;
};
// In the object order given for LAYOUTS below. A side's family and play windows share one place,
// since PCALL_showplaywindow and PCALL_showfamilywindow show one and hide the other.
constexpr Home HOMES[PCALL_OBJECTS] = {{0, 0}, {320, 0}, {0, 40}, {0, 40}, {0, 260}, {0, 260}, {0, 260}, {0, 40}};

// The prm layouts of the objects (header A, header B, defence family, defence
// play, offence family, offence play, offence-ready, defence-ready): the
// ordinary game's, then the play editor's layouts A and B; pigskin3d's, then
// pigskinsw's, whose side windows are other prims.
constexpr uint16_t LAYOUTS[2][3][PCALL_OBJECTS] = {{{392, 352, 408, 360, 400, 368, 432, 440},
                                                    {392, 472, 496, 496, 400, 368, 432, 440},
                                                    {392, 488, 408, 360, 480, 480, 432, 440}},
                                                   {{392, 352, 424, 376, 416, 384, 432, 440},
                                                    {392, 472, 504, 504, 416, 384, 432, 440},
                                                    {392, 488, 424, 376, 512, 512, 432, 440}}};
// In layout B the offence's family window stands this much higher.
constexpr int16_t LAYOUTBRAISE = 65;
// Matches the -50 that PCALL_placeoffscreen gives the practice windows.
constexpr int32_t PRACTICE_BARSHIFT = 50; // pixels left and up

// The display objects behind PCALL_screen. The rest of the code changes the places and flags in
// PCALL_screen, and PCALL_syncobjects carries them over to these objects.
struct Objects {
    // Set by PCALL_setparent and kept through a teardown, so the windows can be built again under
    // it.
    DisplayLayer* parent = nullptr;
    DisplayObject* group = nullptr;
    DisplayObject* objects[PCALL_OBJECTS] = {};
    // The visibility last given to each object, so that PCALL_syncobjects calls OBJ_show or
    // OBJ_hide just when it differs from the wanted one.
    uint8_t shown[PCALL_OBJECTS] = {};
    ScrollBar* bars[4] = {};              // the family bars (defence, offence), then the page bars
    DisplayObject* cursor[2] = {};        // by side
    DisplayObject* highlights[2][3] = {}; // by side and column
    uint8_t markers[2][2] = {};           // cursor, highlights shown
};
Objects objects;

// What centres a 640 x 480 layout on this display.
int16_t centrex()
{
    return static_cast<int16_t>(DISP_width() != 0 ? (DISP_width() - 640) / 2 : 0);
}

int16_t centrey()
{
    return static_cast<int16_t>(DISP_height() != 0 ? (DISP_height() - 480) / 2 : 0);
}

// The side markers: a marching outline from black to white, at the 640 x
// 480 layout's places (the box's drawing centres them).
DisplayObject* marker(int16_t x, int16_t y, int16_t width, int16_t height)
{
    BoxPrimInstance box;
    box.kind = BOX_MARCHING;
    box.first = {0, 0, 0};
    box.second = {255, 255, 255};
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    box.speed = 2;
    box.divisor = 4;
    box.dashlength = 16;
    DisplayObject* object = OBJ_create(GROUP_layer(objects.group), BOX_TYPE, &box);
    if (object != nullptr) OBJ_hide(object);
    return object;
}

// The cursor box frames the whole row of highlights: three of 128 pixels at steps of 138 end at 2
// * 138 + 128 = 404, its width. In practice the row starts 50 pixels further left, as the windows
// do.
void createmarkers(int32_t side)
{
    const int16_t left = PCALL_practice() ? 122 : 172;
    const bool defence = side == PCALL_DEFENCE;
    objects.cursor[side] = marker(left, defence ? 61 : 286, 404, 143);
    for (int16_t column = 0; column < 3; ++column)
        objects.highlights[side][column] =
            marker(static_cast<int16_t>(left + 138 * column), defence ? 78 : 303, 128, 91);
    objects.markers[side][0] = objects.markers[side][1] = 0;
}

void showmarker(DisplayObject* object, bool shown)
{
    if (object == nullptr) return;
    if (shown)
        OBJ_show(object);
    else
        OBJ_hide(object);
}

// The bar number stored in scroll.user comes back here and tells PCALL_scrolldrag which side and
// list moved.
void barmoved(ScrollBar*, intptr_t bar)
{
    PCALL_scrolldrag(static_cast<int32_t>(bar));
}

// A family bar on each family window, a page bar on each play window; a bar
// of a side that has not the mouse only shows where the side is (but in
// practice, where the mouse serves both).
void createscrollbars()
{
    PlayCallScreen& screen = PCALL_screen;
    for (int32_t bar = 0; bar < 4; ++bar) {
        const int32_t side = bar & 1;
        const bool page = bar >= 2;
        ScrollBarSetup scroll;
        scroll.prim = objects.objects[page ? (side == PCALL_OFFENCE ? PCALL_OFFPLAY : PCALL_DEFPLAY)
                                           : (side == PCALL_OFFENCE ? PCALL_OFFFAMILY : PCALL_DEFFAMILY)];
        if (scroll.prim == nullptr) continue;
        scroll.track = PCALL_BARTRACK;
        scroll.thumb = PCALL_BARTHUMB;
        // The bar works on the screen's own position field, element 1 of the pair; element 0 is
        // the range. PCALL_scrolldrag reads the new position from there.
        scroll.value = page ? &screen.pagebar[side][1] : &screen.familybar[side][1];
        // The page bar's 10 is a starting value that PCALL_refreshbars replaces with the page
        // range; a negative family range becomes 0.
        scroll.maximum =
            page ? 10 : static_cast<int16_t>(screen.familybar[side][0] > 0 ? screen.familybar[side][0] : 0);
        scroll.flags = UI_BARHORIZONTAL;
        if (side != screen.mouseside && !PCALL_practice()) scroll.flags |= UI_BARNOPOINTER;
        scroll.routine = barmoved;
        scroll.user = bar;
        objects.bars[bar] = UI_scrollbarcreate(&scroll);
    }
}

// Clears each pointer after destroying its bar, so that PCALL_refreshbars skips it.
void destroyscrollbars()
{
    for (ScrollBar*& bar : objects.bars) {
        UI_scrollbardestroy(bar);
        bar = nullptr;
    }
}

// Hot-spot handlers: the value is the side whose window carries the spot.
void practiceclear(intptr_t side)
{
    if (PCALL_practice() && side == PCALL_DEFENCE && (PCALL_sides[PCALL_OFFENCE].requests & PCALL_MODELOCKED) == 0)
        PCALL_screen.mousemask = 0;
}

// The key the spot was registered under is also the code PCALL_boxclick decodes, so the key lists
// in hotspots and its cases must agree.
int32_t boxpress(int32_t, int32_t key, intptr_t side)
{
    const int32_t answer = PCALL_boxclick(key);
    practiceclear(side);
    return answer;
}

// Unlike the boxes, the arrows are told apart by the sub-prim's reference, since all of them are
// registered under key 1.
int32_t arrowpress(int32_t reference, int32_t, intptr_t side)
{
    const int32_t answer = PCALL_arrowclick(reference);
    practiceclear(side);
    return answer;
}

int32_t hover(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(1);
    return 1;
}

int32_t unhover(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(0);
    return 1;
}

// Makes one keyed box of a window clickable and gives it the hover shape. The side travels in the
// record's value and comes back as the handlers' last argument. A null window is skipped, so
// callers need not test for it.
void boxspot(DisplayObject* window, int32_t key, int32_t side)
{
    if (window == nullptr) return;
    PrimOverride record;
    prmClearOverride(&record);
    record.press = boxpress;
    record.enter = hover;
    record.leave = unhover;
    record.flags = PRM_ITEMENABLED;
    record.value = side;
    prmSetOverrideByKey(&PRM_instance(window)->head, key, &record);
}

// The mouse side's windows: the arrows of sub-prims 0 and 1 (their code
// the sub-prim's reference), the boxes by their keys, the timeout and flip
// spots of the header pieces.
void hotspots(int32_t side)
{
    const bool offence = side == PCALL_OFFENCE;
    DisplayObject* family = objects.objects[offence ? PCALL_OFFFAMILY : PCALL_DEFFAMILY];
    DisplayObject* play = objects.objects[offence ? PCALL_OFFPLAY : PCALL_DEFPLAY];
    for (DisplayObject* window : {family, play}) {
        if (window == nullptr) continue;
        for (int32_t sub = 0; sub < 2; ++sub) {
            SubPrim* arrows = prmGetSubPrim(PRM_instance(window), sub);
            if (arrows == nullptr) continue;
            PrimOverride record;
            prmClearOverride(&record);
            record.press = arrowpress;
            record.flags = PRM_ITEMENABLED;
            record.value = side;
            prmSetOverrideByKey(arrows, 1, &record);
        }
    }
    // The family window's two buttons, then the play window's nine play boxes and four buttons.
    for (int32_t key : {12, 18})
        boxspot(family, key, side);
    for (int32_t key : {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17})
        boxspot(play, key, side);
    // Key 13 calls the offence's timeout and 10 the defence's. Key 11, the flip, is given to the
    // offence alone.
    boxspot(objects.objects[PCALL_HEADERB], offence ? 13 : 10, side);
    if (offence) boxspot(objects.objects[PCALL_HEADERA], 11, side);
}

// Does nothing without a parent or while a group exists, so a second build cannot create the
// objects twice. The windows come before the hot spots and scroll bars, which look them up in
// objects.objects.
void createobjects()
{
    if (objects.parent == nullptr || objects.group != nullptr) return;
    objects.group = OBJ_create(objects.parent, OBJ_GROUP, nullptr);
    if (objects.group == nullptr) return;
    const int32_t set = PCALL_layoutset();
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        PrmCreate create;
        create.prim = PCALL_layout(BUILD_variant.playcalllayouts, set, object);
        create.strings = PCALL_strings();
        objects.objects[object] = OBJ_create(GROUP_layer(objects.group), PRM_TYPE, &create);
        // Counts the new object as visible, so the first PCALL_syncobjects hides those whose place
        // is not shown.
        objects.shown[object] = 1;
        // The family windows place the miniature formation's pictures from their own positions.
        if (objects.objects[object] != nullptr && (object == PCALL_DEFFAMILY || object == PCALL_OFFFAMILY))
            prmSetFlags(objects.objects[object], PRM_PICTURERELATIVE);
    }
    createmarkers(PCALL_OFFENCE);
    createmarkers(PCALL_DEFENCE);
    // A negative side means that no side has the mouse, and no hot spots are made. In practice the
    // mouse serves both sides, so the other one gets its spots too.
    const int32_t mouse = PCALL_screen.mouseside;
    if (mouse >= 0) hotspots(mouse);
    if (mouse >= 0 && PCALL_practice()) hotspots(1 - mouse);
    createscrollbars();
}

// The two header pieces slide sideways, the other six objects up or down.
bool slidesinx(int32_t object)
{
    return object == PCALL_HEADERA || object == PCALL_HEADERB;
}

// Returns a reference to the one coordinate that slides, so callers can read or move an object
// without knowing its direction. The other coordinate is left alone during a slide.
int16_t& axis(PcallPlace& place, int32_t object)
{
    return slidesinx(object) ? place.x : place.y;
}

// Steps every object toward its target once per game tick of the frame;
// true once all eight stand there.
bool stepall()
{
    bool arrived = true;
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        PcallPlace& place = PCALL_screen.places[object];
        int16_t& at = axis(place, object);
        for (int32_t tick = 0; tick < VIEW_frameticks && at != place.target; ++tick)
            at = static_cast<int16_t>(PCALL_step(at, place.target));
        if (at != place.target) arrived = false;
    }
    return arrived;
}

// How far an object is moved off the screen on this display.
int32_t offscreen(int32_t object, bool out)
{
    const int32_t width = DISP_width() != 0 ? DISP_width() : 640;
    const int32_t height = DISP_height() != 0 ? DISP_height() : 480;
    return PCALL_offscreen(object, width, height, out);
}

} // namespace

// Copies the current ranges into the existing bars and updates them; a negative range, as from an
// empty list, becomes 0.
void PCALL_refreshbars()
{
    PlayCallScreen& screen = PCALL_screen;
    for (int32_t bar = 0; bar < 4; ++bar) {
        ScrollBar* b = objects.bars[bar];
        if (b == nullptr) continue;
        const int16_t range = bar < 2 ? screen.familybar[bar & 1][0] : screen.pagebar[bar & 1][0];
        b->maximum = range > 0 ? range : 0;
        UI_scrollbarupdate(b);
    }
}

// The play editor's layout A when its edited play is of the side it
// practises against, else B; the ordinary game's otherwise.
int32_t PCALL_layoutset()
{
    const int32_t editor = PCALL_practice() ? GAME_state.practiceeditor : 0;
    if (editor != 1 && editor != 2) return 0;
    return GAME_state.practicekind == (editor == 1 ? 1 : 0) ? 1 : 2;
}

DisplayObject* PCALL_object(int32_t object)
{
    return object >= 0 && object < PCALL_OBJECTS ? objects.objects[object] : nullptr;
}

// Which 0 is the side's cursor box, 1 to 3 its column highlights. The result is also null while
// the markers do not exist.
DisplayObject* PCALL_marker(int32_t side, int32_t which)
{
    if (side < 0 || side > 1 || which < 0 || which > 3) return nullptr;
    return which == 0 ? objects.cursor[side] : objects.highlights[side][which - 1];
}

ScrollBar* PCALL_bar(int32_t bar)
{
    return bar >= 0 && bar < 4 ? objects.bars[bar] : nullptr;
}

// Returns 0 for an index out of range. Build 0, set 1, object 2 gives 496, the defence's family
// window in layout A.
uint16_t PCALL_layout(int32_t build, int32_t set, int32_t object)
{
    if (build < 0 || build > 1 || set < 0 || set > 2 || object < 0 || object >= PCALL_OBJECTS) return 0;
    return LAYOUTS[build][set][object];
}

// Must come before PCALL_buildwindows, which creates nothing under a null parent. The parent must
// stay the same until the teardown, as the group is destroyed through it.
void PCALL_setparent(DisplayLayer* parent)
{
    objects.parent = parent;
}

// Brings the display objects into line with PCALL_screen. Changes to places, flags or texts made
// elsewhere in this file appear on the screen through this call.
void PCALL_syncobjects()
{
    // Read once before the loop, because reading clears the flag; asked per object, it would
    // refresh just the first window.
    const bool refresh = PCALL_textschanged();
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        DisplayObject* o = objects.objects[object];
        if (o == nullptr) continue;
        // The centring of the 640 x 480 layout, and the slide from there.
        const PcallPlace& place = PCALL_screen.places[object];
        // The offset is counted from the home place, which the layout already contains. On an 800
        // x 600 display an offence window with home y 260, now at y 440, gets 60 + 440 - 260 =
        // 240. In layout B the raised family window rests at 195 and so keeps an offset 65 smaller
        // than its centring.
        prmSetScreenOffset(o, static_cast<int16_t>(centrex() + place.x - HOMES[object].x),
                           static_cast<int16_t>(centrey() + place.y - HOMES[object].y));
        if (place.shown != objects.shown[object]) {
            objects.shown[object] = place.shown;
            if (place.shown != 0)
                OBJ_show(o);
            else
                OBJ_hide(o);
        }
        if (refresh) prmRefresh(o);
    }
    for (int32_t side = 0; side < 2; ++side) {
        const uint8_t want[2] = {PCALL_screen.cursorbox[side], PCALL_screen.highlights[side]};
        for (int32_t kind = 0; kind < 2; ++kind) {
            // Touches the outlines just when the wanted state differs from the last one set; the
            // three highlights of a side switch together.
            if (want[kind] == objects.markers[side][kind]) continue;
            objects.markers[side][kind] = want[kind];
            if (kind == 0)
                showmarker(objects.cursor[side], want[kind] != 0);
            else
                for (DisplayObject* box : objects.highlights[side])
                    showmarker(box, want[kind] != 0);
        }
    }
}

// Moves an eighth of the remaining way, so a slide starts fast and slows down: from 240 toward 0
// it goes to 210, then 184. Below eight pixels the division gives 0 and the step becomes one
// pixel, without which the object would stop short. It does not overshoot, so callers may test for
// equality.
int32_t PCALL_step(int32_t current, int32_t target)
{
    if (current == target) return current;
    int32_t d = (target - current) / 8;
    if (d == 0) d = target > current ? 1 : -1;
    return current + d;
}

// Gives a signed distance along the object's sliding axis. At 640 x 480 the headers go 620 left,
// the defence's windows 240 up and the offence's 240 down; at 800 x 600 these become 700, 300 and
// 300. The ready panels use 180, or 240 on the larger display.
int32_t PCALL_offscreen(int32_t object, int32_t width, int32_t height, bool out)
{
    const int32_t across = (width - 640) / 2 + 620;
    const int32_t half = (height - 480) / 2 + 240;
    const int32_t panel = (height - 480) / 2 + 180;
    if (slidesinx(object)) return -across;
    if (object == PCALL_DEFFAMILY || object == PCALL_DEFPLAY) return -half;
    if (object == PCALL_OFFFAMILY || object == PCALL_OFFPLAY) return half;
    // The defence's ready panel is the one object whose direction depends on the phase: it is
    // placed below for the slide in and leaves upward.
    if (object == PCALL_DEFREADY && out) return -panel;
    return panel;
}

// Resets every place and flag to the opening state, then creates the objects. Both family windows
// start shown, the play and ready windows hidden. The flags take effect at the next
// PCALL_syncobjects.
void PCALL_buildwindows()
{
    PlayCallScreen& screen = PCALL_screen;
    const bool editor = PCALL_practice() && (GAME_state.practiceeditor == 1 || GAME_state.practiceeditor == 2);
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        PcallPlace& place = screen.places[object];
        place.x = HOMES[object].x;
        place.y = HOMES[object].y;
        // The raise must come before home and target are copied from the place, or the window
        // would slide to the unraised position.
        if (object == PCALL_OFFFAMILY && PCALL_layoutset() == 2) place.y = static_cast<int16_t>(place.y - LAYOUTBRAISE);
        place.home = axis(place, object);
        place.target = place.home;
    }
    auto show = [&](int32_t object, bool shown) { screen.places[object].shown = shown ? 1 : 0; };
    // The play editor has neither header piece; other practice keeps the first and loses the
    // second.
    show(PCALL_HEADERA, !editor);
    show(PCALL_HEADERB, !PCALL_practice());
    show(PCALL_DEFFAMILY, true);
    show(PCALL_OFFFAMILY, true);
    show(PCALL_DEFPLAY, false);
    show(PCALL_OFFPLAY, false);
    show(PCALL_OFFREADY, false);
    show(PCALL_DEFREADY, false);
    for (int32_t side = 0; side < 2; ++side) {
        screen.cursorbox[side] = 0;
        screen.highlights[side] = 0;
    }
    screen.bars = 1;
    PCALL_fieldfonts();
    PCALL_teamart();
    PCALL_installpictures();
    createobjects();
}

// Sets each target to the resting place and then moves the object away from it, ready for
// PCALL_slidein. At 640 x 480 the defence's family window gets target 40 and starts at -200.
void PCALL_placeoffscreen()
{
    PlayCallScreen& screen = PCALL_screen;
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        PcallPlace& place = screen.places[object];
        // Read before the coordinate is moved below; taken afterwards, the target would be the
        // place off the screen.
        place.target = axis(place, object);
        // In practice the objects rest 50 pixels further left. The first header slides in x, so
        // its target changes; the others slide in y, so their x is set at once.
        if (PCALL_practice() && object != PCALL_HEADERB) {
            if (object == PCALL_HEADERA)
                place.target = -50;
            else
                place.x = -50;
        }
        int16_t& at = axis(place, object);
        at = static_cast<int16_t>(at + offscreen(object, false));
    }
}

// Meant to be called repeatedly: each call moves the objects, and the part after stepall runs once
// all of them have arrived. Then input is opened up and playcallstate goes to 3.
void PCALL_slidein()
{
    PlayCallScreen& screen = PCALL_screen;
    if (!stepall()) return;
    CTRL_setpressmask(PCALL_PRESSMASK);
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        PcallPlace& place = screen.places[object];
        // Prepares the way out while the objects rest at their places; PCALL_slideout just steps
        // toward these targets. At 640 x 480 an offence window at y 260 gets target 500.
        place.target = static_cast<int16_t>(axis(place, object) + offscreen(object, true));
    }
    // The flag records that the context was pushed, so that PCALL_teardownwindows pops it exactly
    // once, and a session without a mouse side pops nothing.
    if (screen.mouseside >= 0 && !screen.mousepushed) {
        MOUSE_pushcontext(0, MOUSE_MODEPLAYCALL);
        screen.mousepushed = 1;
    }
    // In practice the windows stand 50 pixels further left: so do the bars.
    if (PCALL_practice())
        for (ScrollBar* bar : objects.bars)
            UI_scrollbarmove(bar, -PRACTICE_BARSHIFT, -PRACTICE_BARSHIFT);
    GAME_play.playcallstate = 3;
}

// Relies on the targets PCALL_slidein left. The windows-up mode bit and playcallstate change after
// the last object is gone, not when the slide starts.
void PCALL_slideout()
{
    if (!stepall()) return;
    PCALL_sides[PCALL_DEFENCE].requests &= static_cast<uint16_t>(~PCALL_MODEWINDOWSUP);
    GAME_play.playcallstate = 7;
}

// Changes PCALL_screen alone; the display follows at the next PCALL_syncobjects. The cursor box
// belongs to the family window and the highlights to the play window, so one goes off as the other
// takes the side's markersshown.
void PCALL_showplaywindow(int32_t side)
{
    PlayCallScreen& screen = PCALL_screen;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFFAMILY : PCALL_DEFFAMILY].shown = 0;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFPLAY : PCALL_DEFPLAY].shown = 1;
    screen.cursorbox[side] = 0;
    screen.highlights[side] = PCALL_sides[side].markersshown;
}

void PCALL_showfamilywindow(int32_t side)
{
    PlayCallScreen& screen = PCALL_screen;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFFAMILY : PCALL_DEFFAMILY].shown = 1;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFPLAY : PCALL_DEFPLAY].shown = 0;
    screen.cursorbox[side] = PCALL_sides[side].markersshown;
    screen.highlights[side] = 0;
}

// Leaves the side's ready panel as it is; PCALL_showready handles that separately.
void PCALL_hideside(int32_t side)
{
    PlayCallScreen& screen = PCALL_screen;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFFAMILY : PCALL_DEFFAMILY].shown = 0;
    screen.places[side == PCALL_OFFENCE ? PCALL_OFFPLAY : PCALL_DEFPLAY].shown = 0;
    screen.cursorbox[side] = 0;
    screen.highlights[side] = 0;
}

void PCALL_showready(int32_t side)
{
    PCALL_screen.places[side == PCALL_OFFENCE ? PCALL_OFFREADY : PCALL_DEFREADY].shown = 1;
}

// Works out from each side's state and mode bits which window should be up, and requests its
// titles, labels and names again.
void PCALL_restorewindows()
{
    const bool practice = PCALL_practice();
    // The offence goes first because the defence's turn can set its state to PCALL_DONE, and the
    // offence's test of the other side must see the state from before that.
    for (int32_t side = PCALL_OFFENCE; side >= PCALL_DEFENCE; --side) {
        PlayCallSide& s = PCALL_sides[side];
        PlayCallSide& other = PCALL_sides[1 - side];
        s.requests |= PCALL_REQTITLES | PCALL_REQLABELS | PCALL_REQNAMES;
        const bool off =
            practice && (side == PCALL_OFFENCE ? GAME_state.practiceoffenceoff : GAME_state.practicedefenceoff);
        // A finished or switched-off side is hidden and its pending family, set and page requests
        // are dropped. Its ready panel shows while the other side is still choosing, but not in
        // practice.
        if (s.state == PCALL_DONE || off) {
            PCALL_hideside(side);
            if (other.state != PCALL_DONE && !practice) PCALL_showready(side);
            s.requests &= static_cast<uint16_t>(~(PCALL_REQFAMILY | PCALL_REQSET | PCALL_MODETOPAGE));
            if (side == PCALL_DEFENCE) {
                s.markersshown = 0;
                s.state = PCALL_DONE;
            }
        } else if ((s.requests & (PCALL_MODEFAMILY | PCALL_MODESET)) == 0) {
            PCALL_showplaywindow(side);
        } else {
            PCALL_showfamilywindow(side);
        }
        // Happens between the two turns, so the defence's window comes back without its markers.
        if (practice && side == PCALL_OFFENCE) PCALL_sides[PCALL_DEFENCE].markersshown = 0;
    }
}

// The mode bit works as a one-time request: it is cleared after the toggle, or each further call
// would flip the formation back again. The flip state changes before PCALL_showflip is called.
void PCALL_flip()
{
    PlayCallSide& offence = PCALL_sides[PCALL_OFFENCE];
    if ((offence.requests & PCALL_MODEFLIP) == 0) return;
    PCALL_shared.flip ^= PCALL_FLIPPED;
    PCALL_showflip();
    offence.requests &= static_cast<uint16_t>(~PCALL_MODEFLIP);
}

// Draws the diagrams of each side that asked for them and clears the request, so several changes
// before this call cost one drawing.
void PCALL_redrawrequests()
{
    for (int32_t side = 0; side < 2; ++side) {
        PlayCallSide& s = PCALL_sides[side];
        if ((s.requests & PCALL_REQDIAGRAMS) == 0) continue;
        PCALL_drawdiagrams(side);
        s.requests &= static_cast<uint16_t>(~PCALL_REQDIAGRAMS);
    }
}

// Undoes PCALL_buildwindows and the mouse context of PCALL_slidein. With the pointers cleared,
// PCALL_syncobjects skips the windows, and the null group lets the next build create them anew.
void PCALL_teardownwindows()
{
    PlayCallScreen& screen = PCALL_screen;
    for (PcallPlace& place : screen.places)
        place.shown = 0;
    PCALL_restorepictures();
    // The bars go before the group, since they were created on windows inside it.
    destroyscrollbars();
    if (objects.group != nullptr) OBJ_destroy(objects.parent, objects.group);
    objects.group = nullptr;
    for (DisplayObject*& o : objects.objects)
        o = nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        objects.cursor[side] = nullptr;
        for (DisplayObject*& box : objects.highlights[side])
            box = nullptr;
    }
    if (screen.mousepushed) {
        MOUSE_popcontext(MOUSE_MODEPLAYCALL);
        screen.mousepushed = 0;
    }
    screen.bars = 0;
}

// Turns a bar's new position into cursors and groups, then requests what must be redrawn. The
// family bars ask for titles and labels, the page bars for diagrams and names.
void PCALL_scrolldrag(int32_t bar)
{
    // Bars 0, 1 the family bars of the defence and the offence, 2, 3 their page bars.
    PlayCallScreen& screen = PCALL_screen;
    const int32_t side = bar & 1;
    PlayCallSide& s = PCALL_sides[side];
    if (bar < 2) {
        // In practice the defence chooses only once the offence is locked:
        // its bar goes back to the top until then.
        if (side == PCALL_DEFENCE && PCALL_practice() &&
            (PCALL_sides[PCALL_OFFENCE].requests & PCALL_MODELOCKED) == 0) {
            screen.familybar[side][1] = 0;
            return;
        }
        const int16_t position = screen.familybar[side][1];
        // While the offence picks a set, its family bar runs through the sets of the chosen
        // family. Otherwise the bar moves the family cursor, and the set group follows from the
        // family it lands on.
        if (side == PCALL_OFFENCE && (s.requests & PCALL_MODESET) != 0) {
            s.setcursor = position;
            screen.familybar[side][0] = static_cast<int16_t>(PCALL_count(side, s.setgroup) - 1);
        } else {
            s.familycursor = position;
            s.setgroup = static_cast<int16_t>(PCALL_item(side, s.group, s.familycursor).link);
            const int32_t editor = PCALL_practice() ? GAME_state.practiceeditor : 0;
            // The range is the last reachable index. In the play editor the last two entries are
            // left out: eight families give 5 there and 7 elsewhere.
            screen.familybar[side][0] =
                static_cast<int16_t>(PCALL_count(side, s.group) - (editor == 1 || editor == 2 ? 3 : 1));
        }
        s.requests |= PCALL_REQTITLES | PCALL_REQLABELS;
    } else {
        // One bar step moves the page by three entries, so position 2 starts it at entry 6.
        s.pagestart = static_cast<int16_t>(screen.pagebar[side][1] * 3);
        // Twenty plays give a range of 6. The cast makes the subtraction signed, so an empty group
        // gives -1 / 3 = 0.
        screen.pagebar[side][0] = static_cast<int16_t>((static_cast<int32_t>(PCALL_count(side, s.playgroup)) - 1) / 3);
        s.requests |= PCALL_REQDIAGRAMS | PCALL_REQNAMES;
    }
    // Comes last because a family bar may just have changed the set group or the set cursor it is
    // looked up by.
    s.playgroup = static_cast<int16_t>(PCALL_item(side, s.setgroup, s.setcursor).link);
}

// Turns an arrow's reference into the direction button it stands for. The mask is cleared first,
// so an unknown code leaves no button pressed from an earlier click.
int32_t PCALL_arrowclick(int32_t code)
{
    PlayCallScreen& screen = PCALL_screen;
    screen.mousemask = 0;
    switch (code) {
    case 0:
        screen.mousemask = PCALL_UP;
        break;
    case 1:
        screen.mousemask = PCALL_DOWN;
        break;
    case 24:
    case 28:
        screen.mousemask = PCALL_LEFT;
        break;
    case 25:
    case 29:
        screen.mousemask = PCALL_RIGHT;
        break;
    default:
        break;
    }
    return 1;
}

// Turns a box key into the buttons a controller player would press, so a click acts through
// mousemask; the timeouts are called directly and leave the mask at 0.
int32_t PCALL_boxclick(int32_t code)
{
    static constexpr ControllerButtons COLUMNS[3] = {PCALL_B1, PCALL_B2, PCALL_B3};
    static constexpr ControllerButtons ROWS[3] = {PCALL_B5, 0, PCALL_B7};
    PlayCallScreen& screen = PCALL_screen;
    screen.mousemask = 0;
    if (code >= 1 && code <= 9) {
        // The play boxes are numbered three to a column button, and the place within the three
        // adds B5, nothing or B7. Box 6 gives B2 with B7, box 5 gives B2 alone.
        screen.mousemask = COLUMNS[(code - 1) / 3] | ROWS[(code - 1) % 3];
    } else {
        switch (code) {
        case 10:
            PCALL_calls.calltimeout(GAME_play.defence);
            break;
        case 13:
            PCALL_calls.calltimeout(GAME_play.offence);
            break;
        case 11:
            screen.mousemask = PCALL_B6;
            break;
        case 12:
        case 16:
            screen.mousemask = PCALL_B2;
            break;
        case 14:
        case 18:
            screen.mousemask = PCALL_B4;
            break;
        case 15:
            screen.mousemask = PCALL_B1;
            break;
        case 17:
            screen.mousemask = PCALL_B3;
            break;
        default:
            break;
        }
    }
    return 1;
}

// Marks the first left entries with 1: two left give 1, 1, 0. Zero or less marks none, three or
// more mark all.
void PCALL_timeoutentries(int32_t, int32_t left, uint8_t out[3])
{
    for (int32_t i = 0; i < 3; ++i)
        out[i] = i < left ? 1 : 0;
}

// Letters give 0 to 25 and digits 26 to 35, so '7' is 33; the hyphen is 36. Space and apostrophe
// give -1, and anything else, lower-case letters included, shares 37.
int32_t PCALL_labelcode(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    if (c == '-') return 36;
    if (c == ' ' || c == '\'') return -1;
    return 37;
}

// Finds the slot that changes places with this one in a mirrored formation, comparing the low six
// bits of the codes. Codes 5 and 9 are partners, as are 6 and 8: a 5 in slot 2 with a 9 in slot 7
// gives 7. The first match wins, and without one the slot itself is returned. The slot must be 0
// to 10.
int32_t PCALL_mirrorslot(const uint8_t codes[11], const uint8_t variants[11], int32_t slot)
{
    const uint8_t code = codes[slot] & 0x3F;
    int32_t partner = -1;
    if (code == 5 || code == 9 || code == 6 || code == 8) {
        const uint8_t want = code == 5 ? 9 : code == 9 ? 5 : code == 6 ? 8 : 6;
        for (int32_t i = 0; i < 11 && partner < 0; ++i)
            if ((codes[i] & 0x3F) == want) partner = i;
    } else if (code == 3) {
        for (int32_t i = 0; i < 11 && partner < 0; ++i)
            if (i != slot && (codes[i] & 0x3F) == 3 && variants[i] != variants[slot]) partner = i;
    }
    return partner < 0 ? slot : partner;
}

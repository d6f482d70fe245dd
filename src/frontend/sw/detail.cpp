// pigskinsw's DETAILsetting screens: the front end's (players, field detail,
// weather, shadows, the screen sizes the display runs at both depths, audio,
// and AUTO DETECT shown disabled) and the in-game one; and the machine test,
// which steps through presets of players, shadows and field detail while a
// recorded replay keeps 12 frames a second.
#include "frontend/detail.h"
#include "frontend/sw/swdetail.h"

#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/toolkit.h"
#include "game/pause.h"
#include "game/replay.h"
#include "game/setup.h"
#include "host/clock.h"
#include "platform/archive.h"
#include "platform/report.h"
#include "platform/save.h"
#include "scene/stadium.h"
#include "scene/uniform.h"
#include "softbuild/display.h"
#include "sound/fx.h"

// Edits the detail settings on two screens and finds them by a timed test. Each screen copies the
// user settings into choice sets on entry and writes them back when it is left. DETAIL_autodetect
// saves the settings, applies the first preset and sets the test's game kind; FE_machinetestframe
// then passes each frame's time to DETAIL_testframetime, which rates the views and steps through
// the presets. The next entry to the front end's screen calls DETAIL_testresult, which keeps the
// outcome or restores the saved settings.
const DetailPreset DETAIL_presets[DETAIL_PRESETS] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                                     {1, 0, 1}, {1, 1, 1}, {1, 1, 1}};
// The weights add up to 1.0, so the score is a weighted mean of the views' rates and can be
// compared with DETAIL_ENOUGH directly. A changed weight needs another changed to match.
const DetailView DETAIL_views[DETAIL_VIEWS] = {{"LOS", 0.2f},           {"DELVO SPIN", 0.1f}, {"BLIMP", 0.1f},
                                               {"DIVE AT DELVO", 0.1f}, {"DEF VIEW", 0.2f},   {"HAND OFF", 0.1f},
                                               {"END ZONE VIEW", 0.1f}, {"In the line", 0.1f}};
// Lives outside the screens because a test begins on the detail screen and its result is read when
// that screen is next entered.
DetailTest DETAIL_test = {};

namespace {

constexpr uint32_t WORKSLOTS = 181;
constexpr uint32_t HOLDINGDIRECTORY = 1080;
constexpr uint32_t REPLAYSKIP = 24; // the entry's bytes before the recorded play
constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr uint8_t NOCALL = UI_ITEMNOCALL;
// This program's field detail is the byte the other program keeps its
// stadium detail in: the game's scene reads it there.
constexpr uint32_t FIELDDETAIL = USET_STADIUM;

ChoiceEntry LOWHIGH[2] = {{"LOW", 0}, {"HIGH", 0}};
ChoiceEntry OFFON[2] = {{"OFF", 0}, {"ON", 0}};
ChoiceEntry SIZES[3] = {{"640 X 480", 0}, {"800 X 600", 0}, {"1024 X 768", 0}};
ChoiceEntry AUDIOLEVELS[4] = {{"OFF", 0}, {"LOW", 0}, {"MEDIUM", 0}, {"HIGH", 0}};

// The order must match detailitems, and up to ROWAUDIO also detailsets. AUTO DETECT has no
// choices, so there are six sets for seven rows.
enum DetailRow : int32_t { ROWPLAYERS, ROWFIELD, ROWWEATHER, ROWSHADOWS, ROWSIZE, ROWAUDIO, ROWAUTODETECT, ROWS };

ChoiceSet detailsets[6] = {{2, 0, LOWHIGH}, {2, 0, OFFON}, {2, 0, OFFON},
                           {2, 0, OFFON},   {3, 0, SIZES}, {4, 0, AUDIOLEVELS}};

void autodetectaction(MenuItem*)
{
    DETAIL_autodetect();
}

MenuItem detailitems[ROWS] = {
    {"PLAYERS", CHOICE, NOCALL, &detailsets[ROWPLAYERS], nullptr},
    {"FIELD DETAIL", CHOICE, NOCALL, &detailsets[ROWFIELD], nullptr},
    {"WEATHER", CHOICE, NOCALL, &detailsets[ROWWEATHER], nullptr},
    {"SHADOWS", CHOICE, NOCALL, &detailsets[ROWSHADOWS], nullptr},
    {"SCREEN RES", CHOICE, NOCALL, &detailsets[ROWSIZE], nullptr},
    {"AUDIO", CHOICE, NOCALL, &detailsets[ROWAUDIO], nullptr},
    {"AUTO DETECT", 0, UI_ITEMSKIP, nullptr, autodetectaction},
};
const char* detailtexts[FE_MENUSLOTS] = {};
MessageLines detailstrings = {FE_MENUSLOTS, detailtexts};
MenuSpec detailspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0,    nullptr, 0,           FE_FIRSTSLOT,
                       FE_secondslot(FE_DETAILROWS),      ROWS, ROWS,    detailitems, &detailitems[0]};
OptionList detaillist = {};
const OptionListSpec DETAILLIST = {&detaillist,    &detailspec,       &detailstrings,
                                   FE_PRIM_DETAIL, FE_PRIM_DETAILBAR, {FE_PRIM_MENUPOPUP, -1},
                                   MENU_SLIDENONE};

// Any stored value but 0 becomes 1, which keeps it a valid index into a two-entry choice set.
uint8_t onoff(uint32_t offset)
{
    return USET_u8(offset) ? 1 : 0;
}

void detailenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    // The sizes are counted before the stored width is read, since the count may lower that width
    // and also limits the choice below.
    detailsets[ROWSIZE].count = static_cast<uint8_t>(DETAIL_offersizes());
    // Must come before the choice sets are filled: after a cancelled test it restores the settings
    // they are read from.
    DETAIL_testresult();
    detailsets[ROWPLAYERS].current = USET_u8(USET_PLAYERS) ? 1 : 0;
    detailsets[ROWFIELD].current = onoff(FIELDDETAIL);
    detailsets[ROWWEATHER].current = onoff(USET_WEATHER);
    detailsets[ROWSHADOWS].current = onoff(USET_SHADOWS);
    uint16_t width = USET_u16(USET_SCREENWIDTH);
    uint8_t size = width == 640 ? 0 : width == 800 ? 1 : 2;
    // A width other than 640 or 800 counts as index 2. If only two sizes are offered, that index
    // is out of range and the choice falls back to 640 X 480.
    detailsets[ROWSIZE].current = size < detailsets[ROWSIZE].count ? size : 0;
    uint8_t rate = USET_u8(USET_AUDIORATE);
    detailsets[ROWAUDIO].current = rate <= 3 ? rate : 0;
    Control* menu = MENU_createoptionlist(&DETAILLIST);
    UI_menuenableitem(menu, &detailitems[ROWAUTODETECT], 0);
}

// Writes the choices to the user settings. Only the audio rate is also handed to its module here;
// unlike the in-game screen, no scene or uniform call is made.
void storedetail()
{
    USET_setu8(USET_PLAYERS, detailsets[ROWPLAYERS].current);
    USET_setu8(FIELDDETAIL, detailsets[ROWFIELD].current);
    USET_setu8(USET_WEATHER, detailsets[ROWWEATHER].current);
    USET_setu8(USET_SHADOWS, detailsets[ROWSHADOWS].current);
    USET_setu8(USET_AUDIORATE, detailsets[ROWAUDIO].current);
    SND_setratecode(detailsets[ROWAUDIO].current);
    FE_setscreensize(detailsets[ROWSIZE].current);
}

int32_t detailrun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&detaillist, event);
    // A changed FIELD DETAIL is stored at once.
    USET_setu8(FIELDDETAIL, detailsets[ROWFIELD].current);
    // The list has already taken the event, so the choices are current when they are stored. They
    // must be stored before FE_back leaves the screen.
    if (event == UI_ESC || event == UI_PAUSE) {
        MENU_soundselect();
        storedetail();
        FE_back();
    }
    return SCREEN_HANDLED;
}

void detailexit(void*)
{
    MENU_freeoptionlist(&detaillist);
}

// ---- the in-game screen ------------------------------------------------------------------------

ChoiceSet ingamesets[4] = {{2, 0, LOWHIGH}, {2, 0, OFFON}, {2, 0, OFFON}, {2, 0, OFFON}};
// The order is not that of DetailRow: 1 is weather and 3 is field detail. ingameenter and
// ingamerun use these plain indexes and must change along with it.
MenuItem ingameitems[4] = {
    {"PLAYERS", CHOICE, NOCALL, &ingamesets[0], nullptr},
    {"WEATHER", CHOICE, NOCALL, &ingamesets[1], nullptr},
    {"SHADOWS", CHOICE, NOCALL, &ingamesets[2], nullptr},
    {"FIELD DETAIL", CHOICE, NOCALL, &ingamesets[3], nullptr},
};
MenuSpec ingamespec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0, nullptr, 0,           FE_FIRSTSLOT,
                       FE_secondslot(FE_DETAILROWS),      4, 4,       ingameitems, &ingameitems[0]};
OptionList ingamelist = {};
// Shares its strings and prims with the front end's list, so only one of the two screens may have
// its list created at a time.
const OptionListSpec INGAMELIST = {&ingamelist,    &ingamespec,       &detailstrings,
                                   FE_PRIM_DETAIL, FE_PRIM_DETAILBAR, {FE_PRIM_MENUPOPUP, -1},
                                   MENU_SLIDENONE};

void ingameenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    ingamesets[0].current = USET_u8(USET_PLAYERS) ? 1 : 0;
    ingamesets[1].current = onoff(USET_WEATHER);
    ingamesets[2].current = onoff(USET_SHADOWS);
    ingamesets[3].current = onoff(FIELDDETAIL);
    MENU_createoptionlist(&INGAMELIST);
}

int32_t ingamerun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&ingamelist, event);
    // Until the player leaves, changes stay in the choice sets and the settings keep their old
    // values.
    if (event != UI_ESC && event != UI_PAUSE) return SCREEN_HANDLED;
    MENU_soundselect();
    USET_setu8(USET_PLAYERS, ingamesets[0].current);
    USET_setu8(USET_WEATHER, ingamesets[1].current);
    USET_setu8(USET_SHADOWS, ingamesets[2].current);
    USET_setu8(FIELDDETAIL, ingamesets[3].current);
    // A game is in progress, so shadows, players and field detail are also passed on to the code
    // that draws them. Weather is only stored.
    UNI_setshadows(USET_u8(USET_SHADOWS));
    UNI_setdetail(USET_u8(USET_PLAYERS));
    SCENE_setfielddetail(USET_u8(FIELDDETAIL));
    FE_back();
    return SCREEN_HANDLED;
}

void ingameexit(void*)
{
    MENU_freeoptionlist(&ingamelist);
}

// Old rates need no clearing, because each is overwritten before the next score is added up. The
// settle count is left as it is; callers refill it when the preset changes.
void restartviews()
{
    DETAIL_test.samplecount = 0;
    DETAIL_test.view = 0;
}

} // namespace

const ScreenDescriptor FE_detailscreen = {
    detailenter, detailrun, detailexit,     FE_DETAILHELP, "DETAILsetting", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};
const ScreenDescriptor FE_detailingamescreen = {
    ingameenter, ingamerun, ingameexit,     FE_DETAILHELP, "DETAILsetting", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};

int32_t FE_detailsettings()
{
    FRAME_armmonitor();
    SCREEN_push(&FE_detailscreen);
    return SCREEN_HANDLED;
}

int32_t FE_detailingame()
{
    FRAME_armmonitor();
    SCREEN_push(&FE_detailingamescreen);
    return SCREEN_HANDLED;
}

// Returns how many entries of SIZES to offer, from 1 to 3; 640 X 480 is always among them. When
// 1024 X 768 is missing, a stored width above the largest offered size is lowered: with 800 X 600
// available, 1024 becomes index 1.
uint32_t DETAIL_offersizes()
{
    if (SW_modeavailable(1024, 768, 8)) return 3;
    uint32_t offered = SW_modeavailable(800, 600, 8) ? 2 : 1;
    uint32_t largest = offered - 1;
    uint16_t width = USET_u16(USET_SCREENWIDTH);
    if ((largest == 1 && width > 800) || (largest == 0 && width > 640)) FE_setscreensize(static_cast<int32_t>(largest));
    return offered;
}

// ---- the machine test -------------------------------------------------------------------------

int32_t DETAIL_autodetect()
{
    if (FE_detailbox("YOUR MACHINE WILL NOW BE TESTED TO SET", "THE LEVEL OF DETAIL. DURING THE TEST,",
                     "YOU CAN PRESS THE ESCAPE KEY TO ABORT.", "OK", "CANCEL", 1) != 0)
        return SCREEN_HANDLED;
    // Set before the settings are copied below, so the copy is taken with the chosen size already
    // in force.
    FE_setscreensize(detailsets[ROWSIZE].current);
    ArchiveHandle holding = ARC_findbyname("holding.dat");
    // Remembers whether this call opened the archive. Every way out closes it only then, so an
    // archive that was already open stays open.
    bool opened = false;
    if (holding == ARC_NONE) {
        holding = ARC_open("holding.dat", HOLDINGDIRECTORY);
        opened = holding != ARC_NONE;
    }
    // A missing archive gives size 0 and so leaves through the length check, before any entry is
    // asked for. That check also keeps size - REPLAYSKIP from wrapping below zero.
    uint32_t size = holding == ARC_NONE ? 0 : ARC_entrysize(holding, FE_REPLAYENTRY);
    if (size < REPLAYSKIP + FE_REPLAYBYTES) {
        APP_report("DETAIL_autodetect: the recorded play (entry %u, %u bytes) is too short\n", FE_REPLAYENTRY, size);
        if (opened) ARC_close(holding);
        return SCREEN_HANDLED;
    }
    const uint8_t* replay = ARC_getentry(holding, FE_REPLAYENTRY);
    if (replay && !REPLAY_checkfile(replay + REPLAYSKIP, size - REPLAYSKIP)) {
        // A recording its viewer would refuse: the test is not run.
        ARC_refusednote(holding, FE_REPLAYENTRY, "the machine test is not run");
        ARC_release(holding, FE_REPLAYENTRY);
        if (opened) ARC_close(holding);
        return SCREEN_HANDLED;
    }
    // The recording is written out before the release, since replay points into the archive's
    // entry.
    if (replay) SAVE_writechunk("IRSV", replay + REPLAYSKIP, FE_saveslots[FE_KIND_REPLAY]);
    ARC_release(holding, FE_REPLAYENTRY);
    if (opened) ARC_close(holding);

    // The whole record is cleared for a new run, but seen must survive: without it
    // DETAIL_testresult would wipe the run instead of reporting it.
    uint8_t seen = DETAIL_test.seen;
    DETAIL_test = {};
    DETAIL_test.seen = seen;
    // Must come before DETAIL_applypreset, which overwrites the very settings being saved.
    DETAIL_test.saved = FE_usersettings;
    DETAIL_applypreset(0);
    DETAIL_test.ran = 1;
    DETAIL_test.settle = DETAIL_SETTLE;
    // Gives the first frame a starting time; from 0 its elapsed time would be the whole tick
    // count.
    DETAIL_test.lasttime = HOST_tickcount();
    GAME_setup.kind = FE_GAMEKINDMACHINETEST;
    SCREEN_push(nullptr);
    return SCREEN_HANDLED;
}

// A cancelled test puts the settings it tried back, as its message says.
void DETAIL_testresult()
{
    if (GAME_setup.kind == FE_GAMEKINDMACHINETEST) GAME_setup.kind = 0;
    // Both flags are needed: seen is set by an earlier visit to the screen and ran by a started
    // test. Clearing ran afterwards shows the message once; with no test to report, the record is
    // reset with only the saved settings kept.
    if (DETAIL_test.seen && DETAIL_test.ran) {
        if (DETAIL_test.finished) {
            FE_detailbox("THE LEVEL OF DETAIL HAS BEEN", "ADJUSTED FOR YOUR MACHINE", nullptr, "OK", nullptr, 0);
        } else {
            DETAIL_restoresettings();
            FE_detailbox("LEVEL OF DETAIL TESTING WAS", "CANCELED - NO SETTINGS CHANGED", nullptr, "OK", nullptr, 0);
        }
        DETAIL_test.ran = 0;
        return;
    }
    UserSettings saved = DETAIL_test.saved;
    DETAIL_test = {};
    DETAIL_test.saved = saved;
    DETAIL_test.seen = 1;
}

int32_t FE_machinetestframe()
{
    uint32_t now = HOST_tickcount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    uint32_t elapsed = now - DETAIL_test.lasttime;
    DETAIL_test.lasttime = now;
    return DETAIL_testframetime(elapsed);
}

// Returns 1 while the test goes on and 0 once it has finished. Most calls only store a sample; a
// full set rates one view, and the last view leads to a score for the preset.
int32_t DETAIL_testframetime(uint32_t milliseconds)
{
    DetailTest& t = DETAIL_test;
    if (t.finished) return 0;
    t.samples[t.samplecount++] = milliseconds;
    if (t.samplecount < DETAIL_SAMPLES) return 1;
    t.samplecount = 0;
    uint32_t least = UINT32_MAX, most = 0, sum = 0;
    // The first two samples are left out, so a slow start to a view does not affect its rate.
    for (uint32_t i = 2; i < DETAIL_SAMPLES; i++) {
        least = t.samples[i] < least ? t.samples[i] : least;
        most = t.samples[i] > most ? t.samples[i] : most;
        sum += t.samples[i];
    }
    // Uneven times are measured again: with least 50 and most 80, 50 is below 60. Each retry uses
    // up one settle count, shared by all views of the preset; at 0 the samples are taken as they
    // are, so the test cannot stall here.
    if (static_cast<float>(least) < static_cast<float>(most) * 0.75f && t.settle != 0) {
        t.settle--;
        return 1;
    }
    // A sum of 640 milliseconds gives a rate of 12.5. A sum of 0 counts as 1 to avoid dividing by
    // zero.
    t.rates[t.view++] = 8000.0f / static_cast<float>(sum ? sum : 1);
    if (t.view < DETAIL_VIEWS) return 1;
    float score = 0.0f;
    for (uint32_t i = 0; i < DETAIL_VIEWS; i++)
        score += t.rates[i] * DETAIL_views[i].weight;
    // A good score clears the mark of an earlier poor one and moves up a preset, or ends the test
    // on the last preset.
    if (score >= DETAIL_ENOUGH) {
        t.steppeddown = 0;
        if (t.preset >= DETAIL_PRESETS - 1) {
            t.finished = 1;
            return 0;
        }
        t.preset++;
        DETAIL_applypreset(0);
        t.settle = DETAIL_SETTLE;
        restartviews();
        return 1;
    }
    // A second poor score in a row ends the test one preset lower: failing twice at preset 3
    // settles on 2. Preset 0 has nothing below it and is kept.
    if (t.steppeddown) {
        if (t.preset > 0) t.preset--;
        DETAIL_applypreset(0);
        t.settle = DETAIL_SETTLE;
        t.finished = 1;
        return 0;
    }
    // The first poor score only sets the mark; the same preset is measured once more before
    // anything is lowered.
    t.steppeddown = 1;
    restartviews();
    return 1;
}

const DetailView* DETAIL_testcamera()
{
    // When the test ends, view has already moved past the last entry, so the index is held to the
    // last view.
    return &DETAIL_views[DETAIL_test.view < DETAIL_VIEWS ? DETAIL_test.view : DETAIL_VIEWS - 1];
}

void DETAIL_restoresettings()
{
    // Puts back the stored record only; nothing is passed to the scene or uniform code.
    FE_usersettings = DETAIL_test.saved;
}

void DETAIL_applypreset(int32_t field)
{
    const DetailPreset& preset = DETAIL_presets[DETAIL_test.preset < DETAIL_PRESETS ? DETAIL_test.preset : 0];
    USET_setu8(USET_PLAYERS, preset.players);
    USET_setu8(USET_SHADOWS, preset.shadows);
    // A field value of 1 turns field detail on whatever the preset says. The grass call below
    // therefore reads the stored byte, not the preset.
    USET_setu8(FIELDDETAIL, field == 1 ? 1 : preset.field);
    UNI_setdetail(preset.players);
    UNI_setshadows(preset.shadows);
    SCENE_showgrass(USET_u8(FIELDDETAIL));
}

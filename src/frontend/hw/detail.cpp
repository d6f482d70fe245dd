// The DETAILsetting screens: the front end's (players, stadium, resolution,
// weather, shadows, field, sidelines, audio, guarded by the machine's
// memory) and the in-game one; and the machine test's step table and frame
// measurements.
#include "frontend/detail.h"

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
#include "game/state.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "platform/archive.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/save.h"
#include "scene/sceneobj.h"
#include "scene/uniform.h"
#include "sound/fx.h"

// Lets the player choose the level of detail, in the front end or during a game, and can find a
// level by timing frames. Entering a screen copies the user settings into its choice sets; the run
// routine passes events to the option list and writes the choices back on leaving. AUTO DETECT
// backs up the settings and starts a test game, whose frame times move FE_test through the steps
// in FE_teststeps. The result is picked up from FE_test's done and running flags the next time the
// front end's screen is entered.
MachineTest FE_test = {};
// Player level and shadows, from lightest to heaviest; the test starts at the first pair and
// climbs one step per passed round. Level 3 is tried with shadows only.
const TestStep FE_teststeps[FE_TESTSTEPS] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}};

namespace {

constexpr uint32_t WORKSLOTS = 181;
constexpr uint32_t HOLDINGDIRECTORY = 1080;
// The weights add up to 1, so the weighted sum stays on the scale of a single rate; the first and
// fifth rates count double.
constexpr float WEIGHTS[FE_TESTRATES] = {0.2f, 0.1f, 0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.1f};
constexpr float ENOUGH = 15.0f;
// In a steady batch the shortest frame is at least this percentage of the longest: with a longest
// of 50 ms the limit is 46, so a batch with a frame of 45 is measured again while retries last.
constexpr uint32_t JITTERPERCENT = 92;
constexpr uint8_t CHOICE = UI_ITEMCHOICE;
constexpr uint8_t NOCALL = UI_ITEMNOCALL;

ChoiceEntry PLAYERLEVELS[4] = {{"LOWEST", 0}, {"LOW", 0}, {"MEDIUM", 0}, {"HIGH", 0}};
ChoiceEntry LOWHIGH[2] = {{"LOW", 0}, {"HIGH", 0}};
ChoiceEntry RESOLUTIONS[3] = {{"640 X 480", 0}, {"800 X 600", 0}, {"1024 X 768", 0}};
ChoiceEntry OFFON[2] = {{"OFF", 0}, {"ON", 0}};
ChoiceEntry AUDIOLEVELS[4] = {{"OFF", 0}, {"LOW", 0}, {"MEDIUM", 0}, {"HIGH", 0}};

// These numbers index detailsets and detailitems alike, so the three must keep one order; AUTO
// DETECT comes last because it has no choice set.
enum DetailRow : int32_t {
    ROWPLAYERS,
    ROWSTADIUM,
    ROWRESOLUTION,
    ROWWEATHER,
    ROWSHADOWS,
    ROWFIELD,
    ROWSIDELINES,
    ROWAUDIO,
    ROWAUTODETECT,
};

ChoiceSet detailsets[8] = {{4, 0, PLAYERLEVELS}, {2, 0, LOWHIGH}, {3, 0, RESOLUTIONS}, {2, 0, OFFON},
                           {2, 0, OFFON},        {2, 0, LOWHIGH}, {2, 0, OFFON},       {4, 0, AUDIOLEVELS}};

void autodetectaction(MenuItem*)
{
    FE_machinetest();
}

MenuItem detailitems[FE_DETAILROWS] = {
    {"PLAYERS", CHOICE, NOCALL, &detailsets[0], nullptr},
    {"STADIUM DETAIL", CHOICE, NOCALL, &detailsets[1], nullptr},
    {"SCREEN RES", CHOICE, NOCALL, &detailsets[2], nullptr},
    {"WEATHER", CHOICE, NOCALL, &detailsets[3], nullptr},
    {"SHADOWS", CHOICE, NOCALL, &detailsets[4], nullptr},
    {"FIELD", CHOICE, NOCALL | UI_ITEMSKIP, &detailsets[5], nullptr},
    {"SIDELINES", CHOICE, NOCALL, &detailsets[6], nullptr},
    {"AUDIO", CHOICE, NOCALL, &detailsets[7], nullptr},
    {"AUTO DETECT", 0, 0, nullptr, autodetectaction},
};
const char* detailtexts[FE_MENUSLOTS] = {};
MessageLines detailstrings = {FE_MENUSLOTS, detailtexts};
MenuSpec detailspec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS,
                       0,
                       nullptr,
                       0,
                       FE_FIRSTSLOT,
                       FE_secondslot(FE_DETAILROWS),
                       FE_DETAILROWS,
                       FE_DETAILROWS,
                       detailitems,
                       &detailitems[0]};
OptionList detaillist = {};
const OptionListSpec DETAILLIST = {&detaillist,    &detailspec,       &detailstrings,
                                   FE_PRIM_DETAIL, FE_PRIM_DETAILBAR, {FE_PRIM_MENUPOPUP, -1},
                                   MENU_SLIDENONE};
uint8_t shownstadium = 0;

// A finished test sets the rest of the detail by the machine; a cancelled
// one takes the settings back.
void reporttest()
{
    // Tested before running, because a finished test leaves both flags set and would otherwise be
    // reported as cancelled.
    if (FE_test.done) {
        FE_test.done = 0;
        FE_test.running = 0;
        FE_detailbox("THE LEVEL OF DETAIL HAS BEEN", "ADJUSTED FOR YOUR MACHINE", nullptr, "OK", nullptr, 0);
        // The test itself sets players and shadows; the other three go high together when it
        // reached a player level above LOWEST and both texture memory and heap are large.
        uint8_t high = USET_u8(USET_PLAYERS) > 0 && TEX_memorysize() > FE_TESTMEMORY && FE_largeheap() ? 1 : 0;
        USET_setu8(USET_SIDELINES, high);
        USET_setu8(USET_FIELD, high);
        USET_setu8(USET_STADIUM, high);
    } else if (FE_test.running) {
        FE_test.running = 0;
        FE_machinetestrestore();
        FE_detailbox("LEVEL OF DETAIL TESTING WAS", "CANCELED - NO SETTINGS CHANGED", nullptr, "OK", nullptr, 0);
    }
}

void detailenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    int16_t largest = static_cast<int16_t>(USET_u16(USET_SCREENSIZE));
    uint16_t width = USET_u16(USET_SCREENWIDTH);
    if (largest == 1024) {
        detailsets[ROWRESOLUTION].count = 3;
    } else if (largest == 800) {
        detailsets[ROWRESOLUTION].count = 2;
        if (width > 800) FE_setscreensize(1);
    } else {
        detailsets[ROWRESOLUTION].count = 1;
        FE_setscreensize(0);
    }
    if (!FE_largeheap()) USET_setu8(USET_STADIUM, 0);
    reporttest();
    detailsets[ROWPLAYERS].current = static_cast<uint8_t>(USET_u8(USET_PLAYERS) & 3);
    detailsets[ROWSTADIUM].current = USET_u8(USET_STADIUM) ? 1 : 0;
    width = USET_u16(USET_SCREENWIDTH);
    detailsets[ROWRESOLUTION].current = width == 640 ? 0 : width == 800 ? 1 : 2;
    if (detailsets[ROWRESOLUTION].current >= detailsets[ROWRESOLUTION].count) detailsets[ROWRESOLUTION].current = 0;
    detailsets[ROWWEATHER].current = USET_u8(USET_WEATHER) ? 1 : 0;
    detailsets[ROWSHADOWS].current = USET_u8(USET_SHADOWS) ? 1 : 0;
    // HIGH is shown whatever the setting holds, and detailrun writes this value into the settings.
    detailsets[ROWFIELD].current = 1;
    detailsets[ROWSIDELINES].current = USET_u8(USET_SIDELINES) ? 1 : 0;
    uint8_t rate = USET_u8(USET_AUDIORATE);
    detailsets[ROWAUDIO].current = rate <= 3 ? rate : 0;
    // Taken from the loaded choice so that the first event is not mistaken for a change and no
    // memory message opens.
    shownstadium = detailsets[ROWSTADIUM].current;
    Control* menu = MENU_createoptionlist(&DETAILLIST);
    // This build offers the machine test.
    UI_menuenableitem(menu, &detailitems[ROWFIELD], 0);
}

// The stadium choice moved: memory guards.
void stadiumchanged()
{
    ChoiceSet& set = detailsets[ROWSTADIUM];
    if (set.current == shownstadium) return;
    if (set.current == 1) {
        if (!FE_largeheap()) {
            FE_detailbox("A MINIMUM OF 24 MEGABYTES OF RAM", "IS REQUIRED FOR HIGH DETAIL STADIUMS.",
                         "DETAIL LEVEL SET BACK TO LOW.", "CONTINUE", nullptr, 0);
            // The menu, the set and the setting all return to LOW; remembering LOW below lets a
            // second try at HIGH bring the message again.
            if (detaillist.menu) UI_menusetchoice(detaillist.menu, ROWSTADIUM, 0);
            set.current = 0;
            USET_setu8(USET_STADIUM, 0);
        } else {
            if (TEX_memorysize() <= FE_TESTMEMORY)
                FE_detailbox("A MINIMUM OF 4 MEGABYTES OF TEXTURE", "MEMORY IS RECOMMENDED FOR HIGH DETAIL",
                             "STADIUMS. YOUR PERFORMANCE MAY BE POOR.", "CONTINUE", nullptr, 0);
            USET_setu8(USET_STADIUM, 1);
        }
    } else {
        USET_setu8(USET_STADIUM, 0);
    }
    shownstadium = set.current;
}

void storedetail()
{
    USET_setu8(USET_PLAYERS, detailsets[ROWPLAYERS].current);
    USET_setu8(USET_STADIUM, detailsets[ROWSTADIUM].current);
    USET_setu8(USET_WEATHER, detailsets[ROWWEATHER].current);
    USET_setu8(USET_SHADOWS, detailsets[ROWSHADOWS].current);
    USET_setu8(USET_FIELD, detailsets[ROWFIELD].current);
    USET_setu8(USET_SIDELINES, detailsets[ROWSIDELINES].current);
    USET_setu8(USET_AUDIORATE, detailsets[ROWAUDIO].current);
    SND_setratecode(detailsets[ROWAUDIO].current);
    FE_setscreensize(detailsets[ROWRESOLUTION].current);
}

int32_t detailrun(void*, Control*, int32_t event)
{
    // The list takes the event first, so that the stadium check and the stores below see the new
    // choice. Players, weather, shadows, resolution and audio wait until the screen is left.
    MENU_optionlistevent(&detaillist, event);
    stadiumchanged();
    USET_setu8(USET_FIELD, detailsets[ROWFIELD].current);
    USET_setu8(USET_SIDELINES, detailsets[ROWSIDELINES].current);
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

ChoiceSet ingamesets[4] = {{4, 0, PLAYERLEVELS}, {2, 0, OFFON}, {2, 0, OFFON}, {2, 0, OFFON}};
MenuItem ingameitems[4] = {
    {"PLAYERS", CHOICE, NOCALL, &ingamesets[0], nullptr},
    {"WEATHER", CHOICE, NOCALL, &ingamesets[1], nullptr},
    {"SHADOWS", CHOICE, NOCALL, &ingamesets[2], nullptr},
    {"SIDELINES", CHOICE, NOCALL, &ingamesets[3], nullptr},
};
// The second column keeps the front end screen's slot although there are four rows here, because
// both screens share detailstrings and the same prims.
MenuSpec ingamespec = {UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0, nullptr, 0,           FE_FIRSTSLOT,
                       FE_secondslot(FE_DETAILROWS),      4, 4,       ingameitems, &ingameitems[0]};
OptionList ingamelist = {};
const OptionListSpec INGAMELIST = {&ingamelist,    &ingamespec,       &detailstrings,
                                   FE_PRIM_DETAIL, FE_PRIM_DETAILBAR, {FE_PRIM_MENUPOPUP, -1},
                                   MENU_SLIDENONE};

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

void ingameenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    ingamesets[0].current = static_cast<uint8_t>(USET_u8(USET_PLAYERS) & 3);
    ingamesets[1].current = USET_u8(USET_WEATHER) ? 1 : 0;
    ingamesets[2].current = USET_u8(USET_SHADOWS) ? 1 : 0;
    // Practice shows OFF without touching the setting; the row is disabled below and ingamerun
    // leaves the stored value alone.
    ingamesets[3].current = practice() ? 0 : USET_u8(USET_SIDELINES) ? 1 : 0;
    Control* menu = MENU_createoptionlist(&INGAMELIST);
    if (practice()) {
        UI_menuenableitem(menu, &ingameitems[1], 0);
        UI_menuenableitem(menu, &ingameitems[3], 0);
    }
}

int32_t ingamerun(void*, Control*, int32_t event)
{
    MENU_optionlistevent(&ingamelist, event);
    if (event != UI_ESC && event != UI_PAUSE) return SCREEN_HANDLED;
    MENU_soundselect();
    USET_setu8(USET_PLAYERS, ingamesets[0].current);
    USET_setu8(USET_WEATHER, ingamesets[1].current);
    USET_setu8(USET_SHADOWS, ingamesets[2].current);
    if (!practice()) {
        USET_setu8(USET_SIDELINES, ingamesets[3].current);
        // The scene is changed at once, not just the setting, as the shadows and player detail are
        // passed on below.
        if (ingamesets[3].current)
            SCENE_showsidelines();
        else
            SCENE_hidesidelines();
    }
    UNI_setshadows(USET_u8(USET_SHADOWS));
    UNI_setdetail(USET_u8(USET_PLAYERS));
    FE_back();
    return SCREEN_HANDLED;
}

void ingameexit(void*)
{
    MENU_freeoptionlist(&ingamelist);
}

} // namespace

const ScreenDescriptor FE_detailscreen = {
    detailenter, detailrun, detailexit,     FE_DETAILHELP, "DETAILsetting", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};
const ScreenDescriptor FE_detailingamescreen = {
    ingameenter, ingamerun, ingameexit,     FE_DETAILHELP, "DETAILsetting", nullptr, SCREEN_DEFAULTBACKDROP,
    0xFF,        0,         SCREEN_ESCSTAYS};

bool FE_largeheap()
{
    return MEM_config.size >= MEM_LARGE_SIZE;
}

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

// ---- the machine test -------------------------------------------------------------------------

void FE_machinetest()
{
    if (FE_detailbox("YOUR MACHINE WILL NOW BE TESTED TO SET", "THE LEVEL OF DETAIL. DURING THE TEST,",
                     "YOU CAN PRESS THE ESCAPE KEY TO ABORT.", "OK", "CANCEL", 1) != 0)
        return;
    // Done before the backup is taken, so the test runs at the size chosen in the menu and a
    // cancelled test keeps it.
    FE_setscreensize(detailsets[ROWRESOLUTION].current);
    ArchiveHandle holding = ARC_findbyname("holding.dat");
    bool opened = false;
    if (holding == ARC_NONE) {
        holding = ARC_open("holding.dat", HOLDINGDIRECTORY);
        // Remembers that this call opened the archive: one that was already open belongs to
        // another user and is not closed here.
        opened = true;
    }
    uint32_t size = holding == ARC_NONE ? 0 : ARC_entrysize(holding, FE_REPLAYENTRY);
    if (size < FE_REPLAYBYTES) {
        APP_report("FE_machinetest: the recorded play (entry %u, %u bytes) is too short\n", FE_REPLAYENTRY, size);
        if (opened && holding != ARC_NONE) ARC_close(holding);
        return;
    }
    const uint8_t* replay = ARC_getentry(holding, FE_REPLAYENTRY);
    if (replay && !REPLAY_checkfile(replay, size)) {
        // A recording its viewer would refuse: the test is not run.
        ARC_refusednote(holding, FE_REPLAYENTRY, "the machine test is not run");
        ARC_release(holding, FE_REPLAYENTRY);
        if (opened) ARC_close(holding);
        return;
    }
    if (replay) SAVE_writechunk("IRSV", replay, FE_saveslots[FE_KIND_REPLAY]);
    ARC_release(holding, FE_REPLAYENTRY);
    if (opened) ARC_close(holding);
    FE_machinetestreset();
    // Taken before FE_machinetestapply overwrites players and shadows, or a cancel would restore
    // the test's own values.
    FE_test.backup = FE_usersettings;
    FE_machinetestapply();
    FE_test.running = 1;
    GAME_setup.kind = FE_GAMEKINDMACHINETEST;
    SCREEN_push(nullptr);
}

void FE_machinetestreset()
{
    // The backup is carried across the clearing, since restoring the settings depends on it.
    UserSettings backup = FE_test.backup;
    FE_test = {};
    FE_test.backup = backup;
    FE_test.retries = FE_TESTRETRIES;
    FE_test.lasttime = HOST_tickcount();
}

const TestStep* FE_machineteststep()
{
    // Held within the table: a step of -1 reads entry 0 and one past the end reads the last pair.
    int32_t step = FE_test.step < 0 ? 0 : FE_test.step >= int32_t(FE_TESTSTEPS) ? FE_TESTSTEPS - 1 : FE_test.step;
    return &FE_teststeps[step];
}

void FE_machinetestapply()
{
    const TestStep* pair = FE_machineteststep();
    USET_setu8(USET_PLAYERS, pair->players);
    USET_setu8(USET_SHADOWS, pair->shadows);
    UNI_setdetail(pair->players);
    UNI_setshadows(pair->shadows);
}

void FE_machinetestrestore()
{
    FE_usersettings = FE_test.backup;
}

int32_t FE_machinetestframe()
{
    uint32_t now = HOST_tickcount();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFFB to 5 is 10.
    uint32_t elapsed = now - FE_test.lasttime;
    FE_test.lasttime = now;
    return FE_machinetestframetime(elapsed);
}

// Returns 1 while the test goes on and 0 once it has ended. Frames gather into a batch, each
// accepted batch gives one rate, and a full set of rates makes a round that is judged against
// ENOUGH.
int32_t FE_machinetestframetime(uint32_t milliseconds)
{
    MachineTest& t = FE_test;
    if (t.done) return 0;
    t.frames[t.framecount++] = milliseconds;
    if (t.framecount < FE_TESTFRAMES) return 1;
    t.framecount = 0;
    uint32_t least = UINT32_MAX, most = 0, sum = 0;
    for (uint32_t i = FE_TESTIGNORED; i < FE_TESTFRAMES; i++) {
        least = t.frames[i] < least ? t.frames[i] : least;
        most = t.frames[i] > most ? t.frames[i] : most;
        sum += t.frames[i];
    }
    if (least < most * JITTERPERCENT / 100 && t.retries > 0) {
        // The uneven batch is dropped and measured again. The retries are shared by the batches of
        // a step; once they are used up, uneven batches count too.
        t.retries--;
        return 1;
    }
    // With eight counted frames this is frames per second: a sum of 400 ms gives 20, above ENOUGH,
    // and 640 ms gives 12.5, below it. A sum of 0 is taken as 1 to avoid dividing by zero.
    t.rates[t.ratecount++] = 8000.0f / static_cast<float>(sum ? sum : 1);
    if (t.ratecount < FE_TESTRATES) return 1;
    t.ratecount = 0;
    float weighted = 0.0f;
    for (uint32_t i = 0; i < FE_TESTRATES; i++)
        weighted += WEIGHTS[i] * t.rates[i];
    bool end = false;
    if (weighted >= ENOUGH) {
        t.secondchance = 0;
        if (t.step >= int32_t(FE_TESTSTEPS) - 1) {
            end = true;
        } else {
            t.step++;
            FE_machinetestapply();
            t.retries = FE_TESTRETRIES;
        }
    } else if (!t.secondchance) {
        // A first slow round does not end the test: the same step is measured once more, and
        // passing clears the mark.
        t.secondchance = 1;
    } else {
        // A second slow round in a row ends the test one step lower: failing twice at step 3 {1,
        // 1} leaves step 2 {1, 0}. Step 0 stays, having nothing below it.
        if (t.step > 0) {
            t.step--;
            FE_machinetestapply();
        }
        end = true;
    }
    if (!end) return 1;
    // The running flag stays set; done makes later calls return 0 until the result is reported or
    // the test is reset.
    t.done = 1;
    return 0;
}

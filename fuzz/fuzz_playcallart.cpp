// The play-calling screen's art: hostile bytes in place of the pictures it
// makes from the in-game picture archive (the diagram, the flip indicator,
// the arrow, the position marks) and of the label glyph set and diagram
// colours of "holding.dat", read by the screen's game start; then the
// screen opened over the demo set's windows and playbooks, the plays chosen
// as a user chooses them (the diagrams and the miniature formation's labels
// painted, the flip taken), each frame's windows and pictures drawn into an
// ordering table over software texture pages, and the screen closed and
// torn down as the game end does.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/font_writer.h"
#include "devdata/prim_writer.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/d3dtex.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/font.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/prm_fixture.h" // the prm tests' block font
#include "league/roster.h"
#include "onfield/playcall.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/pcall.h"
#include "plays/playcalling.h"
#include "scene/view.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace {

// The art entries an input can replace, by bit of its first byte.
struct ArtEntry {
    bool holding; // else the picture archive
    int32_t entry;
};
constexpr ArtEntry ART[8] = {
    {false, PCALL_ARTDIAGRAM}, {false, PCALL_ARTUNFLIPPED}, {false, PCALL_ARTFLIPPED},  {false, PCALL_ARTARROW},
    {false, PCALL_ARTDEFMARK}, {false, PCALL_ARTOFFMARK},   {true, PCALL_ARTLABELFONT}, {true, PCALL_ARTBACKGROUNDS},
};
constexpr uint32_t PICTUREENTRIES = PCALL_ARTOFFMARK + 1, HOLDINGENTRIES = PCALL_ARTBACKGROUNDS + 1;

struct Screen {
    support::DataDrive* drive = nullptr;
    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view;
    std::vector<uint8_t> fontbytes;
    std::vector<devdata::ArchiveMember> pictures, holding;         // the demo set's art
    ArchiveHandle demopictures = ARC_NONE, demoholding = ARC_NONE; // kept open
    std::deque<ControllerButtons> presses[2];                      // by side
    int32_t controllers[2] = {0, 0};                               // defence, offence
};
Screen* current = nullptr;

ControllerButtons scripted(int32_t slot)
{
    std::deque<ControllerButtons>& queue = current->presses[slot == 2 ? PCALL_OFFENCE : PCALL_DEFENCE];
    if (queue.empty()) return 0;
    const ControllerButtons buttons = queue.front();
    queue.pop_front();
    return buttons;
}

// The archive of members with the input's bytes in each entry the mask names.
ArchiveHandle writearchive(Screen* s, const char* name, std::vector<devdata::ArchiveMember> members, bool holding,
                           uint8_t mask, const uint8_t* data, size_t size)
{
    for (uint32_t bit = 0; bit < 8; ++bit)
        if ((mask >> bit & 1) != 0 && ART[bit].holding == holding)
            members[ART[bit].entry] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    const uint32_t directory = static_cast<uint32_t>(members.size()) * devdata::ARCHIVE_ENTRYBYTES;
    support::write_file(s->drive->folder() / name, devdata::make_archive(members).bytes);
    return ARC_open(name, directory);
}

Screen& screen()
{
    static Screen* made = [] {
        auto* s = new Screen;
        support::heap_start(48 << 20, 4096);
        s->drive = new support::DataDrive;
        PAL_init();
        DISP_kind = DISP_KIND_SOFTWARE;
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        TEX_init(TEX_RESIDENTBUDGET);
        OBJ_settypetable(&OBJ_gametypetable);
        s->layer = OBJ_createlayer(0, 0, nullptr);
        RENDER_initpackets();
        s->table = RENDER_createotable(1024, 16);
        s->view.table = s->table;
        VIEW_current = &s->view;
        s->fontbytes = devdata::make_font(prmtest::blockfont());
        const int32_t font = FONT_loadbytes(-1, s->fontbytes.data(), static_cast<uint32_t>(s->fontbytes.size()));
        prmSetTextFonts(font, font, font, font);

        // The windows: the demo set's in-game prims with the alternate set's
        // arrows and tracks, kept loaded.
        std::map<uint32_t, devdata::PrimDesc> alternate;
        devdata::demo_controlaltprims(alternate);
        std::vector<devdata::ArchiveMember> prims(63, devdata::stored_member({}));
        prims[devdata::DEMO_GAMEPRIMS] = devdata::stored_member(devdata::demo_gameprimset());
        prims[62] = devdata::stored_member(devdata::make_primset(alternate));
        support::write_file(s->drive->folder() / "prims.dat", devdata::make_archive(prims).bytes);
        prmLoadPrims(ARC_open("prims.dat", 63 * devdata::ARCHIVE_ENTRYBYTES), devdata::DEMO_GAMEPRIMS);

        support::install_books(devdata::demo_playbookdesc(false, 0, false), devdata::demo_playbookdesc(true, 0, false));
        std::vector<devdata::ArchiveMember> ig(1704 / devdata::ARCHIVE_ENTRYBYTES);
        devdata::demo_playcallpictures(ig);
        s->pictures.assign(ig.begin(), ig.begin() + PICTUREENTRIES);
        std::vector<devdata::ArchiveMember> holding(1080 / devdata::ARCHIVE_ENTRYBYTES);
        devdata::demo_holdinglabels(holding);
        s->holding.assign(holding.begin(), holding.begin() + HOLDINGENTRIES);
        s->demopictures = writearchive(s, "pcdemo.dat", s->pictures, false, 0, nullptr, 0);
        s->demoholding = writearchive(s, "holddemo.dat", s->holding, true, 0, nullptr, 0);

        PCALL_calls.buttons = scripted;
        PCALL_calls.findcontrollers = [] {
            CAI_defencecontroller = current->controllers[PCALL_DEFENCE];
            CAI_offencecontroller = current->controllers[PCALL_OFFENCE];
        };
        PCALL_calls.playersnotset = [] { return 0; };
        PCALL_calls.readysound = [] {};
        PCALL_calls.stopplayclock = [] {};
        PCALL_calls.startplayclock = [] {};
        PCALL_calls.readyforsnap = [] { return 0; };
        PCALL_calls.calltimeout = [](int32_t) { return 0; };
        PCALL_calls.pauserun = [](int32_t) {};
        return s;
    }();
    current = made;
    return *made;
}

// The two teams: jersey numbers and positions by roster slot, and their
// depth charts built from the books as the game start builds them.
void teams()
{
    for (int32_t side = 0; side < 2; ++side) {
        GAME_teams[side] = {};
        GAME_teams[side].timeouts = static_cast<int16_t>(3 - side);
        for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot) {
            GAME_teams[side].players[slot][PLAYER_JERSEY] = static_cast<uint8_t>(slot * 7 % 100);
            GAME_teams[side].players[slot][PLAYER_POSITION] = static_cast<uint8_t>(slot % 21);
        }
        LINEUP_builddepthcharts(side);
    }
}

// One frame's drawing: the windows (their picture commands reading the
// screen's table) and every picture of the table at its own place.
void draw(Screen& s)
{
    RENDER_resetbuckets(s.table);
    RENDER_clearcallbacks(s.table);
    RENDER_resetpackets();
    RENDER_resetcallbacks();
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object)
        if (DisplayObject* window = PCALL_object(object)) PRM_drawcallback(window);
    for (int32_t entry = 0; entry < static_cast<int32_t>(PCALL_PICTURES); ++entry)
        if (DisplayObject* picture = PCALL_picture(entry)) PIC_drawcallback(picture);
}

void frames(Screen& s, int32_t count)
{
    for (int32_t i = 0; i < count && GAME_play.playcallstate != 0; ++i) {
        PCALL_frame();
        draw(s);
    }
}

} // namespace

// The input: the mask of the art entries its bytes replace (a byte, bit n
// entry n of ART), the situation (a byte: bit 0 the line past the middle,
// bit 1 the arcade style, bit 2 a kick, bit 3 the offence flips its
// formation, bit 4 the defence played by a user too, bit 5 a practice),
// then the entry's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t HEADER = 2;
    if (size < HEADER || size > (1 << 18)) return 0;
    Screen& s = screen();
    const uint8_t mask = data[0], situation = data[1];
    data += HEADER;
    size -= HEADER;
    // An archive the input leaves whole is the demo one, kept open (an open
    // and its reads are most of a run's time).
    const bool hostilepictures = (mask & 0x3F) != 0, hostileholding = (mask & 0xC0) != 0;
    const ArchiveHandle pictures =
        hostilepictures ? writearchive(&s, "pcart.dat", s.pictures, false, mask, data, size) : s.demopictures;
    const ArchiveHandle holding =
        hostileholding ? writearchive(&s, "holding.dat", s.holding, true, mask, data, size) : s.demoholding;
    const ArchiveHandle previous = PIC_setarchive(pictures);

    GAME_state = {};
    GAME_play = {};
    GAME_state.period = 1;
    GAME_state.timeleft = 600;
    GAME_state.playclock = 40;
    GAME_state.style = (situation & 2) != 0 ? 1 : 0;
    GAME_state.kind = (situation & 32) != 0 ? GAMEKIND_PRACTICE : 0;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    GAME_play.down = (situation & 4) != 0 ? -1 : 1;
    GAME_play.line = (situation & 1) != 0 ? 20 << 20 : -(20 << 20);
    GAME_play.firstdown = GAME_play.line + (10 << 20);
    VIEW_frameticks = 1;
    RAND_setseed(7);
    teams();
    PCALL_create(s.layer, holding);
    PCALL_screen.inputtimers[0] = PCALL_screen.inputtimers[1] = 4;

    s.controllers[PCALL_OFFENCE] = 0x42;
    s.controllers[PCALL_DEFENCE] = (situation & 16) != 0 ? 0x41 : 0;
    s.presses[PCALL_OFFENCE].clear();
    s.presses[PCALL_DEFENCE].clear();
    GAME_play.playcallstate = 1;
    for (int32_t i = 0; i < 200 && (GAME_play.playcallstate == 1 || GAME_play.playcallstate == 2); ++i) {
        PCALL_frame();
        draw(s);
    }
    // Once the windows are in (the first frame of choosing takes its
    // buttons as already held), the offence goes to its play page, moves
    // its cursor, flips when asked and picks; a user's defence goes through
    // its lists and picks.
    s.presses[PCALL_OFFENCE] = {0, PCALL_B2, 0, PCALL_B2, 0, PCALL_RIGHT, 0, PCALL_DOWN, 0};
    if ((situation & 8) != 0) s.presses[PCALL_OFFENCE].insert(s.presses[PCALL_OFFENCE].end(), {PCALL_B6, 0});
    s.presses[PCALL_OFFENCE].push_back(PCALL_B1);
    s.presses[PCALL_DEFENCE] = {0, PCALL_DOWN, 0, PCALL_B2, 0, PCALL_B2, 0, PCALL_B1};
    frames(s, 30);
    PCALL_forceclose(0);
    frames(s, 200);
    PCALL_destroy();
    GAME_play.playcallstate = 0;

    PIC_setarchive(previous);
    if (hostileholding && holding != ARC_NONE) ARC_close(holding);
    if (hostilepictures && pictures != ARC_NONE) ARC_close(pictures);
    return 0;
}

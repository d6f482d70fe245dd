// The front end's part of the demo set: the menu screens' prims (numbers from
// the front end's prim table), the helmet archive with the two demo teams'
// helmets and the team logos, the empty in-game archive, and the default
// saved game and recorded play of "holding.dat".
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"
#include "frontend/feprims.h"

#include <string>

namespace devdata {

namespace {

constexpr uint32_t HELMETENTRIES = 4812 / ARCHIVE_ENTRYBYTES;
constexpr uint32_t IGENTRIES = 1704 / ARCHIVE_ENTRYBYTES;
constexpr uint32_t HELMETCOUNT = 126;
constexpr int32_t HELMETSOURCE = 9;
constexpr int32_t LOGOFIRST = 10; // team t's logo is entry t + 10
constexpr uint32_t SAVEDGAMEHEADER = 24;
constexpr uint32_t SAVEDGAMEBYTES = 23098;
constexpr uint32_t REPLAYBYTES = 117902;

std::vector<uint8_t> smallpicture(int32_t w, int32_t h, const std::string& word, uint16_t colour)
{
    Canvas canvas(w, h);
    canvas.gradient(0, 0, w, h, colour, rgb(0, 0, 0));
    canvas.frame(0, 0, w, h, rgb(255, 255, 255));
    canvas.centred(w / 2, (h - 7) / 2, word, 1, rgb(255, 255, 255), rgb(0, 0, 0));
    return picture_entry(canvas.palettised());
}

// A menu of rows x columns at (left, top), with the row sliders when asked.
PrimDesc menuprim(uint8_t rows, uint8_t columns, int16_t left, int16_t top, bool sliders)
{
    ControlLayout layout;
    layout.firstslot = FE_FIRSTSLOT;
    layout.rows = rows;
    layout.columns = columns;
    layout.left = left;
    layout.top = top;
    layout.rowstep = 22;
    layout.columnstep = 200;
    layout.width = 160;
    layout.rowspots = true;
    layout.sliders = sliders;
    return demo_controlprim(layout);
}

static_assert(FE_PRIM_MENUPOPUP == DEMO_POPUPFRAME, "the menus' popups use the toolkit's demo frame");

} // namespace

// The menus keep left of the screen's middle, where the mouse pointer
// starts: a row under it would take the cursor.
void demo_frontendprims(std::map<uint32_t, PrimDesc>& prims)
{
    prims[FE_PRIM_MAINMENU / 4] = menuprim(FE_MAINROWS, 2, 140, 120, false);
    prims[FE_PRIM_SYSTEMOPTIONS / 4] = menuprim(FE_SYSTEMROWS, 1, 140, 180, false);
    prims[FE_PRIM_SOUNDOPTIONS / 4] = menuprim(FE_SOUNDROWS, 2, 140, 160, true);
    prims[FE_PRIM_DETAIL / 4] = menuprim(FE_DETAILROWS, 2, 140, 140, false);
    prims[FE_PRIM_GAMEOPTIONS / 4] = menuprim(FE_GAMEOPTIONROWS, 2, 140, 130, false);
    // GAMEoptions' popups look like the others.
    if (prims.count(DEMO_POPUPFRAME / 4)) prims[FE_PRIM_POPUPFRAME / 4] = prims[DEMO_POPUPFRAME / 4];
    for (uint16_t bar : {FE_PRIM_MAINMENUBAR, FE_PRIM_SYSTEMOPTIONSBAR, FE_PRIM_SOUNDOPTIONSBAR, FE_PRIM_DETAILBAR,
                         FE_PRIM_GAMEOPTIONSBAR})
        prims[bar / 4] = demo_cursorbarprim(1);
}

std::vector<uint8_t> demo_helmets()
{
    std::vector<ArchiveMember> members(HELMETENTRIES, stored_member({}));
    std::vector<ArchiveMember> helmets(HELMETCOUNT, stored_member({}));
    for (uint32_t team : {3u, 19u})
        helmets[team] = stored_member(smallpicture(48, 40, std::to_string(team), rgb(160, 30 + 8 * team, 40)));
    members[0] = stored_member(make_archive(helmets).bytes);
    members[HELMETSOURCE] = stored_member(smallpicture(48, 40, "H", rgb(90, 90, 90)));
    for (uint32_t team = 0; team < DEMO_TEAMS; team++)
        members[LOGOFIRST + team] =
            stored_member(smallpicture(64, 48, "T" + std::to_string(team), rgb(20 + 7 * team, 60, 140)));
    return make_archive(members).bytes;
}

void demo_holdingfrontend(std::vector<ArchiveMember>& holding)
{
    // A header, then a zeroed "SVGM": no game in progress.
    holding[88] = stored_member(std::vector<uint8_t>(SAVEDGAMEHEADER + SAVEDGAMEBYTES, 0));
    // A zeroed "IRSV" for the machine test.
    holding[87] = packed_member(std::vector<uint8_t>(REPLAYBYTES, 0));
}

std::vector<uint8_t> demo_soundpicture()
{
    return smallpicture(96, 64, "SOUND", rgb(40, 120, 160));
}

} // namespace devdata

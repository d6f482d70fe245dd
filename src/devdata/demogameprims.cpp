// The demo set's pieces of the on-field game that are not the kick meter's:
// the final score (prim 72), the attract demo's label (632) and the drive
// summary's panel (56) of the in-game prim set, the picture the game start
// pins ("ig.dat" 57), and each team's name and helmet pictures ("igt.dat"
// 129 + team and 258 + team).
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"

namespace devdata {

namespace {

PictureData panel(int32_t w, int32_t h, const std::string& word, uint16_t colour)
{
    Canvas canvas(w, h);
    canvas.gradient(0, 0, w, h, colour, rgb(0, 0, 0));
    canvas.frame(0, 0, w, h, rgb(255, 255, 255));
    canvas.centred(w / 2, (h - 7) / 2, word, 1, rgb(255, 255, 255), rgb(0, 0, 0));
    return canvas.palettised();
}

} // namespace

namespace {

// 56: the drive summary's panel on the right: its 16 own strings (slots
// 1-16), the figures beside their labels and the play's two lines under
// them; under the panel a strip with the up and down buttons (sub-prims 0
// and 1, the arrow prim's item their hot spot), the scroll bar over the
// plays between them (track 30, thumb 31), and the help ("?", key 3) and
// leave ("X", key 4) spots of the panel's own items.
void demo_driveprim(std::map<uint32_t, PrimDesc>& prims)
{
    constexpr uint32_t DRIVEPRIM = 56;
    constexpr int16_t STRIPTOP = 424, BUTTONY = 433;
    const char* const labels[16] = {"PLAYS",  "YARDS",     "TIME",   nullptr,    nullptr,    "RUNS",
                                    "PASSES", "PENALTIES", "RESULT", "RUSH YDS", "PASS YDS", "PEN. YDS",
                                    nullptr,  nullptr,     nullptr,  nullptr};
    PrimStream panel;
    // The strip's pieces first, to draw over it.
    panel.subprim(CONTROL_ARROWPRIM, 0, 428, BUTTONY)
        .subprim(CONTROL_ARROWPRIM, 1, 446 + DEMO_TRACKLENGTH + 6, BUTTONY)
        .subprim(CONTROL_ARROWPRIM, 31, 444, BUTTONY)
        .subprim(DEMO_ALTTRACK, 30, 444, BUTTONY)
        .text(1, 584, 430, "?", PRIMTEXT_CENTRE)
        .text(1, 612, 430, "X", PRIMTEXT_CENTRE)
        .rect(0, {{20, 40, 60}}, 420, STRIPTOP, 630, 456);
    panel.rect(0, {{20, 40, 60}}, 420, 60, 630, 420);
    int16_t y = 70;
    for (uint8_t slot = 0; slot < 16; ++slot) {
        if (slot == 3 || slot == 4) continue;
        if (labels[slot] != nullptr) panel.text(1, 430, y, labels[slot]);
        panel.slottext(false, 1, 540, y, static_cast<uint8_t>(slot + 1));
        y = static_cast<int16_t>(y + 20);
    }
    panel.slottext(false, 1, 430, 360, 4).slottext(false, 1, 430, 380, 5);
    PrimDesc prim = bare_prim(panel);
    add_item(prim, 3, 574, STRIPTOP, 20, 32);
    add_item(prim, 4, 602, STRIPTOP, 20, 32);
    prims[DRIVEPRIM / 4] = prim;
}

// The drive summary's help box: ten wrapped lines over a dark panel.
void demo_drivehelpprim(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream help;
    for (uint8_t i = 0; i < 10; ++i)
        help.slottext(false, 1, 84, static_cast<int16_t>(112 + 24 * i), static_cast<uint8_t>(1 + i));
    help.rect(5, {{0, 24, 0}}, 70, 100, 570, 360).rect(0, {{120, 200, 120}}, 66, 96, 574, 364);
    prims[DEMO_DRIVEHELPPRIM / 4] = bare_prim(help);
}

} // namespace

void demo_gameprims(std::map<uint32_t, PrimDesc>& prims)
{
    // 72: the "FINAL" box: its title (global string 0) over the two team
    // names (global strings 4 and 5), on a dark panel mid-screen.
    PrimStream final;
    final.rect(0, {{20, 30, 70}}, 200, 180, 440, 300)
        .slottext(true, 2, 320, 192, 0, PRIMTEXT_CENTRE)
        .slottext(true, 1, 320, 236, 4, PRIMTEXT_CENTRE)
        .slottext(true, 1, 320, 264, 5, PRIMTEXT_CENTRE);
    prims[DEMO_FINALPRIM / 4] = bare_prim(final);
    // 632: "DEMO" in the top centre of the attract demo.
    PrimStream label;
    label.text(2, 320, 24, "DEMO", PRIMTEXT_CENTRE);
    prims[DEMO_LABELPRIM / 4] = bare_prim(label);
    demo_driveprim(prims);
    demo_drivehelpprim(prims);
}

void demo_gamepictures(std::vector<ArchiveMember>& ig)
{
    ig[DEMO_PINNEDPICTURE] = stored_member(picture_entry(panel(128, 32, "SCORE", rgb(30, 40, 120))));
}

void demo_teampictures(std::vector<ArchiveMember>& igt)
{
    for (uint32_t team = 0; team < DEMO_TEAMS; ++team) {
        const uint16_t colour = rgb(40 + 6 * team, 60, 200 - 5 * team);
        igt[DEMO_TEAMNAMES + team] =
            stored_member(picture_entry(panel(96, 24, "TEAM " + std::to_string(team), colour)));
        igt[DEMO_TEAMHELMETS + team] = stored_member(picture_entry(panel(32, 32, std::to_string(team), colour)));
    }
}

} // namespace devdata

// The demo set's overlays of a game: the play-by-play panel (136), a team's
// pre-snap indicator (152), the single-game record panel (176), the centre
// banner (192), the scoreboard box (272), the down-and-distance box (280),
// the hang-time counter (448), the penalty panel's header (200) and choices
// (208) of the in-game prim set, and the panels' picture ("pix01.dat" 159).
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"

namespace devdata {

void demo_overlayprims(std::map<uint32_t, PrimDesc>& prims)
{
    // 136: six lines of text (own strings 1-6) on a dark strip low on the screen.
    PrimStream pbp;
    pbp.rect(0, {{10, 20, 50}}, 60, 380, 580, 460);
    for (uint8_t line = 1; line <= 6; ++line)
        pbp.slottext(false, 1, 320, static_cast<int16_t>(376 + 12 * line), line, PRIMTEXT_CENTRE);
    prims[DEMO_PBPPRIM / 4] = bare_prim(pbp);
    // 152: a small marker above the line of scrimmage.
    PrimStream indicator;
    indicator.rect(0, {{230, 200, 40}}, 312, 120, 328, 136);
    prims[DEMO_INDICATORPRIM / 4] = bare_prim(indicator);
    // 176: the record's title, this game's value and player, the record and its holder.
    PrimStream leader;
    leader.rect(0, {{60, 20, 20}}, 120, 360, 520, 460);
    for (uint8_t line = 1; line <= 5; ++line)
        leader.slottext(false, 1, 320, static_cast<int16_t>(352 + 18 * line), line, PRIMTEXT_CENTRE);
    prims[DEMO_LEADERPRIM / 4] = bare_prim(leader);
    // 192: the banner's text (own string 1) on a wide panel mid-screen, its
    // letters (the large font: 14 rows standing 2 above y) in the middle.
    PrimStream banner;
    banner.rect(0, {{120, 20, 20}}, 140, 200, 500, 240).slottext(false, 2, 320, 229, 1, PRIMTEXT_CENTRE);
    prims[DEMO_BANNERPRIM / 4] = bare_prim(banner);
    // 272: the scoreboard at the top left of the screen. Its upper row holds
    // each team's name picture (the picture-table entries the game copies the
    // emblems into) with the team's score (global strings 9 and 10) in the
    // large font; its lower row the quarter (own string 1) and the clock (12),
    // then the play clock (13), the down (14), the yards to go (15) and the
    // ball's yard line (16), each after its label. Every text fits the box at
    // its longest ("OVERTIME", "15:00", "1: 00", "GL", three-figure scores), each
    // label two spaces clear of the figure after it.
    // A shape drawn later lies under the earlier ones: the divider, the box,
    // then the frame round it.
    const PrimColour label = {DEMO_SCOREBOARDLABELRED, DEMO_SCOREBOARDLABELGREEN, DEMO_SCOREBOARDLABELBLUE};
    PrimStream scoreboard;
    scoreboard.picture(DEMO_SCOREBOARDLEFT + DEMO_SCOREBOARDEMBLEMX[0], DEMO_SCOREBOARDTOP + 4, DEMO_SCOREBOARDEMBLEMS)
        .slottext(true, 2, DEMO_SCOREBOARDLEFT + 142, DEMO_SCOREBOARDTOP + 26, 9, PRIMTEXT_RIGHT, DEMO_FIGURECOLOURS)
        .picture(DEMO_SCOREBOARDLEFT + DEMO_SCOREBOARDEMBLEMX[1], DEMO_SCOREBOARDTOP + 4,
                 static_cast<uint8_t>(DEMO_SCOREBOARDEMBLEMS + 1))
        .slottext(true, 2, DEMO_SCOREBOARDLEFT + 328, DEMO_SCOREBOARDTOP + 26, 10, PRIMTEXT_RIGHT, DEMO_FIGURECOLOURS)
        .slottext(false, 1, DEMO_SCOREBOARDLEFT + 6, DEMO_SCOREBOARDTOP + 48, 1, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .slottext(true, 1, DEMO_SCOREBOARDLEFT + 60, DEMO_SCOREBOARDTOP + 48, 12, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .text(1, DEMO_SCOREBOARDLEFT + 104, DEMO_SCOREBOARDTOP + 48, "PLAY", PRIMTEXT_LEFT, DEMO_LABELCOLOURS)
        .slottext(true, 1, DEMO_SCOREBOARDLEFT + 138, DEMO_SCOREBOARDTOP + 48, 13, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .text(1, DEMO_SCOREBOARDLEFT + 174, DEMO_SCOREBOARDTOP + 48, "DOWN", PRIMTEXT_LEFT, DEMO_LABELCOLOURS)
        .slottext(true, 1, DEMO_SCOREBOARDLEFT + 208, DEMO_SCOREBOARDTOP + 48, 14, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .text(1, DEMO_SCOREBOARDLEFT + 224, DEMO_SCOREBOARDTOP + 48, "TO GO", PRIMTEXT_LEFT, DEMO_LABELCOLOURS)
        .slottext(true, 1, DEMO_SCOREBOARDLEFT + 261, DEMO_SCOREBOARDTOP + 48, 15, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .text(1, DEMO_SCOREBOARDLEFT + 283, DEMO_SCOREBOARDTOP + 48, "BALL ON", PRIMTEXT_LEFT, DEMO_LABELCOLOURS)
        .slottext(true, 1, DEMO_SCOREBOARDLEFT + 333, DEMO_SCOREBOARDTOP + 48, 16, PRIMTEXT_LEFT, DEMO_FIGURECOLOURS)
        .rect(0, {label}, DEMO_SCOREBOARDLEFT + 4, DEMO_SCOREBOARDTOP + 32, DEMO_SCOREBOARDRIGHT - 4,
              DEMO_SCOREBOARDTOP + 33)
        .rect(0, {{DEMO_SCOREBOARDRED, DEMO_SCOREBOARDGREEN, DEMO_SCOREBOARDBLUE}}, DEMO_SCOREBOARDLEFT,
              DEMO_SCOREBOARDTOP, DEMO_SCOREBOARDRIGHT, DEMO_SCOREBOARDBOTTOM)
        .rect(0, {label}, DEMO_SCOREBOARDLEFT - 2, DEMO_SCOREBOARDTOP - 2, DEMO_SCOREBOARDRIGHT + 2,
              DEMO_SCOREBOARDBOTTOM + 2);
    prims[DEMO_SCOREBOARDPRIM / 4] = bare_prim(scoreboard);
    // 280: the down line (own string 1) in a box above the field's middle,
    // its letters (7 rows standing 2 above y) in the middle.
    PrimStream down;
    down.rect(0, {{20, 60, 20}}, 220, 80, 420, 104).slottext(false, 1, 320, 97, 1, PRIMTEXT_CENTRE);
    prims[DEMO_DOWNDISTANCEPRIM / 4] = bare_prim(down);
    // 448: the hang time (own string 1) at the top right, inside its box.
    PrimStream hang;
    hang.rect(0, {{20, 20, 20}}, 560, 8, 632, 32).slottext(false, 1, 596, 25, 1, PRIMTEXT_CENTRE);
    prims[DEMO_HANGTIMEPRIM / 4] = bare_prim(hang);
    // 200: the penalty's name (own string 2) over the fouling player's line (1).
    PrimStream header;
    header.rect(0, {{DEMO_PENALTYHEADERRED, DEMO_PENALTYHEADERGREEN, DEMO_PENALTYHEADERBLUE}}, 160, 300, 480, 356)
        .slottext(false, 2, 320, 306, 2, PRIMTEXT_CENTRE)
        .slottext(false, 1, 320, 332, 1, PRIMTEXT_CENTRE);
    prims[DEMO_PENALTYHEADERPRIM / 4] = bare_prim(header);
    // 208: ACCEPT and its outcome (3, 4) and DECLINE and its outcome (5, 6),
    // with the selection marker (sub-prim 1) at the ACCEPT line's y.
    PrimStream choice;
    // A shape drawn later lies under the earlier ones: the box comes last.
    choice.subprim(DEMO_ALTPENALTYMARK, DEMO_PENALTYMARKER, DEMO_PENALTYMARKERX, 373)
        .slottext(false, 1, 180, 370, 3)
        .slottext(false, 1, 280, 370, 4)
        .slottext(false, 1, 180, 390, 5)
        .slottext(false, 1, 280, 390, 6)
        .rect(0, {{30, 30, 90}}, 160, 364, 480, 412);
    prims[DEMO_PENALTYCHOICEPRIM / 4] = bare_prim(choice);
}

void demo_overlaypictures(std::vector<ArchiveMember>& pix01)
{
    Canvas panel(64, 32);
    panel.gradient(0, 0, 64, 32, rgb(120, 20, 20), rgb(40, 0, 0));
    panel.centred(32, 12, "HALF", 1, rgb(255, 255, 255), rgb(0, 0, 0));
    pix01[DEMO_PANELPICTURE] = stored_member(picture_entry(panel.palettised()));
}

} // namespace devdata

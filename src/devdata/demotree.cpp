// The playoff tree's demo data: its five bracket pictures (a column for each
// round with a frame for each game and the lines to the next round, and the
// champion's column) and its prim, which draws the pictures, each place's
// helmet from its picture slot and each place's score.  Both take the game
// boxes from one layout.
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"
#include "frontend/feprims.h"

#include <string>

namespace devdata {

namespace {

constexpr uint16_t WHITE = rgb(255, 255, 255);
constexpr uint16_t BLACK = rgb(0, 0, 0);
constexpr uint16_t GOLD = rgb(255, 200, 40);

// Each column's width; the last ends the bracket.
constexpr int32_t COLUMNWIDTH[FE_TREEPICTURES] = {400, 340, 180, 340, FE_TREEWIDTH - 1392};
constexpr int32_t GAMESIN[FE_TREEPICTURES] = {4, 4, 2, 1, 0};
constexpr const char* TITLES[FE_TREEPICTURES] = {"WILD CARD", "DIVISIONAL", "CONFERENCE", "VEXAL BOWL", "CHAMPION"};
constexpr int32_t HEADER = 28;
// A game's box: the upper place's helmet and score on the left, the lower
// place's on the right.
constexpr int32_t BOXWIDTH = 176, BOXHEIGHT = 48;
constexpr int32_t HELMETX[2] = {4, 92};
constexpr int32_t SCOREX[2] = {71, 159}; // centred, right of each helmet
constexpr int32_t HELMETY = 4, SCOREY = 20;

// The first game of each column.
constexpr int32_t FIRSTGAME[FE_TREEPICTURES] = {0, 4, 8, 10, 11};

// Where game i of column c has its box, in the column picture.
int32_t boxleft(int32_t c)
{
    return (COLUMNWIDTH[c] - BOXWIDTH) / 2;
}

int32_t boxtop(int32_t c, int32_t i)
{
    int32_t spacing = (FE_TREEHEIGHT - HEADER) / GAMESIN[c];
    return HEADER + i * spacing + (spacing - BOXHEIGHT) / 2;
}

PictureData column(int32_t c)
{
    int32_t w = COLUMNWIDTH[c];
    Canvas canvas(w, FE_TREEHEIGHT);
    canvas.gradient(0, 0, w, FE_TREEHEIGHT, rgb(20, 40, 80), rgb(5, 10, 30));
    canvas.frame(0, 0, w, FE_TREEHEIGHT, GOLD);
    canvas.centred(w / 2, 8, TITLES[c], 2, WHITE, BLACK);
    for (int32_t i = 0; i < GAMESIN[c]; i++) {
        int32_t left = boxleft(c), top = boxtop(c, i);
        int32_t middle = top + BOXHEIGHT / 2;
        canvas.fill(left, top, BOXWIDTH, BOXHEIGHT, rgb(10, 20, 40));
        canvas.frame(left, top, BOXWIDTH, BOXHEIGHT, WHITE);
        canvas.centred(left + BOXWIDTH / 2, middle - 3, "V", 1, GOLD);
        // The lines out to the next round and in from the round before.
        canvas.line(left + BOXWIDTH, middle, w - 1, middle, GOLD);
        if (c > 0) canvas.line(0, middle, left - 1, middle, GOLD);
    }
    if (GAMESIN[c] == 0) {
        canvas.centred(w / 2, FE_TREEHEIGHT / 2 - 20, "KORVAK", 3, GOLD, BLACK);
        canvas.centred(w / 2, FE_TREEHEIGHT / 2 + 10, "TROPHY", 3, GOLD, BLACK);
    }
    return canvas.palettised();
}

uint8_t pictureindex(uint32_t slot)
{
    return static_cast<uint8_t>(slot + 1);
}

} // namespace

void demo_treepictures(std::vector<ArchiveMember>& pix01)
{
    for (uint32_t k = 0; k < FE_TREEPICTURES; k++)
        pix01[static_cast<uint32_t>(FE_treepictures[k])] = stored_member(picture_entry(column(int32_t(k))));
}

void demo_treeprim(std::map<uint32_t, PrimDesc>& prims)
{
    PrimStream stream;
    for (uint32_t k = 0; k < FE_TREEPICTURES; k++)
        stream.picture(FE_treecolumnx[k], 0, pictureindex(FE_TREEPICTURESLOT + k));
    for (int32_t c = 0; c < int32_t(FE_TREEPICTURES); c++)
        for (int32_t i = 0; i < GAMESIN[c]; i++) {
            uint32_t game = uint32_t(FIRSTGAME[c] + i);
            int32_t left = FE_treecolumnx[c] + boxleft(c), top = boxtop(c, i);
            for (uint32_t side = 0; side < 2; side++) {
                uint32_t place = 2 * game + side;
                stream.picture(int16_t(left + HELMETX[side]), int16_t(top + HELMETY),
                               pictureindex(FE_TREEHELMETSLOT + place));
                stream.slottext(false, 1, int16_t(left + SCOREX[side]), int16_t(top + SCOREY), uint8_t(place + 1),
                                PRIMTEXT_CENTRE);
            }
        }
    prims[FE_PRIM_PLAYOFFTREE / 4] = bare_prim(stream);
}

} // namespace devdata

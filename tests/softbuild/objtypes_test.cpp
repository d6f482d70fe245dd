// pigskinsw's type tables: only the rows without a draw in this program
// draw nothing, the game table's switch changes only the portrait archive,
// and the loaded settings are checked against this display's modes.
#include "frontend/settingsdisplay.h"
#include "frontend/usersettings.h"
#include "graphics/objtypes.h"
#include "graphics/win2d.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "softbuild/figure.h"
#include "softbuild/objtypes.h"
#include "softbuild/pointer.h"
#include "softbuild/prmdraw.h"
#include "softbuild/uniform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(SoftTypeTables, OnlyTheRowsWithoutADrawDrawNothing)
{
    // 2, 15, 16 and 18 draw nothing in any build of this program.
    const std::set<int> nodraw = {2, 15, 18};
    for (const DisplayObjectTypeTable* table : {&OBJ_fetypetable, &OBJ_gametypetable}) {
        for (int row = 0; row < 19; row++) {
            if (row == 16) {
                EXPECT_EQ(table->types[row].draw, nullptr);
                continue;
            }
            if (nodraw.count(row))
                EXPECT_EQ(table->types[row].draw, OBJ_nodraw) << "row " << row;
            else
                EXPECT_NE(table->types[row].draw, OBJ_nodraw) << "row " << row;
        }
        EXPECT_EQ(table->types[0].draw, PIC_draw);
        EXPECT_EQ(table->types[1].draw, prmDrawObject);
        EXPECT_EQ(table->types[17].draw, BOX_draw);
        EXPECT_EQ(table->types[6].draw, FIG_draw);
        EXPECT_EQ(table->types[11].draw, FIG_drawground);
        EXPECT_EQ(table->types[7].draw, UNI_draw);
        // The object system sizes an instance by its row, so these rows must give the sizes of
        // this program's own types; a smaller one would let the draw and destroy routines write
        // past the instance.
        EXPECT_EQ(table->types[7].instancesize, sizeof(SoftUniformCharacter));
        EXPECT_EQ(table->types[4].instancesize, sizeof(SoftEdgePointer));
        EXPECT_EQ(table->types[4].destroy, EDGE_destroy);
    }
    // The two tables differ in their number of layers, so these figures also show that neither is
    // a plain copy of the other.
    EXPECT_EQ(OBJ_fetypetable.layers, 36u);
    EXPECT_EQ(OBJ_gametypetable.layers, 40u);
    EXPECT_EQ(OBJ_gametypetable.types[0].poolcount, 420u);
}

// Shared code reaches the switch through BUILD_variant, so the pointer there is checked before the
// function is called directly. The second switch must leave the name as it is, since the switch
// may run again with the new name already set.
TEST(SoftTypeTables, TheGameTableChangesOnlyThePortraitArchive)
{
    EXPECT_EQ(BUILD_variant.switchtables, SW_switchtables);
    // The name is a global that another test may have changed, so it is set to a known start.
    std::strcpy(SW_portraitname, "portrait.dat");
    SW_switchtables(&OBJ_gametypetable);
    EXPECT_STREQ(SW_portraitname, "portr_sr.dat");
    SW_switchtables(&OBJ_gametypetable);
    EXPECT_STREQ(SW_portraitname, "portr_sr.dat");
}

TEST(SoftSettings, StoredSizesAndDetailAreCheckedAgainstThisDisplay)
{
    // A display that runs 640 x 480 and 800 x 600 at both depths.
    WIN_modelist = {};
    WIN_modelist.count = 2;
    WIN_modelist.modes[0] = {640, 480, 8, 60, 0};
    WIN_modelist.modes[1] = {800, 600, 8, 60, 0};
    struct Case {
        uint16_t width, height;
        uint8_t players;
        uint16_t keptwidth, keptheight;
        uint8_t keptplayers;
    };
    // 1024 x 768 is not in the list and falls back to 640 x 480, while 800 x 600 is listed and
    // kept. The USET_PLAYERS byte keeps 0 and 1, and 2 and 3 become 1. Size and byte are judged
    // apart: the second case keeps its size and loses its 3.
    for (Case c : {Case{1024, 768, 2, 640, 480, 1}, Case{800, 600, 3, 800, 600, 1}, Case{640, 480, 0, 640, 480, 0},
                   Case{800, 600, 1, 800, 600, 1}}) {
        UserSettings settings;
        FE_defaultrecord(&settings);
        EXPECT_EQ(settings.bytes[USET_PLAYERS], 1); // this program's default block
        // The sizes are stored as little-endian halfwords inside a byte block, so they are written
        // and read through the byte helpers and not through a struct.
        BYTES_putle16(settings.bytes + USET_SCREENWIDTH, c.width);
        BYTES_putle16(settings.bytes + USET_SCREENHEIGHT, c.height);
        settings.bytes[USET_PLAYERS] = c.players;
        FE_checkdisplaysettings(settings.bytes);
        EXPECT_EQ(BYTES_le16(settings.bytes + USET_SCREENWIDTH), c.keptwidth) << c.width;
        EXPECT_EQ(BYTES_le16(settings.bytes + USET_SCREENHEIGHT), c.keptheight) << c.width;
        EXPECT_EQ(settings.bytes[USET_PLAYERS], c.keptplayers) << c.width;
    }
    // The mode list is global; emptying it keeps these two modes from reaching later tests.
    WIN_modelist = {};
}

} // namespace

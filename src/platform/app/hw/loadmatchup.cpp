// The matchup screen the front end leaves in every display buffer before a
// game loads: the backdrop tiles, both teams' logos and helmets, and the
// table of their records.
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "game/setup.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "platform/app/loadint.h"
#include "platform/loadscreen.h"
#include "scene/frame.h"
#include "scene/view.h"

#include <cstring>

namespace {

constexpr uint16_t PRACTICE = 11;
// The record's second word is the pictures' ordering bucket.
constexpr int16_t TILEDEPTH = 15;
constexpr int16_t LOGODEPTH = 14;
constexpr int32_t FIRSTTILE = 16; // of backdrop variant 0; 8 more for each variant
constexpr int32_t LOGOBASE = 10;  // logo picture = team number + 10
constexpr uint32_t LASTLOGOTEAM = 128;
constexpr uint32_t COLUMNS = 4;
constexpr uint32_t FRAMES = 3; // one for every display buffer
constexpr const char* NOVALUE = "NA";

// The picture table of the prim: entry 0 is not a slot.
enum : uint32_t { LOGO1 = 1, HELMET1, LOGO2, HELMET2, PICTURES };

DisplayObject* LOAD_logo(uint32_t team)
{
    if (team > LASTLOGOTEAM) return nullptr;
    PictureCreate create;
    create.picture = static_cast<int32_t>(team) + LOGOBASE;
    create.depth = LOGODEPTH;
    DisplayObject* logo = OBJ_createunlinked(PIC_TYPE, &create);
    PIC_show(logo);
    return logo;
}

// Into the layer of objects that go at the end of the frame; straight away
// when there is none.
void LOAD_release(DisplayLayer* layer, DisplayObject* object)
{
    if (!object) return;
    if (!OBJ_rootlayer) {
        OBJ_destroy(layer, object);
        return;
    }
    OBJ_unlink(layer, object);
    OBJ_link(OBJ_rootlayer, object);
}

} // namespace

int32_t LOAD_matchup(int32_t value)
{
    if (!LOAD_ingamelayout()) return GAME_setup.kind == PRACTICE ? 0 : value;
    Viewport* view = FE_viewports.main;
    DisplayLayer* layer = view ? VIEW_getdisplaylayer(view) : nullptr;
    if (!layer) return value; // no front end to draw it in

    ArchiveHandle previous = PIC_getarchive();
    PIC_openarchive(0, "loaddata.dat", LOAD_DIRECTORY);
    DisplayObject* tiles[LOAD_TILES];
    int32_t first = FIRSTTILE + 8 * FE_backgroundvariant();
    for (uint32_t k = 0; k < LOAD_TILES; k++) {
        PictureCreate create;
        create.picture = first + static_cast<int32_t>(k);
        create.depth = TILEDEPTH;
        create.x = static_cast<int16_t>(LOAD_TILEWIDTH * (k % COLUMNS));
        create.y = static_cast<int16_t>(LOAD_TILEHEIGHT * (k / COLUMNS));
        tiles[k] = OBJ_create(layer, PIC_TYPE, &create);
        PIC_show(tiles[k]);
    }
    LOAD_freetiles();
    PIC_closearchive();

    PIC_setarchive(FE_viewports.helmets);
    DisplayObject* pictures[PICTURES] = {};
    pictures[LOGO1] = LOAD_logo(GAME_setup.teams[0]);
    pictures[LOGO2] = LOAD_logo(GAME_setup.teams[1]);
    PIC_setarchive(previous);
    pictures[HELMET1] = FE_teamhelmet(GAME_setup.teams[0]);
    pictures[HELMET2] = FE_teamhelmet(GAME_setup.teams[1]);
    PIC_show(pictures[HELMET1]);
    PIC_show(pictures[HELMET2]);
    PrmPictureTable table = {PICTURES, pictures};
    const PrmPictureTable* oldtable = prmSetGlobalPictures(&table);

    MatchupText texts;
    const char* slots[LOAD_TEXTSLOTS - 1];
    for (uint32_t n = 0; n < LOAD_TEXTSLOTS - 1; n++) {
        std::strcpy(texts.texts[n], NOVALUE);
        slots[n] = texts.texts[n];
    }
    LOAD_matchuptext(&texts);
    PrmStringTable strings = {LOAD_TEXTSLOTS - 1, slots};
    PrmCreate create;
    create.prim = LOAD_MATCHUPPRIM;
    create.strings = &strings;
    create.pictures = &table;
    DisplayObject* prm = OBJ_create(layer, PRM_TYPE, &create);

    for (uint32_t frame = 0; frame < FRAMES; frame++)
        FE_frame();

    OBJ_destroyunlinked(pictures[LOGO1]);
    OBJ_destroyunlinked(pictures[LOGO2]);
    LOAD_release(layer, prm);
    for (DisplayObject* tile : tiles)
        LOAD_release(layer, tile);
    prmSetGlobalPictures(oldtable);
    VIEW_cleartransient();
    return 0;
}

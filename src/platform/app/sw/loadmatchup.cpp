// pigskinsw's game display set-up as the front end launches a game: the
// user's size at 8 bits with 8-bit pages and the game palette, the matchup
// screen for two frames, and the screen capture that would become the next
// in-game loading screen's background.
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/usersettings.h"
#include "game/setup.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/win2d.h"
#include "platform/app/loadint.h"
#include "platform/app/sw/swload.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/loadscreen.h"
#include "raster/setup.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "softbuild/display.h"
#include "softbuild/palette.h"
#include "softbuild/texstore.h"
#include "softbuild/text.h"

#include <cstring>

namespace {

// The GAME_setup.kind for which LOAD_matchup returns 0 without showing the matchup screen.
constexpr uint16_t PRACTICE = 11;
constexpr int16_t TILEDEPTH = 15;
constexpr int16_t TEAMDEPTH = 14;
constexpr int16_t LOGODEPTH = 2;
constexpr int32_t FIRSTTILE = 30; // of background variant 0; 8 more for variant 1
constexpr int32_t TEAMBASE = 10;
// Tile k goes in column k % 4 and row k / 4, so tile 5 is the second tile of the second row.
constexpr uint32_t COLUMNS = 4;
constexpr uint32_t FRAMES = 2;
constexpr const char* NOVALUE = "NA";

// Indices into the picture table handed to the prim. Index 0 stays null, and PICTURES comes out as
// 5, the table's length.
enum : uint32_t { TEAM1 = 1, LOGO1, TEAM2, LOGO2, PICTURES };

// A held capture of the screen: the next LOAD_start makes its tiles.
struct Capture {
    // Heap memory owned here until LOAD_capturetiles or the next capture frees it; null means no
    // capture is held.
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0;
} held;

// The picture comes from the archive the caller has just selected. The object is in no layer, so
// the caller must dispose of it; null if it could not be created.
DisplayObject* LOAD_teampicture(int32_t picture, int16_t depth)
{
    PictureCreate create;
    create.picture = picture;
    create.depth = depth;
    DisplayObject* object = OBJ_createunlinked(PIC_TYPE, &create);
    if (object) PIC_show(object);
    return object;
}

// Into the layer of objects that go at the end of the frame.
void LOAD_release(DisplayLayer* layer, DisplayObject* object)
{
    if (!object) return;
    // A null layer stands for an object that was never linked into one.
    if (layer) OBJ_unlink(layer, object);
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
}

// Steps 3 and 4: the game's display mode, font, pages and palette.
void LOAD_gamedisplay()
{
    const uint8_t* settings = FE_usersettings.bytes;
    uint32_t width = BYTES_le16(settings + USET_SCREENWIDTH);
    uint32_t height = BYTES_le16(settings + USET_SCREENHEIGHT);
    // A size the display cannot show at 8 bits falls back to 640 x 480.
    if (!SW_modeavailable(width, height, 8)) {
        width = 640;
        height = 480;
    }
    SW_setmode(width, height, 8);
    SW_loadfont();
    // Read after the mode is set, so the viewport takes the size really chosen, fallback included.
    if (FE_viewports.main) VIEW_setsize(FE_viewports.main, DISP_width(), DISP_height());
    SW_freepages();
    SW_initpages(0);
    const uint8_t* colours = SW_gamecolours();
    PAL_setdisplay(0, 256, reinterpret_cast<const Rgb8*>(colours), 1);
}

void LOAD_showmatchup(DisplayLayer* layer)
{
    const LoadOrigin o = LOAD_origin();
    ArchiveHandle previous = PIC_getarchive();
    PIC_openarchive(0, "loaddata.dat", LOAD_DIRECTORY);
    DisplayObject* tiles[LOAD_TILES] = {};
    // Variant 1 starts at 30 + 8 = 38 and so uses pictures 38 onwards.
    const int32_t first = FIRSTTILE + 8 * FE_backgroundvariant();
    for (uint32_t k = 0; k < LOAD_TILES; k++) {
        PictureCreate create;
        create.picture = first + static_cast<int32_t>(k);
        create.depth = TILEDEPTH;
        create.x = static_cast<int16_t>(o.x + static_cast<int32_t>(LOAD_TILEWIDTH * (k % COLUMNS)));
        create.y = static_cast<int16_t>(o.y + static_cast<int32_t>(LOAD_TILEHEIGHT * (k / COLUMNS)));
        tiles[k] = OBJ_create(layer, PIC_TYPE, &create);
        if (tiles[k]) PIC_show(tiles[k]);
    }
    PIC_closearchive();

    // Entries start null, so a picture that fails or a sub-archive that does not open leaves a gap
    // the clean-up below skips.
    DisplayObject* pictures[PICTURES] = {};
    PIC_setarchive(FE_viewports.helmets);
    pictures[TEAM1] = LOAD_teampicture(TEAMBASE + static_cast<int32_t>(GAME_setup.teams[0]), TEAMDEPTH);
    pictures[TEAM2] = LOAD_teampicture(TEAMBASE + static_cast<int32_t>(GAME_setup.teams[1]), TEAMDEPTH);
    ArchiveHandle sub = FE_viewports.helmets != ARC_NONE ? ARC_opensub(FE_viewports.helmets, 0) : ARC_NONE;
    if (sub != ARC_NONE) {
        PIC_setarchive(sub);
        pictures[LOGO1] = LOAD_teampicture(static_cast<int32_t>(GAME_setup.teams[0]), LOGODEPTH);
        pictures[LOGO2] = LOAD_teampicture(static_cast<int32_t>(GAME_setup.teams[1]), LOGODEPTH);
        ARC_close(sub);
    }
    PIC_setarchive(previous);
    PrmPictureTable table = {PICTURES, pictures};
    // The table lives on this stack frame, so the old one must be put back before returning.
    const PrmPictureTable* oldtable = prmSetGlobalPictures(&table);

    MatchupText texts;
    const char* slots[LOAD_TEXTSLOTS - 1];
    for (uint32_t n = 0; n < LOAD_TEXTSLOTS - 1; n++) {
        // Each slot points into texts, so what LOAD_matchuptext writes there shows through; a text
        // it leaves alone reads "NA".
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

    // The team pictures go at once, while the logos, prim and tiles are handed to the root layer.
    // No frame is run in between.
    if (pictures[TEAM1]) OBJ_destroyunlinked(pictures[TEAM1]);
    if (pictures[TEAM2]) OBJ_destroyunlinked(pictures[TEAM2]);
    LOAD_release(nullptr, pictures[LOGO1]);
    LOAD_release(nullptr, pictures[LOGO2]);
    LOAD_release(layer, prm);
    for (DisplayObject* tile : tiles)
        LOAD_release(layer, tile);
    prmSetGlobalPictures(oldtable);
    VIEW_cleartransient();
}

} // namespace

// Returns 0 once the matchup has been shown or for a practice game, otherwise the caller's value
// unchanged. The display is set up in every case, before these checks.
int32_t LOAD_matchup(int32_t value)
{
    LOAD_gamedisplay();
    if (!LOAD_ingamelayout()) return GAME_setup.kind == PRACTICE ? 0 : value;
    Viewport* view = FE_viewports.main;
    DisplayLayer* layer = view ? VIEW_getdisplaylayer(view) : nullptr;
    if (!layer) return value;
    LOAD_showmatchup(layer);
    return 0;
}

int32_t LOAD_capture(int32_t value)
{
    if (!LOAD_ingamelayout()) return value;
    if (!winLock()) return value;
    // The drawing surface's own pitch: rows are copied as they lie.
    const int32_t pitch = WIN_lock.pitch;
    const uint32_t height = DISP_height();
    // The old capture goes first, so at most one is held and a failed allocation leaves none.
    if (held.pixels) MEM_free(0, held.pixels);
    held = {};
    if (pitch > 0) {
        held.pixels = static_cast<uint8_t*>(MEM_alloc(0, static_cast<uint32_t>(pitch) * height));
        if (held.pixels) {
            std::memcpy(held.pixels, WIN_lock.pixels, static_cast<size_t>(pitch) * height);
            // The right side is read before the assignment, so the pixel pointer carries over
            // while the other fields are filled in.
            held = {held.pixels, pitch, DISP_width(), height, RAST_targetdepth};
        }
    }
    winUnlock();
    return value;
}

void LOAD_capturetiles()
{
    if (!held.pixels) return;
    const PixelFormat* format = held.bits == 16 ? &display_format16 : &page_format8;
    const uint32_t bytes = held.bits == 16 ? 2 : 1;
    for (uint32_t k = 0; k < LOAD_TILES; k++) {
        const uint32_t x = LOAD_TILEWIDTH * (k % COLUMNS), y = LOAD_TILEHEIGHT * (k / COLUMNS);
        // A tile that would reach past the captured area is skipped and its entry in LOAD_screen
        // stays as it was.
        if (x + LOAD_TILEWIDTH > held.width || y + LOAD_TILEHEIGHT > held.height) continue;
        Texture* tile = TEX_create(LOAD_TILEWIDTH, LOAD_TILEHEIGHT, 0, nullptr);
        if (!tile) continue;
        // Rows count in pitch bytes, columns in pixel bytes: at 16 bits with a pitch of 1280, x =
        // 160 and y = 240 start at 307200 + 320 = 307520.
        TEX_upload(tile, held.pixels + static_cast<size_t>(held.pitch) * y + x * bytes, held.pitch, format);
        LOAD_screen.tiles[k] = tile;
    }
    // Freed even if some tiles were skipped; clearing held makes a second call return at once.
    MEM_free(0, held.pixels);
    held = {};
}

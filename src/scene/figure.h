// Sprite figures (display types 6 and 11): frames of a sprite set chosen by
// the figure's animation number and one of eight view directions, decoded
// into a texture and drawn upright facing the viewer or lying on the ground.
// Also the figure palette table, the frame decoder, the light table and the
// templates whose decoded frames other figures share.
#pragma once

#include "graphics/sprite.h"
#include "graphics/texpage.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct OrderingTable;

// Figure flags.
constexpr uint8_t FIG_FACECAMERA = 0x01; // flat figures: turned against the view heading
constexpr uint8_t FIG_COPY = 0x04;       // shares the template's frames and texture
constexpr uint8_t FIG_CHANGED = 0x08;    // palette or colour set since the last decode
constexpr uint8_t FIG_DELAYED = 0x20;    // shows the template's frame of a few ticks ago
constexpr uint8_t FIG_HISTORY = 0x40;
constexpr uint8_t FIG_CACHE = 0x80;
// flags2.
constexpr uint8_t FIG_TEX16 = 0x01; // 16-bit "a1 r5 g5 b5" textures
constexpr uint8_t FIG_MIRRORED = 0x02;

// Frame words.
constexpr uint16_t FIG_FRAMEMASK = 0x3FFF;
constexpr uint16_t FIG_MIRROR = 0x4000;

constexpr uint32_t FIG_HISTORYLENGTH = 8;
constexpr uint32_t FIG_MAXLIGHTS = 3;

// What a type 6 or 11 create is given.
struct FigureCreate {
    const SpriteSet* set;
    uint16_t selector; // the sprite id started at create
    int16_t heading;   // also the direction of the first frame
    uint16_t cachewidth, cacheheight;
    uint16_t animation;
    int32_t x, y, z;
    uint8_t palette;
    uint16_t size;       // 256 = 1.0
    uint32_t cachecount; // decoded frames kept; 0 for none
    DisplayObject* templateobject;
    uint8_t flags; // FIGC_*
};
constexpr uint8_t FIGC_TEX16 = 0x01;

struct FigureCacheEntry {
    uint32_t frameword;
    uint32_t stamp; // game tick of the upload
    Texture* texture;
};

struct FigureHistoryEntry {
    uint16_t frameword;
    uint32_t stamp;
};

// The instance of types 6 and 11.  The display object holds the animation
// number (its value word) and the position.
struct FigureInstance {
    SpriteScript script; // first: the move scripts read it
    uint8_t flags;
    uint8_t flags2;
    uint16_t frameword; // current
    int16_t xoffset, yoffset;
    uint32_t serial; // flat figures: creation count
    int32_t x, y, z; // as drawn (negated in a flipped view)
    uint16_t cachewidth, cacheheight;
    uint16_t width, height; // of the current frame, in pixels
    uint8_t palette;
    Texture* texture;
    uint8_t* buffer; // unpacked frames
    uint32_t buffersize;
    DisplayObject* templateobject;
    uint16_t widthscale, heightscale; // 8.8
    uint16_t size;
    uint8_t c0, c2, c1, alpha;
    FigureHistoryEntry history[FIG_HISTORYLENGTH];
    uint32_t newest;
    FigureCacheEntry* cache;
    uint32_t cachecount;
    uint32_t delay; // game ticks
};

struct FigureLights {
    uint16_t count;
    uint16_t angle[FIG_MAXLIGHTS];
    uint16_t level[FIG_MAXLIGHTS];
    int32_t sine[FIG_MAXLIGHTS];
    int32_t cosine[FIG_MAXLIGHTS];
};

// The light table, written by the scene set-up and FIG_lighttick.
extern FigureLights FIG_lights;
// Live figures, flat figures made (the next serial), and the ordering-table
// bucket of upright figures.
extern uint32_t FIG_livecount;
extern uint32_t FIG_flatcount;
extern uint32_t FIG_uprightbucket;

// Display-object operations (graphics/objtypes.h) and the draws.
void FIG_drawcallback(void* object);
void FIG_flatcallback(void* object);

uint32_t FIG_passthrough(uint32_t value);
// The figure's heading, the 12-bit angle its move scripts turn.
int32_t FIG_getheading(const DisplayObject* object);
void FIG_setheading(DisplayObject* object, int32_t angle);
// The 8.8 scale a width or height scale delta (16.16, added to 1.0) gives:
// -0.4 gives 153, -0.53 gives 120.
constexpr uint16_t FIG_scalefromdelta(int32_t delta)
{
    return static_cast<uint16_t>(256 + (delta >> 8));
}
void FIG_setwidthscale(DisplayObject* object, int32_t delta);
void FIG_setheightscale(DisplayObject* object, int32_t delta);
void FIG_setcolour(DisplayObject* object, uint8_t c0, uint8_t c1, uint8_t c2);
void FIG_setalpha(DisplayObject* object, uint8_t alpha);
void FIG_setpalette(DisplayObject* object, uint8_t slot);
void FIG_setflags(DisplayObject* object, uint16_t bits);
// The figure's flags (each program's own bits; FIG_FACECAMERA means the same in both).
uint16_t FIG_getflags(const DisplayObject* object);
void FIG_setdelay(DisplayObject* object, uint32_t ticks);
void FIG_restartanimation(DisplayObject* object);
const SpriteSet* FIG_spriteset(int32_t number);

void FIG_selectframe(DisplayObject* object, uint16_t word);
void FIG_uploadframe(FigureInstance* figure);
void FIG_delayedframe(DisplayObject* object);
void FIG_framehook(DisplayObject* object, const SpriteFrame* frame, uint8_t* buffer);
void FIG_newplay(uint8_t counter);

// The figure palette table.
void FIG_initpalettes(uint32_t count);
void FIG_freepalettes();
uint32_t FIG_addpalette(uint32_t count, const uint16_t* colours);
void FIG_scalepalette(uint32_t slot, uint32_t count, float factor);
PaletteHandle FIG_palette(uint32_t slot);

void FIG_lightsreset();
void FIG_lightsdefault();
// The before-draw routine of the scene's figure group.
void FIG_lighttick(DisplayLayer* layer = nullptr);

// The shared work buffer of size pixels at the display's depth.
void FIG_allocbuffer(uint32_t size);
// Ends the sprite sets, closes the sprite archive, frees the work buffer.
void FIG_shutdown();

// Decodes a nibble-packed frame into 4-bit pixels, two a byte (the first in
// the high nibble); never writes more than outsize bytes nor reads more than
// insize.  The bytes written.
uint32_t FIG_unpacknibbles(uint8_t* out, uint32_t outsize, const uint8_t* in, uint32_t insize);

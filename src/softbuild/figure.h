// pigskinsw's sprite figures (display types 6 and 11): the instance record,
// the frame chosen by view direction and mirroring, one texture per figure
// holding its current frame, and the draws as a scaled keyed blit standing
// at the figure's foot point (with shadows per light) or a quad lying on
// the ground.
#pragma once

#include "graphics/sprite.h"
#include "graphics/texpage.h"
#include "softbuild/otable.h"

#include <cstdint>

struct DisplayObject;
struct OrderingTable;

// Figure flags of this program.
constexpr uint16_t SWFIG_FACECAMERA = 0x01; // ground figures turn with the camera; copies take the heading
constexpr uint16_t SWFIG_COPY = 0x04;       // shares the template's frames and texture
constexpr uint16_t SWFIG_DECODE = 0x08;     // the frame must be decoded again
constexpr uint16_t SWFIG_SHADOW = 0x20;     // a ground figure drawn as a shadow
constexpr uint16_t SWFIG_CONVERT = 0x40;    // frames converted into game-palette indices in place

// The display-object flag of an upright figure that throws shadows.
constexpr uint8_t SWFIG_OBJSHADOWS = 0x04;

// Frame record flags read here besides the sprite layer's.
constexpr uint8_t SWFRAME_SHADOWUP = 0x02;  // the frame's shadow falls upward on the screen
constexpr uint8_t SWFRAME_GAMEINDEX = 0x20; // the pixels are game-palette indices already

// The ground figures' span set-up flags (colour key, horizontal clipping,
// texel inset) and the shade level of figure shadows.
constexpr uint8_t SWFIG_GROUNDFLAGS = 22;
constexpr uint8_t SWFIG_SHADOWLEVEL = 7;
constexpr uint32_t SWFIG_GROUNDBUCKET = 22;

// The instance of types 6 and 11 in this program; the move scripts read the
// script state at its start.
struct SoftFigureInstance {
    SpriteScript script;
    const SpriteSet* frames; // the set whose frame table and records are read
    Texture* texture;
    uint8_t* buffer; // decoded packed frames
    uint32_t buffersize;
    uint16_t flags; // SWFIG_*
    uint16_t frameword;
    int16_t xoffset, yoffset;
    int32_t x, y, z;        // as last drawn
    uint16_t width, height; // of the current frame's texture
    uint8_t palette;
    DisplayObject* templateobject;
    uint16_t widthscale, heightscale; // 8.8
    uint8_t red, green, blue, alpha;  // kept, not applied by the draws
    SortedDrawCallback* record;       // type 6 only
    int16_t depthkey;
    const uint8_t* decoded; // pixel data of the last decoded frame
};

// The lights' angles relative to the camera, recomputed each frame by the
// scene's figure group, and the shadow length factor (256: half the
// figure's height before the halving rules).
struct SoftFigureLights {
    int32_t relative; // that of the last light
    uint16_t shadowlength;
};
extern SoftFigureLights FIG_softlights;

// Type 11's draw and the draws hung by both types.
void FIG_drawground(DisplayObject* object, OrderingTable* table);
void FIG_drawcallback(void* object);
void FIG_groundcallback(void* object);

// Puts the instance's current frame into a fresh texture.
void FIG_maketexture(SoftFigureInstance* figure);
void FIG_setshadowstyle(DisplayObject* object);

// The view direction 0..7 of a heading seen from a camera heading; x and y
// are negated in a flipped view.
uint32_t FIG_direction(uint16_t cameraheading, uint16_t heading, bool flipped, int32_t* x, int32_t* y);
// The upright figures' size factor k at an integer depth.
int32_t FIG_depthfactor(int32_t depth);

// ---- field decals --------------------------------------------------------------------

struct FieldMark;
// One decal as two textured triangles; false when it is not drawn (a
// replay shows an earlier tick, no image, or not at a drawing depth).
bool FIELD_drawdecal(const FieldMark& mark);
void FIELD_freedecaltextures();

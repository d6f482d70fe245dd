// pigskinsw's uniforms: the image sets of "igt.dat" per figure kind (sub-
// archives of the teams and the officials), the kind textures the player
// figures' material slots point at, the glyph sheets, and the number
// textures composed per figure (jersey number and name).
#pragma once

#include "graphics/texpage.h"
#include "platform/archive.h"
#include "scene/anim.h"

#include <cstdint>

struct DisplayObject;

constexpr uint32_t SWUNI_KINDS = 4;   // 0, 1 the players of sides 0 and 1; 2, 3 the officials
constexpr uint32_t SWUNI_SLOTS = 7;   // material slots of a figure
constexpr uint32_t SWUNI_IMAGES = 27; // images of a team set (the officials' set has 8)
constexpr uint32_t SWUNI_OFFICIALIMAGES = 8;
constexpr uint32_t SWUNI_IGTDIRECTORY = 50100;
constexpr int32_t SWUNI_TEAMBASE = 4048;
constexpr int32_t SWUNI_OFFICIALSET = 4174;
constexpr uint32_t SWUNI_TEAMSETS = 126;
constexpr uint32_t SWUNI_IMAGEHEADER = 10; // i16 width at 4, i16 height at 6
constexpr int32_t SWUNI_PLAYERMODEL = 205, SWUNI_OFFICIALMODEL = 207;
constexpr int32_t SWUNI_LARGEDIGITS = 186, SWUNI_SMALLDIGITS = 184, SWUNI_SMALLFONT = 185;
constexpr uint32_t SWUNI_COMPOSEBYTES = 4096;
constexpr uint32_t SWUNI_NAMELENGTH = 12; // characters shown; names are read up to 13 bytes

// What a figure is dressed in.
struct AppearanceRecord {
    const char* name;
    uint8_t variant; // 0 or 1
    uint8_t kind;    // 0-3
    uint8_t height;  // inches
    uint8_t weight;  // not read by this program
    uint8_t number;  // jersey number
};

// The type-7 instance of this program, as far as the uniforms fill it; the
// character head comes first, where animation and look-at read it.
struct SoftUniformCharacter {
    CharacterHead head;
    int32_t scale;                        // 16.16
    int32_t stretchx, stretchy, stretchz; // 16.16
    uint8_t variant, kind, number;
    Texture* numbertexture;
    Texture* materials[SWUNI_SLOTS];
};

// One glyph sheet: glyphs of width x height bytes, a texel drawn where its
// byte is not 0.
struct UniformGlyphSheet {
    const uint8_t* bytes;
    uint32_t size;
    int32_t entry;
    uint8_t width, height;
};

struct SoftUniformKind {
    uint8_t* images[SWUNI_IMAGES]; // owned copies of the set's entries; null where missing
    uint32_t imagesizes[SWUNI_IMAGES];
    uint32_t imagecount;
    Texture* textures[SWUNI_SLOTS][2]; // per material slot and variant
    uint8_t numberbase, numbercolour;  // image indices
};

struct SoftUniformState {
    ArchiveHandle models;
    SoftUniformKind kinds[SWUNI_KINDS];
    UniformGlyphSheet large, small, font;
    uint8_t* compose; // SWUNI_COMPOSEBYTES
};
extern SoftUniformState UNI_soft;

// Loads the four kinds' image sets and textures and the glyph sheets (the
// models and the figure cache are the figures' own).
void UNI_loaduniforms(ArchiveHandle models, const uint16_t teams[SWUNI_KINDS], const uint16_t flags[SWUNI_KINDS]);
// One kind's image set replaced and its kind textures refilled in place.
void UNI_reloadside(int32_t kind, uint16_t team, uint16_t flag);
void UNI_freeuniforms();
void UNI_loadteamimages(ArchiveHandle igt, int32_t kind, uint16_t team);
void UNI_maketextures(int32_t kind, uint16_t flag);
// An image into a texture made of its size when null; a null image, or one
// whose header and pixels are not all there, leaves it as it is.
Texture* UNI_imagetexture(Texture* texture, const uint8_t* image, uint32_t size);
void UNI_numbertexture(SoftUniformCharacter* figure, int32_t kind, uint32_t number, const char* name);
void UNI_officialnumber(SoftUniformCharacter* figure, int32_t kind, uint32_t number);
void UNI_setappearance(DisplayObject* object, const AppearanceRecord* record);

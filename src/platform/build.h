// What differs between the two programs inside the routines they share: one
// constant record, defined by each program's top (platform/app/hw for
// pigskin3d, platform/app/sw for pigskinsw), read by the shared code.
#pragma once

#include "platform/mode.h"

#include <cstdint>

struct DisplayObject;
struct DisplayObjectTypeTable;

struct BuildVariant {
    // World units per field unit, 16.16 (4.8 or 4.0).
    int32_t worldunits;
    // The focal length above which the depth level doubles (76.8 or 64).
    float depthbase;
    // The players detail of the default settings block (2 or 1).
    uint8_t playersdetail;
    // Whether deactivation takes the pause lock that holds the game thread.
    bool pauselock;
    // The last step of OBJ_settypetable, after the pools and the default
    // layer are made; null for none.
    void (*switchtables)(const DisplayObjectTypeTable* table);
    // Whether a text picture keeps its rendered 4-bit image, from which a
    // change of colour bank uploads it again (on), or renders its text again
    // (off).
    bool keeptextimage;
    // The name the portrait loaders open: a fixed name, or a buffer the type
    // table switch rewrites.
    const char* portraitarchive;
    // Whether the front end and the game start their loading screen after
    // installing their display-object type table (whose switch may change
    // the display mode) rather than first.
    bool loadaftertable;
    // The views' set-up (true) and shut-down (false) start and end the
    // depth-sorted list of draw records; null where there is none.
    void (*depthlist)(bool start);
    // The scene's sideline figures (coaches, players and props beside the
    // field): built, or none at all.
    bool sidelinefigures;
    // The play-calling screen's window layouts: 0 pigskin3d's prims, 1
    // pigskinsw's (its side windows are other prims).
    uint8_t playcalllayouts;
    // The game ball's entry in the in-game model archive (0 or 1).
    uint32_t ballentry;
    // The ball model's scale on each axis (16.16: 7.0 or 0.6), and what this
    // program does to the ball model besides (null for nothing).
    int32_t ballscale;
    void (*ballmodel)(DisplayObject* ball);
    // Whether a ball given into a hand is hidden.
    bool hidereleasedball;
    // Whether the scene's lights start from the default set rather than
    // from the reset one.
    bool lightsdefault;
    // The end of a paired action: the figure's partner link cleared (null
    // where figures have no partners).
    void (*unpairfigure)(DisplayObject* figure);
    // Engaged players' figures drawn together: a paired action's start links
    // the two, and the replay reads a figure's partner and sets it (all null
    // where figures have no partners).
    void (*linkfigures)(DisplayObject* a, DisplayObject* b);
    DisplayObject* (*getpartner)(DisplayObject* figure);
    void (*setpartner)(DisplayObject* figure, DisplayObject* partner);
    // The field decals listed at most (127 or 255; the list has room for one
    // more), and whether a decal texture keeps the palette its texels were
    // converted with (else it is released right after the upload).
    uint16_t maxdecals;
    bool decalpalettes;
    // Whether an edge pointer's target anywhere on the 640 x 480 screen
    // (edges included) counts as on screen before the viewport's edge test.
    bool pointerscreen;
    // The officials' sideline marker figures: their width and height scale
    // delta (16.16) and the figure flags they get besides (0 for none).
    int32_t sidelinescale;
    uint16_t sidelineflags;
    // Whether the penalty flag takes the sideline figures' palette (else it
    // keeps the slot of its create record).
    bool flagpalette;
    // Whether a text object's palette keeps its first colour, the background
    // of text drawn opaque (else entry 0 is transparent black).
    bool textbackground;
    // The holding archive's rain and snow pictures, and whether making them
    // turns the weather on from the settings (else the detail set-up does).
    uint16_t precipitation[2];
    bool precipitationenable;
    // The colour (red, green, blue) the kick meter writes over every colour
    // of its aim and power bars when it finds them; null: the prim's own.
    const uint8_t* meterbarcolour;
    // Unpairs two figures of a paired action when a lying player's
    // assignment finds a partner recorded in its queue entry (null where
    // figures have no partners).
    void (*unlinkfigures)(DisplayObject* a, DisplayObject* b);
    // The game's players first stand in two lines in every game (else only
    // in practice, a game scattering them about two points of the stadium).
    bool startlines;
    // Whether the game makes a third view over the whole display for what
    // goes above the field (else that goes in the overlay layer).
    bool gametopview;
    // The game start's last scene step, which applies the detail options
    // (players, shadows, weather, field) the scene set-up left alone; null
    // where the set-up applies them itself and the start hides the sideline
    // figures instead.
    void (*applydetail)();
    // The "holding.dat" entry of the cursors' palettes, and whether every
    // colour slot has cursor figures of its own palette, never recoloured
    // (a carrier cursor per slot among them), rather than one set tinted.
    int32_t cursorentry;
    bool slotcursors;
    // The injury cart: its model's scale on each axis (16.16: 11.52 or 9.6),
    // what each of its steps does to its model's palette first (turns its
    // two 16-colour runs by one place; null: nothing), and the shot cue both
    // cameras take when the cart is taken down for the pause menu.
    int32_t cartscale;
    void (*cartpalette)(DisplayObject* cart);
    uint8_t cartremovecue;
    // The model archive's entry of the edge pointers' image set (12 or 13),
    // and whether a pointer's free box is moved out by half the display's
    // excess over 640 x 480 when it is set, besides when it is drawn.
    int32_t pointerentry;
    bool pointercentred;
    // The mode a game's end installs when it hands a championship kind to
    // the front end, which follows it as the mode after loading; null: the
    // front end at once, the kind kept in the mode record.
    ModeRoutine finishmode;
    // The scene's rebuild for a replay file frees each player's own number
    // texture before the uniforms load again, and dresses the players anew
    // after, their numbers made on the reloaded team's base image; null
    // where a figure keeps its number texture through the reload.
    void (*freenumber)(DisplayObject* figure);
};

extern const BuildVariant BUILD_variant;

// What the scene asks of the game floors above it: one table of hooks that
// each owner sets from the file that holds the answer.  The scene reads the
// game's records directly; everything it asks goes through here.  A hook left
// null answers as a scene with no game around it would: each line says how.
#pragma once

#include "onfield/records/coll.h"
#include "onfield/records/phys.h"

#include <cstdint>

struct CameraRecord;
struct DisplayLayer;
struct DisplayObject;
struct ModelCreate;
struct Viewport;

struct SceneHooks {
    // The front-end backdrop (the front end): the front end's main viewport,
    // where the backdrop is built, and the main menu's animated picture; null:
    // none (no backdrop is built, no idle animation takes over).
    Viewport* (*backdropview)();
    DisplayObject* (*menuanim)();
    // The frame render (game flow): answers a quit request; null: the request stays.
    uint16_t (*quitcheck)();
    // The field marks (the instant replay): non-zero while the replay viewer
    // shows recorded frames, and the tick it shows; null: no viewer.
    uint32_t (*replayviewing)();
    int32_t (*replaytick)();
    // The weather set-up (game flow): non-zero while a saved game is present; null: 0.
    int32_t (*savedgamepresent)();
    // The scene set-up (the on-field ball): makes the game ball; null: no ball.
    void (*createball)(DisplayLayer* parent, const ModelCreate* record);
    // The camera (the on-field camera): the main camera's viewport callback and
    // the calls of the focus camera; null: the focus camera neither starts nor
    // gives the view back, and the field turn reads no camera.
    void (*cameraframe)(Viewport* view);
    CameraRecord* (*cameradetach)(CameraRecord* camera);
    void (*camerasnap)(CameraRecord* camera);
    DisplayObject* (*hiddenfigure)();
    // Field geometry (the on-field physics): headings, vectors and lengths in
    // the game's units; null: 0 and the zero vector.
    int32_t (*vectorangle)(FieldVector vector);
    int32_t (*anglevector)(int32_t angle, FieldVector* out, int32_t length);
    int32_t (*vectorlength)(FieldVector vector);
    // The collision list (the on-field collisions): enters an object, sets its
    // shapes; null: nothing is entered (no record).
    CollisionRecord* (*collisionadd)(DisplayObject* object);
    void (*setshape)(DisplayObject* object, const CollisionShape* shape);
    void (*setshape2)(DisplayObject* object, const CollisionShape* shape);
};
extern SceneHooks SCENE_hooks;

// The geometry through the hooks, with their answers when unset.
inline int32_t SCENE_vectorangle(FieldVector vector)
{
    return SCENE_hooks.vectorangle ? SCENE_hooks.vectorangle(vector) : 0;
}
inline int32_t SCENE_anglevector(int32_t angle, FieldVector* out, int32_t length)
{
    if (SCENE_hooks.anglevector) return SCENE_hooks.anglevector(angle, out, length);
    *out = {0, 0};
    return 0;
}
inline int32_t SCENE_vectorlength(FieldVector vector)
{
    return SCENE_hooks.vectorlength ? SCENE_hooks.vectorlength(vector) : 0;
}

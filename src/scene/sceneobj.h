// The objects of the field and its surroundings: the goalposts that fade as
// the camera passes behind them, the pylons, the sideline marker and props,
// the sideline figures of both teams, and the focus camera that looks at a
// model's points for close-ups.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct CameraRecord;
struct DisplayObject;

constexpr uint32_t SIDELINE_SLOTS = 35;
constexpr uint32_t SIDELINE_STAFF = 6;  // slots 0-5
constexpr int32_t GOALPOST_FADE = 4531; // world units behind which a post fades (59 yards)
constexpr int32_t GOALPLANE_STANDARD = 960 << 16;
constexpr int32_t GOALPLANE_HPOSTS = 800 << 16;
constexpr uint8_t MODEL_TRANSLUCENT = 0x08;

struct SidelineObjects {
    DisplayObject* goalposts[2];
    DisplayObject* marker;
    DisplayObject* pylons[8];
    DisplayObject* props[4];     // entry 292
    DisplayObject* moreprops[6]; // entry 293
    DisplayObject* figures[2][SIDELINE_SLOTS];
};
extern SidelineObjects SCENE_sideline;

void SCENE_buildgoalposts(ArchiveHandle models);
void SCENE_goalpostfade(DisplayObject* post);
void SCENE_buildsidelines();
int32_t SCENE_sidelinestaff(int32_t team, int32_t side);
void SCENE_hidesidelines();
void SCENE_showsidelines();
// The names the software build's callers use.
inline void SCENE_createfieldobjects(ArchiveHandle models)
{
    SCENE_buildgoalposts(models);
}
inline void SCENE_createsidelines()
{
    SCENE_buildsidelines();
}

// The focus camera: a copy of the main camera in mode 16, aimed from the
// target's point.  One at a time.
struct FocusCamera;
extern FocusCamera* SCENE_focuscam;
void SCENE_startfocuscam(DisplayObject* target, uint32_t point);
void SCENE_stopfocuscam();
void SCENE_aimfocuscam(FocusCamera* camera);
// The update of camera mode 16: the focus camera keeps its placement.
void SCENE_focuscamupdate(CameraRecord* camera);

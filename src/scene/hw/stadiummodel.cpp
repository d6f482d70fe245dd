// pigskin3d's stadium models lie at the ids the stadium rows name.
#include "scene/stadiummodel.h"

uint16_t SCENE_stadiummodel(uint16_t id)
{
    return id;
}

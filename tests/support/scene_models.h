// The test model of the scene goldens, as both programs' scene tests draw
// it: a 30-unit box with a checked texture, one flat red face and one face
// at half opacity, and a double-sided plane reaching from 200 units ahead of
// the camera to 5 units ahead of it (the model stands 400 units ahead).
#pragma once

#include "devdata/model_writer.h"

namespace support {

devdata::ModelShape scene_testmodel();

} // namespace support

// Placeholder until the save-file kinds are built: they have their layouts so
// that the store can make their images.
#include "frontend/frontend.h"
#include "frontend/filekinds.h"

namespace {

// The franchise layout is the front end's own; the others are the store's.
const SaveChunkSpec FRANCHISE_CHUNKS[] = {
    {"FRAN", 7064, 0, nullptr, nullptr, nullptr, 0},  {"SEAS", 2944, 0, nullptr, nullptr, nullptr, 0},
    {"STAT", 52368, 0, nullptr, nullptr, nullptr, 0}, {"ROST", 5208, 0, nullptr, nullptr, nullptr, 0},
    {"CREA", 6912, 0, nullptr, nullptr, nullptr, 0},  {"SINJ", 484, 0, nullptr, nullptr, nullptr, 0},
    {"DATE", 4, 0, nullptr, nullptr, nullptr, 0}};
const SaveFileDescriptor FRANCHISE = {0, 7, nullptr, nullptr, FRANCHISE_CHUNKS};

} // namespace

const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS] = {
    &SAVE_seasonlayout,  &FRANCHISE,         &SAVE_seasonlayout,    &SAVE_seasonlayout,    &SAVE_settingslayout,
    &SAVE_profilelayout, &SAVE_replaylayout, &SAVE_savedgamelayout, &SAVE_customteamlayout};
int16_t FE_saveslots[FE_FILEKINDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

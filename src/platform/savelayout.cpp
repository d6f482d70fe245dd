// The six layouts of save images the game opens: their chunk tags and sizes.
#include "platform/save.h"

#include <cstddef>

namespace {

// Builds the constant layouts from which images are sized, created and checked. Each array lists
// tags with data sizes that leave out the chunk header, and layout() wraps an array together with
// its length.
constexpr SaveChunkSpec chunk(const char* tag, uint32_t size)
{
    return SaveChunkSpec{tag, size, 0, nullptr, nullptr, nullptr, 0};
}

// The array order is the order in a new image. Changing a size makes SAVE_layoutchunks refuse
// images that hold the old one.
const SaveChunkSpec SETTINGS_CHUNKS[] = {chunk("AREC", 252),  chunk("ROST", 5208), chunk("CREA", 6912),
                                         chunk("USET", 6740), chunk("CODE", 184),  chunk("DATE", 4)};
const SaveChunkSpec SEASON_CHUNKS[] = {chunk("SEAS", 2944), chunk("STAT", 52368), chunk("ROST", 5208),
                                       chunk("CREA", 6912), chunk("SINJ", 484),   chunk("DATE", 4)};
const SaveChunkSpec PROFILE_CHUNKS[] = {chunk("USPR", 3972)};
// No padding is added: the DATE chunk's header follows directly after the 5255 data bytes.
const SaveChunkSpec CUSTOMTEAM_CHUNKS[] = {chunk("CTEM", 5255), chunk("DATE", 4)};
const SaveChunkSpec SAVEDGAME_CHUNKS[] = {chunk("SVGM", 23098), chunk("DATE", 4)};
const SaveChunkSpec REPLAY_CHUNKS[] = {chunk("IRSV", 117902), chunk("DATE", 4)};

// N is deduced from the array, 6 for SETTINGS_CHUNKS, so the count follows when entries are added.
template <std::size_t N>
constexpr SaveFileDescriptor layout(const SaveChunkSpec (&chunks)[N])
{
    return SaveFileDescriptor{0, static_cast<uint32_t>(N), nullptr, nullptr, chunks};
}

} // namespace

const SaveFileDescriptor SAVE_settingslayout = layout(SETTINGS_CHUNKS);
const SaveFileDescriptor SAVE_seasonlayout = layout(SEASON_CHUNKS);
const SaveFileDescriptor SAVE_profilelayout = layout(PROFILE_CHUNKS);
const SaveFileDescriptor SAVE_customteamlayout = layout(CUSTOMTEAM_CHUNKS);
const SaveFileDescriptor SAVE_savedgamelayout = layout(SAVEDGAME_CHUNKS);
const SaveFileDescriptor SAVE_replaylayout = layout(REPLAY_CHUNKS);

// Data archives: a hostile "fuzz.dat" opened as the game opens its archives,
// every entry read synchronously, in the background, into the caller's
// memory and as a sub-archive with its entries.  The archive is read quietly:
// a read past the end of the file would otherwise be put to the user as a
// disc fault, which the game means to do.
#include "fuzzenv.h"
#include "platform/archive.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr char NAME[] = "fuzz.dat";
constexpr uint32_t MAXENTRIES = 32;

uint32_t le32(const uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void readsub(ArchiveHandle archive, int32_t entry)
{
    ArchiveHandle sub = ARC_opensub(archive, entry);
    if (sub == ARC_NONE) return;
    for (int32_t inner = 0; inner < 8; inner++) {
        ARC_entrysize(sub, inner);
        ARC_getentry(sub, inner);
        ARC_entrystate(sub, inner);
    }
    ARC_close(sub);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The directory's length is a constant of each archive; here it is entry
    // 0's offset, as a sub-archive finds it, and it must lie inside the file
    // (the game asks for the disc otherwise).
    if (size < 12) return 0;
    uint32_t directorybytes = std::min<uint32_t>(le32(data), MAXENTRIES * 12) / 12 * 12;
    if (directorybytes == 0 || directorybytes > size) return 0;
    fuzzenv::start();
    fuzzenv::put(NAME, data, size);

    ArchiveHandle archive = ARC_open(NAME, directorybytes);
    if (archive == ARC_NONE) return 0;
    ARC_setquiet(archive);
    auto count = static_cast<int32_t>(directorybytes / 12);
    for (int32_t entry = 0; entry < count; entry++) {
        uint32_t bytes = ARC_entrysize(archive, entry);
        if (bytes > (1u << 24)) continue; // more than any entry of the game's archives
        switch (entry % 4) {
        case 0:
            ARC_getentry(archive, entry);
            readsub(archive, entry);
            break;
        case 1:
            ARC_pinentryasync(archive, entry);
            break;
        case 2: {
            std::vector<uint8_t> mine(std::max(bytes, 1u));
            ARC_readinto(archive, entry, mine.data());
            ARC_release(archive, entry);
            break;
        }
        default:
            if (uint8_t* owned = ARC_loadowned(archive, entry)) {
                ARC_release(archive, entry);
                MEM_free(0, owned);
            }
        }
    }
    ARC_waitreads(0);
    ARC_close(archive);
    return 0;
}

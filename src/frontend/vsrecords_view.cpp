// VS. user records' texts from a profile's 112-byte game records, read at
// their named offsets.
#include "frontend/recordsview.h"
#include "platform/bytes.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a block of record bytes into display text, one header line or one table cell per call.
// VIEW_vsheader reads the totals at the front of the block; VIEW_vscell lets entry map a table row
// to an opponent and then formats one field. No state is kept between calls, and a call with a
// nonzero size leaves a terminated string, empty when there is nothing to show.
constexpr uint32_t WINSAT = 0, LOSSESAT = 2, TIESAT = 4;
constexpr uint32_t BIGWINFORAT = 8, BIGWINAGAINSTAT = 10, BIGLOSSFORAT = 12, BIGLOSSAGAINSTAT = 14;
// Entry i starts at 16 + 24 * i: entry 2 is at 64, and the four entries end at 112, the size of
// the block.
constexpr uint32_t ENTRIESAT = 16, ENTRYBYTES = 24, ENTRIES = 4;
constexpr uint32_t NAMEBYTES = 11, USEDAT = 11, EWINSAT = 12, ELOSSESAT = 14, ETIESAT = 16, EFORAT = 20,
                   EAGAINSTAT = 22;

// Opponent entry i of the rows: the used entries other than the profile's own.
const uint8_t* entry(const uint8_t* records, const char* name, int32_t row)
{
    // Counts the entries that pass both tests, so the rows have no gaps: with entries 0, 1 and 3
    // used and 1 the profile's own, row 1 gives entry 3.
    int32_t seen = 0;
    for (uint32_t i = 0; i < ENTRIES; i++) {
        const uint8_t* e = records + ENTRIESAT + ENTRYBYTES * i;
        if (e[USEDAT] != 1) continue;
        char other[NAMEBYTES + 1];
        // The buffer has one byte more than the name field, so a name that fills all 11 bytes
        // still ends in a zero.
        std::memcpy(other, e, NAMEBYTES);
        other[NAMEBYTES] = 0;
        if (name && std::strncmp(other, name, NAMEBYTES) == 0) continue;
        if (seen++ == row) return e;
    }
    return nullptr;
}

} // namespace

void VIEW_vsheader(const uint8_t* records, const char* name, int32_t line, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (records == nullptr) {
        if (line == 0) std::snprintf(out, size, "NONE");
        return;
    }
    switch (line) {
    case 0:
        std::snprintf(out, size, "%.*s", static_cast<int>(NAMEBYTES), name ? name : "");
        break;
    case 1:
        std::snprintf(out, size, "%u - %u - %u", BYTES_le16(records + WINSAT), BYTES_le16(records + LOSSESAT),
                      BYTES_le16(records + TIESAT));
        break;
    case 2:
        std::snprintf(out, size, "%u - %u", BYTES_le16(records + BIGWINFORAT), BYTES_le16(records + BIGWINAGAINSTAT));
        break;
    case 3:
        std::snprintf(out, size, "%u - %u", BYTES_le16(records + BIGLOSSAGAINSTAT), BYTES_le16(records + BIGLOSSFORAT));
        break;
    default:
        break;
    }
}

void VIEW_vscell(const uint8_t* records, const char* name, int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (row < 0 || row >= VIEW_VSROWS || column < 0 || column >= VIEW_VSCOLUMNS) return;
    if (records == nullptr) {
        // The message stands once, in the top left cell; the other cells get a space.
        std::snprintf(out, size, "%s", row == 0 && column == 0 ? "NO RECORD" : " ");
        return;
    }
    const uint8_t* e = entry(records, name, row);
    // Rows past the last opponent keep the empty string set above.
    if (e == nullptr) return;
    switch (column) {
    case 0:
        std::snprintf(out, size, "%.*s", static_cast<int>(NAMEBYTES), reinterpret_cast<const char*>(e));
        break;
    case 1:
        std::snprintf(out, size, "%u", BYTES_le16(e + EWINSAT));
        break;
    case 2:
        std::snprintf(out, size, "%u", BYTES_le16(e + ELOSSESAT));
        break;
    case 3:
        std::snprintf(out, size, "%u", BYTES_le16(e + ETIESAT));
        break;
    case 4:
        std::snprintf(out, size, "%d", BYTES_les16(e + EFORAT));
        break;
    case 5:
        std::snprintf(out, size, "%d", BYTES_les16(e + EAGAINSTAT));
        break;
    default:
        std::snprintf(out, size, "-");
        break;
    }
}

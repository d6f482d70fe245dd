// The tag-list reader and the sample header read through it.
#include "sound/tags.h"

#include "platform/bytes.h"

#include <cstddef>

// Reads one entry: a tag byte, a length byte, then the value with its high byte first. Returns 1
// with the cursor behind the entry, or 0 when the list ends.
int32_t SND_tagnext(TagCursor* cursor, int32_t* tag, int32_t* value, const uint8_t** valueAddress)
{
    for (;;) {
        if (!cursor->at || cursor->at >= cursor->end) return 0;
        uint8_t t = *cursor->at;
        // The end tag is not consumed, so calling again gives 0 again.
        if (t == TAG_END) return 0;
        cursor->at++;
        if (t == TAG_PAD) continue;
        *tag = t;
        *value = 0;
        if (valueAddress) *valueAddress = nullptr;
        // These two tags stand alone, with no length byte; reading one would swallow the next tag.
        if (t == TAG_SAMPLEHEADER || t == TAG_ENDPART) return 1;

        const uint8_t* p = cursor->at;
        size_t room = static_cast<size_t>(cursor->end - p);
        if (room < 1) return 0;
        uint32_t length = *p++;
        room--;
        // A length byte of 255 is an escape: the real length follows in four bytes.
        if (length == 255) {
            if (room < 4) return 0;
            length = BYTES_be32(p);
            p += 4;
            room -= 4;
        }
        // A value that runs past the list ends it.
        if (length > room) {
            cursor->at = cursor->end;
            return 0;
        }
        // Longer values leave *value at 0 and are reached only through valueAddress.
        if (length <= 4) {
            uint32_t v = 0;
            for (uint32_t i = 0; i < length; ++i)
                v = v << 8 | p[i];
            if (length > 0 && length < 4) {
                // Short values are signed: the single byte 0xFE has sign 0x80, and (0xFE ^ 0x80) -
                // 0x80 gives -2. Four bytes already fill the word.
                uint32_t sign = 1u << (8 * length - 1);
                v = (v ^ sign) - sign;
            }
            *value = static_cast<int32_t>(v);
        }
        if (valueAddress) *valueAddress = p;
        cursor->at = p + length;
        return 1;
    }
}

void SND_sampleheader(TagCursor* cursor, SampleHeader* out)
{
    *out = SampleHeader{16, 1, 0, 22050, 0, -1, -1, 0, 0, 0};
    int32_t tag, value;
    // Tags that do not occur keep the defaults set above. Reading stops at the end of the list or
    // just behind TAG_ENDPART, so the caller's next read starts with the following part.
    while (SND_tagnext(cursor, &tag, &value, nullptr)) {
        switch (tag) {
        case TAG_ENDPART:
            return;
        case 129:
            out->bits = value;
            break;
        case 130:
            out->channels = value;
            break;
        case 131:
            out->compression = value;
            break;
        case 132:
            out->rate = value;
            break;
        case 133:
            out->count = value;
            break;
        case 134:
            out->loopStart = value;
            break;
        case 135:
            out->loopEnd = value;
            break;
        case 136:
            out->offset = value;
            break;
        case 145:
            out->quality = value;
            break;
        case 146:
            out->placement = value;
            break;
        // Unknown tags are harmless here, since SND_tagnext has already moved past their values.
        default:
            break; // 138 and 147 are slots of the bank's linking
        }
    }
}

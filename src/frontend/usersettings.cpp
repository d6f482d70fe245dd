// The user settings record: its built-in defaults, the checks a record read
// from a file passes field by field, and the live copy's field access.
#include "frontend/usersettings.h"

#include "input/keymap.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstring>

// Holds the settings as raw record bytes, starting from the built-in defaults. One table of byte
// fields drives both the default record and the check of a loaded one; 16-bit fields, penalty
// levels and controller records are handled separately in each. The check mends the given record
// in place and counts its repairs, while the field access at the end works on the live copy alone.
UserSettings FE_usersettings = [] {
    UserSettings settings;
    // Runs during static initialisation. BYTEFIELDS and DEFAULTPENALTIES stand further down but
    // are constexpr, so they are ready by then.
    FE_defaultrecord(&settings);
    return settings;
}();
uint8_t CTRL_buttonconfig[USET_SLOTS] = {};
uint8_t SND_extravolumes[2] = {};

namespace {

constexpr uint8_t DEFAULTPENALTIES[USET_PENALTYKINDS] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 3, 3, 3, 3, 3, 7};

// One byte field with its default and its largest value.
struct ByteField {
    uint32_t offset;
    uint8_t fallback;
    // Inclusive. The bytes are unsigned and there is no lower bound, so 0 passes in every row and
    // a row with 255 accepts any value.
    uint8_t largest;
    const char* name;
};

constexpr ByteField BYTEFIELDS[] = {
    {USET_FIRSTBYTE, 1, 255, "first byte"},
    {USET_CAMERAVIEW, 0, 255, "camera view"},
    {USET_SKILL, 1, 2, "skill level"},
    {USET_INJURIES, 1, 1, "injuries"},
    {USET_COMMENTARY, 0, 1, "commentary"},
    {USET_FATIGUE, 1, 1, "fatigue"},
    {USET_SALARYCAP, 0, 1, "salary cap"},
    {USET_TRADEDEADLINE, 1, 1, "trade deadline"},
    {USET_PRESETS, 0, 1, "controller presets"},
    {USET_VOLUME1, 70, 127, "volume level 1"},
    {USET_VOLUME2, 120, 127, "volume level 2"},
    {USET_VOLUME3, 0, 127, "volume level 3"},
    {USET_VOLUME4, 90, 127, "volume level 4"},
    {USET_OUTPUTMODE, 0, 3, "output mode"},
    {USET_PASSING, 0, 1, "passing control"},
    {USET_ONEBUTTON, 0, 1, "one-button control"},
    {USET_SPARE, 0, 255, "spare byte"},
    {USET_PLAYERS, 2, 3, "player detail"},
    {USET_STADIUM, 0, 1, "stadium detail"},
    {USET_WEATHER, 1, 1, "weather"},
    {USET_SHADOWS, 1, 1, "shadows"},
    {USET_FIELD, 0, 1, "field detail"},
    {USET_SIDELINES, 1, 1, "sidelines"},
    {USET_FOCUSSTOP, 1, 1, "focus-camera stop"},
};

constexpr uint16_t DEFAULTQUARTER = 300;
constexpr uint16_t MODEWIDTHS[] = {640, 800, 1024};
constexpr uint16_t MODEHEIGHTS[] = {480, 600, 768};

bool knownwidth(int16_t width)
{
    // The -1 is the default 0xFFFF read back as a signed value.
    return width == -1 || width == 640 || width == 800 || width == 1024;
}

bool knownmode(uint16_t width, uint16_t height)
{
    for (uint32_t i = 0; i < 3; i++)
        if (width == MODEWIDTHS[i] && height == MODEHEIGHTS[i]) return true;
    return false;
}

// A controller record is absent, or holds a name terminated within its 128
// bytes and a key map whose every entry passes the key-map check.
bool goodcontroller(const uint8_t* record)
{
    if (record[0] == USET_NORECORD) return true;
    if (std::memchr(record, 0, USET_NAMEBYTES) == nullptr) return false;
    // Only a target for the read; the verdict is kept and the map thrown away.
    KeyMap map;
    return CTRL_keymapread(record + USET_KEYMAPAT, CTRL_KEYMAPBYTES, &map);
}

} // namespace

void FE_defaultrecord(UserSettings* out)
{
    uint8_t* b = out->bytes;
    // Clearing first gives 0 to the fields that no line below sets, the button configurations
    // among them.
    std::memset(b, 0, USET_BYTES);
    for (const ByteField& field : BYTEFIELDS)
        b[field.offset] = field.fallback;
    // Must follow the loop, because it replaces the table's value for this field with the build's
    // own.
    b[USET_PLAYERS] = BUILD_variant.playersdetail;
    BYTES_putle16(b + USET_QUARTERLENGTH, DEFAULTQUARTER);
    std::memcpy(b + USET_PENALTIES, DEFAULTPENALTIES, USET_PENALTYKINDS);
    b[USET_AUDIORATE] = USET_RATEUNSET;
    BYTES_putle16(b + USET_SCREENWIDTH, 640);
    BYTES_putle16(b + USET_SCREENHEIGHT, 480);
    BYTES_putle16(b + USET_SCREENSIZE, 0xFFFF);
    std::memset(b + USET_CONTROLLERS, USET_NORECORD, USET_SLOTS * USET_CONTROLLERBYTES);
}

int32_t FE_validatesettings(UserSettings* settings)
{
    uint8_t* b = settings->bytes;
    int32_t mended = 0;
    // Only reports and counts. Callers write the default after the call, so that the report still
    // shows the bad value.
    auto mend = [&mended](const char* name, int32_t value) {
        APP_report("USET: %s %d out of range, default used\n", name, value);
        mended++;
    };
    for (const ByteField& field : BYTEFIELDS)
        if (b[field.offset] > field.largest) {
            mend(field.name, b[field.offset]);
            b[field.offset] = field.fallback;
        }
    uint16_t quarter = BYTES_le16(b + USET_QUARTERLENGTH);
    // Whole multiples of 60 from 60 to 900 pass: 300 is kept, while 330 and 960 both become 300.
    if (quarter < 60 || quarter > 900 || quarter % 60 != 0) {
        mend("quarter length", quarter);
        BYTES_putle16(b + USET_QUARTERLENGTH, DEFAULTQUARTER);
    }
    for (uint32_t k = 0; k < USET_PENALTYKINDS; k++)
        if (b[USET_PENALTIES + k] > 8) {
            mend("penalty level", b[USET_PENALTIES + k]);
            // Each kind returns to its own default, 3 or 7, not to a common one.
            b[USET_PENALTIES + k] = DEFAULTPENALTIES[k];
        }
    uint8_t rate = b[USET_AUDIORATE];
    if (rate > 3 && rate != USET_RATEUNSET) {
        mend("output rate", rate);
        b[USET_AUDIORATE] = USET_RATEUNSET;
    }
    uint16_t width = BYTES_le16(b + USET_SCREENWIDTH), height = BYTES_le16(b + USET_SCREENHEIGHT);
    // The two sizes are judged and replaced as a pair, which counts as one repair and is reported
    // by the width.
    if (!knownmode(width, height)) {
        mend("screen width", width);
        BYTES_putle16(b + USET_SCREENWIDTH, 640);
        BYTES_putle16(b + USET_SCREENHEIGHT, 480);
    }
    int16_t largest = BYTES_les16(b + USET_SCREENSIZE);
    if (!knownwidth(largest)) {
        mend("largest width", largest);
        BYTES_putle16(b + USET_SCREENSIZE, 0xFFFF);
    }
    for (uint32_t s = 0; s < USET_SLOTS; s++) {
        uint8_t* record = b + USET_CONTROLLERS + s * USET_CONTROLLERBYTES;
        if (!goodcontroller(record)) {
            mend("controller record", int32_t(s));
            std::memset(record, USET_NORECORD, USET_CONTROLLERBYTES);
            // The configuration goes with the wiped record, which also keeps the next test from
            // counting this slot a second time.
            b[USET_CONFIGS + s] = 0;
        }
        // Checked for absent records too, since the configurations are stored apart from them.
        if (b[USET_CONFIGS + s] >= USET_CONFIGCOUNT) {
            mend("button configuration", b[USET_CONFIGS + s]);
            b[USET_CONFIGS + s] = 0;
        }
    }
    return mended;
}

uint8_t USET_u8(uint32_t offset)
{
    return offset < USET_BYTES ? FE_usersettings.bytes[offset] : 0;
}

void USET_setu8(uint32_t offset, uint8_t value)
{
    // A write past the record is dropped. The value itself is not checked here; the limits of the
    // table apply only in FE_validatesettings.
    if (offset < USET_BYTES) FE_usersettings.bytes[offset] = value;
}

uint16_t USET_u16(uint32_t offset)
{
    // Both bytes must lie inside the record, so offset USET_BYTES - 1 reads as 0.
    return offset + 1 < USET_BYTES ? BYTES_le16(FE_usersettings.bytes + offset) : 0;
}

void USET_setu16(uint32_t offset, uint16_t value)
{
    if (offset + 1 < USET_BYTES) BYTES_putle16(FE_usersettings.bytes + offset, value);
}

// The user settings in the settings image: reset to the defaults, loaded into
// the live copy with the controllers' key maps and the display checks, saved
// back, and applied to the game; the entered codes of "CODE".
#include "frontend/filekinds.h"
#include "frontend/settingsdisplay.h"
#include "frontend/usersettings.h"
#include "game/options.h"
#include "game/penalty.h"
#include "game/state.h"
#include "graphics/display.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "platform/save.h"
#include "sound/engine.h"
#include "sound/fx.h"

#include <cstring>

namespace {

constexpr char USETTAG[] = "USET";
constexpr char CODETAG[] = "CODE";

int16_t settingsslot()
{
    return FE_saveslots[FE_KIND_SETTINGS];
}

bool allzero(const uint8_t* bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (bytes[i] != 0) return false;
    return true;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Equal over the first 127 characters, ignoring case.
bool samename(const char* a, const char* b)
{
    for (uint32_t i = 0; i < USET_NAMECOMPARE; i++) {
        if (lower(a[i]) != lower(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// The product name of a registered slot's device ("" when it has none).
const char* slotname(uint32_t slot)
{
    uint16_t device = CTRL_slots[slot].device;
    return device < CTRL_devicecount ? CTRL_devices[device].name : "";
}

} // namespace

void FE_resetsettings()
{
    UserSettings defaults;
    FE_defaultrecord(&defaults);
    SAVE_writechunk(USETTAG, defaults.bytes, settingsslot());
}

void FE_loadsettings()
{
    int16_t slot = settingsslot();
    UserSettings stored;
    std::memset(stored.bytes, 0, USET_BYTES);
    if (SAVE_readchunk(USETTAG, stored.bytes, slot, USET_BYTES) == 0) {
        APP_report("USET: the settings image has no user settings, defaults used\n");
        FE_defaultrecord(&stored);
    } else if (allzero(stored.bytes, USET_BYTES)) {
        // A record that failed its checksum reads as zeros: rather than run
        // with a zero quarter length and every option off, start afresh.
        APP_report("USET: the user settings are damaged, defaults used\n");
        FE_defaultrecord(&stored);
    } else {
        FE_validatesettings(&stored);
    }
    FE_usersettings = stored;
    uint8_t* live = FE_usersettings.bytes;
    for (uint32_t s = 0; s < CTRL_slotcount && s < USET_SLOTS; s++) {
        const uint8_t* record = stored.bytes + USET_CONTROLLERS + s * USET_CONTROLLERBYTES;
        if (record[0] == USET_NORECORD) continue;
        KeyMap map;
        if (samename(slotname(s), reinterpret_cast<const char*>(record)) &&
            CTRL_keymapread(record + USET_KEYMAPAT, CTRL_KEYMAPBYTES, &map)) {
            CTRL_setkeymap(s, &map, CTRL_MODEFIELD);
            CTRL_buttonconfig[s] = live[USET_CONFIGS + s];
        } else {
            CTRL_buttonconfig[s] = 0;
            live[USET_CONFIGS + s] = 0;
            stored.bytes[USET_CONFIGS + s] = 0;
        }
    }
    FE_checkdisplaysettings(live);
    SAVE_writechunk(USETTAG, stored.bytes, slot);
}

void FE_savesettings()
{
    int16_t slot = settingsslot();
    UserSettings stored;
    if (SAVE_readchunk(USETTAG, stored.bytes, slot, USET_BYTES) == 0) return;
    stored = FE_usersettings;
    SAVE_writechunk(USETTAG, stored.bytes, slot);
}

void FE_applysettings()
{
    uint8_t* b = FE_usersettings.bytes;
    GAME_state.quarterlength = static_cast<int16_t>(BYTES_le16(b + USET_QUARTERLENGTH));
    GAME_options.salarycap = b[USET_SALARYCAP];
    GAME_options.tradedeadline = b[USET_TRADEDEADLINE];
    if (b[USET_INJURIES])
        INJ_enable();
    else
        INJ_disable();
    SND_setfxvolume(b[USET_VOLUME2]);
    SND_setratecode(b[USET_AUDIORATE]);
    if (b[USET_AUDIORATE] == USET_RATEUNSET) {
        // The layer's word is now "the default", which its getter answers as
        // 0, no sound: kept, the detail screen would show AUDIO OFF and store
        // it on leaving.  The byte takes the code of the rate the default is.
        int32_t code = SND_getratecode();
        if (code == 0 && SND_state.rateWord == SND_DEFAULTRATE) code = SND_defaultratecode();
        b[USET_AUDIORATE] = static_cast<uint8_t>(code);
    }
    SND_setoutputmode(b[USET_OUTPUTMODE]);
    SND_extravolumes[0] = b[USET_VOLUME3];
    SND_extravolumes[1] = b[USET_VOLUME4];
    GAME_options.onebutton = 0;
}

void FE_applyoptions()
{
    const uint8_t* b = FE_usersettings.bytes;
    GAME_state.skill = b[USET_SKILL];
    if (b[USET_INJURIES])
        INJ_enable();
    else
        INJ_disable();
    GAME_options.commentary = b[USET_COMMENTARY];
    GAME_state.fatigueon = b[USET_FATIGUE];
    GAME_options.presets = b[USET_PRESETS];
    for (uint32_t k = 0; k < USET_PENALTYKINDS; k++)
        PEN_setlevel(static_cast<int32_t>(k), b[USET_PENALTIES + k]);
    GAME_options.passing = b[USET_PASSING];
    GAME_options.onebutton = b[USET_ONEBUTTON];
}

void FE_applyinjuries()
{
    if (USET_u8(USET_INJURIES) && GAME_state.style != 1)
        INJ_enable();
    else
        INJ_disable();
}

uint8_t OPT_playstyle()
{
    return GAME_state.style;
}

// ---- entered codes --------------------------------------------------------------------------

void CODE_scramble(const char* text, uint8_t* out)
{
    std::memset(out, 0, CODE_ENTRYBYTES);
    for (uint32_t i = 0; i < CODE_ENTRYBYTES && text != nullptr && text[i] != 0; i++)
        out[i] = static_cast<uint8_t>(text[i]) ^ CODE_SCRAMBLE;
}

void FE_clearcodes()
{
    uint8_t codes[CODE_BYTES];
    if (SAVE_readchunk(CODETAG, codes, settingsslot(), CODE_BYTES) == 0) return;
    std::memset(codes, 0, CODE_CLEARBYTES);
    SAVE_writechunk(CODETAG, codes, settingsslot());
}

int32_t FE_checkcode(const char* text)
{
    uint8_t codes[CODE_BYTES];
    if (SAVE_readchunk(CODETAG, codes, settingsslot(), CODE_BYTES) == 0) return 1;
    uint8_t entered[CODE_ENTRYBYTES];
    CODE_scramble(text, entered);
    uint32_t count = codes[0] < CODE_ENTRIES ? codes[0] : CODE_ENTRIES;
    for (uint32_t i = 0; i < count; i++)
        if (std::memcmp(codes + 1 + i * CODE_ENTRYBYTES, entered, CODE_ENTRYBYTES) == 0) break;
    // The caller unlocks its hidden mode whatever was found.
    return 1;
}

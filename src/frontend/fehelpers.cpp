// The front end's small shared helpers: team pictures and helmets, the
// team-select pictures preloaded once, the background switches, money and
// winning-fraction texts and the erase warning.
#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/menu.h"
#include "graphics/picture.h"
#include "league/roster.h"
#include "league/season.h"
#include "platform/archive.h"
#include "platform/heap.h"
#include "platform/mode.h"

#include <cstdio>
#include <cstring>

namespace {

// Gives the front-end screens picture numbers, helmets, short texts and the erase question. Most
// of it only reads shared state; the exceptions are the preloaded picture block, owned here from
// FE_preloadteampics to FE_freeteampics, and the static text of FE_winpercenttext.
constexpr uint32_t IDENTITYTEAMS = 40;
constexpr int32_t LOGOBASE = 139;
constexpr int32_t FRONTENDBASE = 268;
constexpr int32_t GAMEBASE = 387;
constexpr int32_t TEAMPICS[FE_TEAMPICS] = {74, 77, 80, 84, 87};
constexpr int32_t SMALLESTUNITS = 4;
constexpr int32_t THOUSANDSAUNIT = 35;

uint8_t* teampics = nullptr;

uint32_t roundup4(uint32_t n)
{
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    return (n + 3u) & ~3u;
}

} // namespace

int32_t FE_teamimageindex(int32_t team, int32_t kind)
{
    if (team < 0 || team >= static_cast<int32_t>(IDENTITYTEAMS)) return -1;
    // Kind 1 uses the logo base in either mode; other kinds depend on the mode. Team 3 gives 142
    // as a logo, 271 in the front end and 390 outside it.
    int32_t base = kind == 1 ? LOGOBASE : GAME_moderecord.mode == FE_mode ? FRONTENDBASE : GAMEBASE;
    return team + base;
}

DisplayObject* FE_teamhelmet(uint32_t team)
{
    // The result can also be null for a valid team, as a table entry may be empty.
    if (!FE_state.helmettable || team >= ROSTER_teamcount() || team >= FE_HELMETS) return nullptr;
    return FE_state.helmettable[team];
}

int32_t FE_backgroundvariant()
{
    return FE_state.variant;
}

void FE_preloadteampics(ArchiveHandle)
{
    if (teampics) return;
    ArchiveHandle archive = PIC_getarchive();
    uint32_t sizes[FE_TEAMPICS];
    // One block holds everything: first a pointer for each picture, then the pictures, each padded
    // to four bytes.
    uint32_t total = FE_TEAMPICS * sizeof(uint8_t*);
    for (uint32_t i = 0; i < FE_TEAMPICS; i++) {
        sizes[i] = ARC_entrysize(archive, TEAMPICS[i]);
        total += roundup4(sizes[i]);
    }
    teampics = static_cast<uint8_t*>(MEM_allocorfail(0, total, "FE_preloadteampics"));
    auto** heads = reinterpret_cast<uint8_t**>(teampics);
    uint8_t* at = teampics + FE_TEAMPICS * sizeof(uint8_t*);
    for (uint32_t i = 0; i < FE_TEAMPICS; i++) {
        heads[i] = nullptr;
        if (sizes[i] != 0 && ARC_readinto(archive, TEAMPICS[i], at)) heads[i] = at;
        // The position moves on even after a failed read, so each picture keeps the space counted
        // for it. The failed one keeps a null pointer.
        at += roundup4(sizes[i]);
    }
}

void FE_freeteampics()
{
    if (teampics) MEM_free(0, teampics);
    // Clearing the pointer lets a later preload load again.
    teampics = nullptr;
}

uint8_t* FE_teampicsblock()
{
    return teampics;
}

void FE_moneytext(int32_t units, char* out)
{
    // Amounts are in thousands, with a floor of four units: 2 units give 140, shown as "$140K".
    int32_t amount = THOUSANDSAUNIT * (units < SMALLESTUNITS ? SMALLESTUNITS : units);
    if (amount < 1000) {
        std::sprintf(out, "$%dK", amount);
        return;
    }
    char digits[16];
    int32_t count = std::snprintf(digits, sizeof digits, "%d", amount);
    // The digits are split by hand: 100 units make 3500, shown as "$3.500M", and 10000 units make
    // 350000, shown as "$350.00M". The split holds for amounts of up to six digits.
    int32_t whole = amount < 10000 ? 1 : amount < 100000 ? 2 : 3;
    int32_t fraction = count == 6 ? 2 : 3;
    std::sprintf(out, "$%.*s.%.*sM", whole, digits, fraction, digits + whole);
}

const char* FE_winpercenttext(const uint8_t* record)
{
    // The next call overwrites this text, so a caller must use or copy it first.
    static char text[8];
    int32_t games = record[0] + record[1] + record[2];
    if (games == 0) return std::strcpy(text, ".000");
    // The value is in thousandths, a tie counting as half a win. With 3 wins, 1 loss and 1 tie, 7
    // * 500 / 5 gives 700, shown as ".700".
    int32_t value = (2 * record[0] + record[2]) * 500 / games;
    if (value >= 1000)
        std::strcpy(text, "1.000");
    else
        std::snprintf(text, sizeof text, ".%03d", value);
    return text;
}

bool FE_confirmerase()
{
    uint16_t league = SEAS_activeleague();
    bool franchise = SEAS_getfranchise() != nullptr;
    // With no league and no franchise there is nothing to lose, so the answer is yes without a
    // box.
    if (league == 0 && !franchise) return true;
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "WARNING.  THIS WILL ERASE";
    // A franchise decides the wording even when a league is active too.
    if (franchise) {
        box.lines[1] = "ANY UNSAVED FRANCHISE";
        box.lines[2] = "INFORMATION.";
    } else {
        box.lines[1] = league == SEAS_MARKTOURNAMENT ? "THE CURRENT TOURNAMENT."
                       : league == SEAS_MARKFANTASY  ? "DRAFT."
                                                     : "THE CURRENT SEASON.";
    }
    box.buttons[0] = "CONTINUE";
    box.buttons[1] = "CANCEL";
    box.flags = 1; // "CANCEL" selected first
    return MENU_messagebox(&box) == 0;
}

// The play art's route interpreter: one player's expanded entries turned
// into flat pieces and end markers, and his colour.
#include "plays/art.h"
#include "onfield/assign.h"
#include "onfield/phys.h"

#include <algorithm>

namespace {

// Turns a play record into flat pieces a renderer can draw. ART_expand unpacks the bytes into a
// fixed block of entries for each player, and ART_route feeds one player's block through a Route.
// The Route carries a current spot and heading from entry to entry, so the order of the entries
// decides where a piece lies. Pieces and end markers are appended to the caller's ArtRoute, while
// ART_colour reads the same entries separately. Lengths have 20 fraction bits a yard and angles
// run 4096 steps to a turn.
constexpr int32_t YARD = 1 << 20;
constexpr int32_t QUARTER = YARD / 4;
constexpr int32_t SIXTEENTH = YARD / 16;
constexpr int32_t THIN = 3 * SIXTEENTH; // the half-width of a bar
// Just under three quarters of a turn (3072); added to a heading it points across the piece, which
// gives the bar its width.
constexpr int32_t PERPENDICULAR = 3069;
constexpr int32_t HALFTURN = 2048;
constexpr int32_t XLIMIT = 25 * YARD, YLOW = -60 * YARD, YHIGH = 57 * YARD;
constexpr int32_t SWEEP = 6 * YARD; // opcodes 43 and 44
constexpr int32_t TARGETS[13] = {-14, 14, -12, 0, -12, -18, -6, 6, 18, -12, 12, -12, 12};

// BAR keeps its full width to the end, WEDGE closes its far edge to a point, and SIDEWAYS is
// widened along x whatever its heading.
enum Shape { NONE, BAR, WEDGE, SIDEWAYS };

struct Vec {
    int32_t x, y;
};

Vec vector(int32_t angle, int32_t length)
{
    FieldVector v;
    PHYS_anglevector(angle & 4095, &v, length);
    return {v.x, v.y};
}

// One unit is a quarter yard, so 40 becomes 40 << 18 = 10 * YARD.
int32_t quarteryards(uint8_t value)
{
    return static_cast<int32_t>(value) << 18;
}

class Route {
public:
    Route(const ArtRouteContext& c, ArtRoute* o, int32_t x, int32_t y) : context(c), out(o), s{x, y} {}

    // A full route ignores further entries. Below the limit an entry adds one piece, and marker
    // refuses once five are held, so the count cannot pass ART_PIECES.
    void entry(const AssignmentEntry& e)
    {
        const uint8_t op = e.opcode & 0x7F;
        if (op >= ASGN_OPCODES || out->count >= ART_PIECES) return;
        switch (op) {
        case 10:
        case 16: {
            // The argument counts 128 steps to a turn: 32 gives 1024, a quarter turn. Larger
            // results are masked later by vector and piece.
            int32_t a = e.args[1] * 32;
            if (context.turned) a = (a + HALFTURN) & 4095;
            const Vec v = vector(a, std::max(quarteryards(e.args[0]), YARD));
            // Only opcodes 10 and 16 are held inside these limits; a later piece starts from the
            // clamped end, not from the unclamped one.
            const Vec end = {std::clamp(s.x + v.x, -XLIMIT, XLIMIT), std::clamp(s.y + v.y, YLOW, YHIGH)};
            piece(end, a, THIN, BAR);
            break;
        }
        case 22: {
            const int32_t a = e.args[1] * 32;
            const Vec v = vector(a, std::max(quarteryards(e.args[0]), YARD));
            piece({s.x + v.x, s.y + v.y}, a, THIN, BAR);
            break;
        }
        case 15:
        case 18:
        case 19: {
            // Drawn from where the last piece stopped: a triangle two yards wide at its base with
            // its tip half a yard on, an arrowhead along the current heading.
            const Vec v = vector(heading, YARD / 2);
            piece({s.x + v.x, s.y + v.y}, heading, YARD, WEDGE);
            break;
        }
        case 17:
        case 27: {
            // A quarter yard long but one and a half yards wide, so it forms a crossbar at the end
            // of the path.
            const Vec v = vector(heading, QUARTER);
            piece({s.x + v.x, s.y + v.y}, heading, 3 * QUARTER, BAR);
            break;
        }
        case 25: {
            const Vec centre = s;
            // The spot is moved back a yard so the upright bar is centred on it, then restored
            // below because piece leaves the spot at the bar's end. The marker crosses the bar at
            // its middle.
            s.y = centre.y - YARD;
            piece({centre.x, centre.y + YARD}, 0, THIN, BAR);
            s.y = centre.y;
            marker({{centre.x - YARD, centre.y + QUARTER},
                    {centre.x + YARD, centre.y + QUARTER},
                    {centre.x - YARD, centre.y - QUARTER},
                    {centre.x + YARD, centre.y - QUARTER}});
            break;
        }
        case 43:
        case 44:
            sweep(op, e);
            break;
        case 45:
        case 46: {
            // The headings lie about 60 degrees (9 and 10) or 30 degrees (11 and 12) either side
            // of straight ahead; other values go straight.
            int32_t h = 0;
            switch (e.args[1]) {
            case 9:
                h = 3413;
                break;
            case 10:
                h = 682;
                break;
            case 11:
                h = 3754;
                break;
            case 12:
                h = 341;
                break;
            default:
                break;
            }
            const Vec v = vector(h, 5 * YARD);
            const Vec end = {s.x + v.x, s.y + v.y};
            piece(end, h, THIN, SIDEWAYS);
            if (op == 46 && (e.args[1] == 11 || e.args[1] == 12)) {
                const int32_t far = e.args[1] == 11 ? end.x - 3 * YARD : end.x + 3 * YARD;
                marker({{end.x, end.y + THIN}, {far, end.y + THIN}, {end.x, end.y - THIN}, {far, end.y - THIN}});
            }
            break;
        }
        case 47: {
            const Vec end = {s.x, s.y + 2 * YARD};
            piece(end, 0, THIN, BAR);
            marker({{end.x - QUARTER, end.y + QUARTER},
                    {end.x + QUARTER, end.y + QUARTER},
                    {end.x - QUARTER, end.y},
                    {end.x + QUARTER, end.y}});
            break;
        }
        case 56:
            if ((e.args[2] & 2) != 0) {
                // Moves the start of the next piece without drawing anything or changing the
                // heading. Only x is reversed for a mirrored play.
                const Vec v = vector(e.args[1] * 32, quarteryards(e.args[0]));
                s.x += context.mirror ? -v.x : v.x;
                s.y += v.y;
            }
            break;
        default:
            break;
        }
    }

private:
    // Held by reference, so the context must outlive the Route.
    const ArtRouteContext& context;
    ArtRoute* out;
    Vec s;
    int32_t heading = 0;

    void add(const Vec (&c)[4])
    {
        ArtPiece& p = out->pieces[out->count++];
        for (int32_t i = 0; i < 4; ++i) {
            // Flipping negates both axes, a half turn about the field's origin. It touches only
            // the stored corners, so the spot and heading stay in unflipped field coordinates.
            p.corners[i][0] = context.flipped ? -c[i].x : c[i].x;
            p.corners[i][1] = context.flipped ? -c[i].y : c[i].y;
        }
    }

    // The corners are worked out from the old spot, so the spot and heading may move on only after
    // add.
    void piece(Vec end, int32_t newheading, int32_t halfwidth, Shape shape)
    {
        const Vec o = shape == SIDEWAYS ? Vec{THIN, 0} : vector(newheading + PERPENDICULAR, halfwidth);
        Vec c[4] = {
            {s.x - o.x, s.y - o.y}, {end.x - o.x, end.y - o.y}, {s.x + o.x, s.y + o.y}, {end.x + o.x, end.y + o.y}};
        if (shape == WEDGE) c[1] = c[3] = end;
        add(c);
        s = end;
        heading = newheading & 4095;
    }

    // An end marker, only while the player shows at most four pieces.
    void marker(const Vec (&c)[4])
    {
        if (out->count <= 4) add(c);
    }

    // Opcodes 43 (toward a spot across the field) and 44 (away from the
    // ball): 6 yards along a direction measured in whole sixteenths.
    void sweep(uint8_t op, const AssignmentEntry& e)
    {
        int32_t dx, dy;
        if (op == 43) {
            if (e.args[1] >= 13) return;
            // A shift of 16 leaves sixteenths of a yard. With the spot at x = 6 yards and target
            // 14, dx is 128 and dy 96; the length is 160, so the end lies 4.8 yards across and 3.6
            // ahead.
            dx = (TARGETS[e.args[1]] * YARD - s.x) >> 16;
            dy = 96;
        } else {
            dx = (s.x - context.ballx) >> 16;
            dy = (s.y - context.line) >> 16;
            if (dy == 0) dx = 0;
        }
        const int32_t length = dx == 0 ? 0 : PHYS_vectorlength({dx << 16, dy << 16}) >> 16;
        // With no sideways distance the path runs straight along +y, which also keeps a zero
        // length out of the division.
        if (dx == 0 || length == 0) {
            piece({s.x, s.y + SWEEP}, heading, THIN, BAR);
            return;
        }
        // The product needs 64 bits: from 342 sixteenths on, dx * SWEEP no longer fits in 32.
        const Vec end = {s.x + static_cast<int32_t>(static_cast<int64_t>(dx) * SWEEP / length),
                         s.y + static_cast<int32_t>(static_cast<int64_t>(dy) * SWEEP / length)};
        piece(end, PHYS_vectorangle({dx, dy}), THIN, BAR);
    }
};

bool holds(const AssignmentEntry* entries, uint8_t a, uint8_t b)
{
    for (int32_t i = 0; i < ART_ENTRIES; ++i) {
        const uint8_t op = entries[i].opcode & 0x7F;
        if (op == a || op == b) return true;
    }
    return false;
}

} // namespace

void ART_route(const AssignmentEntry* entries, int32_t x, int32_t y, const ArtRouteContext& context, ArtRoute* out)
{
    out->count = 0;
    Route route(context, out, x, y);
    // No check for the last entry is needed, since the unused slots hold opcode 0, which draws
    // nothing.
    for (int32_t i = 0; i < ART_ENTRIES; ++i)
        route.entry(entries[i]);
}

void ART_colour(uint8_t position, const AssignmentEntry* entries, uint8_t out[3])
{
    static constexpr uint8_t RED[3] = {225, 0, 0}, DARKRED[3] = {185, 25, 25}, NAVY[3] = {30, 30, 125},
                             BLUE[3] = {0, 0, 255};
    // Position codes named in the first three tests win over the script; codes 1 and 2 turn blue
    // only when the script holds none of opcodes 15, 17 and 27.
    const uint8_t code = position & 0x3F;
    const uint8_t* c = RED;
    if (code == 0 || code == 12)
        c = RED;
    else if (code == 3 || (code >= 17 && code <= 20))
        c = DARKRED;
    else if ((code >= 5 && code <= 9) || (code >= 13 && code <= 16))
        c = NAVY;
    else if (holds(entries, 15, 15))
        c = DARKRED;
    else if (holds(entries, 17, 27))
        c = NAVY;
    else if (code == 1 || code == 2)
        c = BLUE;
    std::copy(c, c + 3, out);
}

bool ART_expand(const uint8_t* record, uint32_t size, AssignmentEntry out[ART_PLAYERS][ART_ENTRIES])
{
    // Cleared before the checks, so a rejected record also leaves empty scripts.
    for (int32_t p = 0; p < ART_PLAYERS; ++p)
        for (int32_t i = 0; i < ART_ENTRIES; ++i)
            out[p][i] = {};
    if (record == nullptr || size < 9 || (record[3] & 0x80) == 0) return false;
    uint32_t at = 9;
    for (int32_t p = 0; p < ART_PLAYERS; ++p) {
        bool last = false;
        for (int32_t i = 0; i < ART_ENTRIES && !last && at < size; ++i) {
            const uint8_t byte = record[at++];
            // Bit 7 marks a script's last entry and is kept in the stored opcode, so readers must
            // mask it. If opcode 10 takes two arguments, the bytes 0A 28 20 8F expand to opcode 10
            // with 40 and 32, then a final opcode 15.
            const uint8_t op = byte & 0x7F;
            const uint8_t args = op < ASGN_OPCODES ? ASGN_table.argcount[op] : 0;
            out[p][i].opcode = byte;
            for (uint8_t k = 0; k < args && k < 3 && at < size; ++k)
                out[p][i].args[k] = record[at++];
            last = (byte & 0x80) != 0;
        }
        // A script longer than the slots it expands to: its rest is skipped.
        while (!last && at < size) {
            // The arguments must be stepped over as well, or one of them would be read as an
            // opcode and the next player's script would start at the wrong byte.
            const uint8_t byte = record[at++];
            const uint8_t op = byte & 0x7F;
            at += op < ASGN_OPCODES ? ASGN_table.argcount[op] : 0;
            last = (byte & 0x80) != 0;
        }
    }
    return true;
}

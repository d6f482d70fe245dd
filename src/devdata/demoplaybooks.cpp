// The demo set's playbooks in "ig.dat": three offensive books repeated over
// the 31 book numbers, two defensive fronts, the ARCADE books, and the
// diagram glyph entry.
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"

#include <algorithm>
#include <vector>

namespace devdata {

namespace {

constexpr uint16_t PASS = 0x2000, RUN = 0x4000, SPECIAL = 0x6000, FULL = 0x8000;

// Position codes the formations give their players.
enum : uint8_t {
    QB = 0,
    HB = 1,
    FB = 2,
    WR = 3,
    TE = 4,
    LT = 5,
    LE = 10,
    RE = 11,
    DT = 12,
    LOLB = 13,
    LILB = 14,
    RILB = 15,
    ROLB = 16,
    LCB = 17,
    RCB = 18,
    FS = 19,
    SS = 20,
    K = 21,
    P = 22,
    KR = 23,
    PR = 24
};

// The offence's field slots in every formation of the demo books.
constexpr uint32_t SNAPPER = 2, PASSER = 5, BACK = 6, WIDE = 7, FLANKER = 8, END = 9, FLEX = 10;

using Command = std::vector<uint8_t>;
using Orders = std::vector<std::pair<uint32_t, std::vector<Command>>>;

void place(FormationLayout& f, uint32_t slot, int32_t x, int32_t y, uint8_t id)
{
    f.spots[slot] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    f.ids[slot] = id;
}

// A line of five, the snapper in the middle, half a yard off the ball.
void offensiveline(FormationLayout& f)
{
    f.ballslot = SNAPPER;
    for (uint32_t slot = 0; slot < 5; ++slot)
        place(f, slot, (static_cast<int32_t>(slot) - 2) * 24, -8, static_cast<uint8_t>(LT + slot));
}

// The scrimmage formations: the quarterback behind the centre, the backs
// and receivers spread by the formation's number.
FormationLayout offencelayout(uint32_t variant)
{
    FormationLayout f;
    offensiveline(f);
    f.controlled = QB;
    place(f, PASSER, 0, -24, QB);
    place(f, BACK, variant == 1 ? 24 : 0, variant == 2 ? -40 : -72, HB);
    place(f, WIDE, -200 - 16 * static_cast<int32_t>(variant), -8, WR);
    place(f, FLANKER, 200 + 16 * static_cast<int32_t>(variant), -16, WR);
    place(f, END, 72, -8, TE);
    if (variant == 0)
        place(f, FLEX, -24, -48, FB);
    else
        place(f, FLEX, -120, -48, WR);
    return f;
}

// A kicking formation is never run flipped: the flip hands the scripts of
// slots 6 and 7 to slots 10 and 9, whose players are no holder and no kicker.
constexpr uint8_t NEVERMIRRORED = 0x40;

// The punt: the punter 15 yards deep, an up-back, the gunners wide.  A
// human punts with the punter, who takes the snap.
FormationLayout puntlayout()
{
    FormationLayout f;
    offensiveline(f);
    f.kind = NEVERMIRRORED;
    f.controlled = P;
    place(f, PASSER, -40, -80, FB);
    place(f, BACK, 40, -80, HB);
    place(f, WIDE, 0, -240, P);
    place(f, FLANKER, -200, -8, WR);
    place(f, END, 200, -8, WR);
    place(f, FLEX, 72, -8, TE);
    return f;
}

// The field goal: the holder 7 yards back, the kicker set off to his left
// so that his approach ends beside the holder, clear of him.  A human kicks
// with the kicker; the snap goes to the holder.
FormationLayout fieldgoallayout()
{
    FormationLayout f;
    offensiveline(f);
    f.kind = NEVERMIRRORED;
    f.controlled = K;
    place(f, PASSER, -72, -8, TE);
    place(f, BACK, 0, -112, QB);
    place(f, WIDE, -80, -176, K);
    place(f, FLANKER, 72, -8, TE);
    place(f, END, -96, -24, TE);
    place(f, FLEX, 96, -24, TE);
    return f;
}

// The kick-off's receiving side: the returner 45 yards back, a front line
// 10 yards back and a second line 25 yards back.
FormationLayout kickreturnlayout()
{
    FormationLayout f;
    f.controlled = FLEX;
    static const uint8_t IDS[10] = {LT, TE, WR, TE, LT, FB, HB, WR, WR, HB};
    for (uint32_t slot = 0; slot < 5; ++slot)
        place(f, slot, (static_cast<int32_t>(slot) - 2) * 96, -160, IDS[slot]);
    for (uint32_t slot = 5; slot < 9; ++slot)
        place(f, slot, (static_cast<int32_t>(slot) - 7) * 80 + 40, -400, IDS[slot]);
    place(f, 9, -64, -640, IDS[9]);
    place(f, FLEX, 0, -720, KR);
    return f;
}

// The two fronts, their slots in the pairs the defensive mirror swaps:
// kind 1 (4-3) keeps slot 0 (the middle linebacker) alone, kind 2 (3-4)
// slot 9 (the nose tackle).
FormationLayout defencelayout(uint32_t kind)
{
    FormationLayout f;
    f.kind = static_cast<uint8_t>(kind);
    if (kind == 1) {
        place(f, 0, 0, -80, LILB);
        place(f, 1, -72, -16, LE);
        place(f, 9, 72, -16, RE);
        place(f, 2, -24, -16, DT);
        place(f, 3, 24, -16, DT);
        place(f, 5, -88, -72, LOLB);
        place(f, 6, 88, -72, ROLB);
    } else {
        place(f, 9, 0, -16, DT);
        place(f, 2, -56, -16, LE);
        place(f, 3, 56, -16, RE);
        place(f, 0, -32, -80, LILB);
        place(f, 1, 32, -80, RILB);
        place(f, 5, -104, -40, LOLB);
        place(f, 6, 104, -40, ROLB);
    }
    place(f, 4, -216, -112, LCB);
    place(f, 7, 216, -112, RCB);
    place(f, 8, -56, -192, FS);
    place(f, 10, 56, -176, SS);
    return f;
}

// The kicking side at a kick-off: the kicker 4.5 yards behind the tee,
// ten covering players spread along the line.
FormationLayout kickofflayout()
{
    FormationLayout f;
    for (uint32_t slot = 0; slot < 11; ++slot)
        if (slot != 5)
            place(f, slot, (static_cast<int32_t>(slot < 5 ? slot : slot - 1) - 5) * 40 + 20, -16,
                  static_cast<uint8_t>(slot < 5 ? LOLB + slot % 4 : LCB + slot % 4));
    place(f, 5, -29, -72, K);
    return f;
}

// The punt return: a rush of four, the returner 45 yards back.
FormationLayout puntreturnlayout()
{
    FormationLayout f = defencelayout(1);
    place(f, 4, -216, -160, LCB);
    place(f, 7, 216, -160, RCB);
    place(f, 8, -40, -480, FS);
    place(f, 10, 0, -720, PR);
    return f;
}

// The field-goal block: everybody on the line but a safety.  The slots the
// defensive mirror swaps (3-2, 6-5, 1-9, 8-10) are pairs of one job each
// side, so a flipped block keeps its safety deep: he stands in slot 0,
// which the mirror leaves alone.
FormationLayout fieldgoalblocklayout()
{
    FormationLayout f = defencelayout(1);
    place(f, 0, 0, -192, LILB);
    place(f, 5, -120, -16, LOLB);
    place(f, 6, 120, -16, ROLB);
    place(f, 4, 168, -24, LCB);
    place(f, 7, -168, -24, RCB);
    place(f, 8, -216, -32, FS);
    place(f, 10, 216, -32, SS);
    return f;
}

// A play whose slots are given their commands; a slot without any idles.
BookPlay play(const std::string& name, uint16_t word, const Orders& orders)
{
    BookPlay p;
    p.name = name;
    p.script.word = word;
    for (auto& slot : p.script.slots)
        slot = {{0}};
    for (const auto& [slot, commands] : orders) {
        p.script.slots[slot] = commands;
        if (slot < 11) p.routes[slot] = 0;
    }
    return p;
}

// The editor's form of a pass summary: five places in the order 4, 1, 2, 3,
// 5, a place without a receiver 0x7FFF.
void addreceivers(BookPlay& p, const std::vector<uint32_t>& slots)
{
    for (size_t place = 0; place < slots.size() && place < 5; ++place)
        p.script.receivers[place] = static_cast<uint8_t>(0xF0 | slots[place]);
    p.summarytail = {5, 0x1F};
    for (uint32_t place : {3u, 0u, 1u, 2u, 4u}) {
        // Slot 7 stands for "none" in a summary, so it is never a receiver.
        const uint16_t code = place < slots.size() ? static_cast<uint16_t>(slots[place] << 12 | 0x0FFF) : 0x7FFF;
        p.summarytail.push_back(static_cast<uint8_t>(code));
        p.summarytail.push_back(static_cast<uint8_t>(code >> 8));
    }
    p.routes[0] = 0xFF;
}

Orders line(std::vector<Command> commands)
{
    Orders out;
    for (uint32_t slot = 0; slot < 5; ++slot)
        out.push_back({slot, commands});
    return out;
}

// Run n (0 or 1): the line blocks, the quarterback hands off (or pitches)
// to the back, who runs at his hole and then on his own.
BookPlay runplay(uint16_t formation, uint32_t n, uint32_t index)
{
    const uint8_t heading = n == 0 ? 8 : 120;
    Orders orders = line({{17}});
    if (n == 0) {
        orders.push_back({PASSER, {{1, 2}, {11, BACK, 0}, {42, 3}}});
        orders.push_back({BACK, {{10, 12, heading, 0}, {9}}});
        orders.push_back({END, {{16, 8, 0}}});
    } else {
        orders.push_back({PASSER, {{1, 1}, {11, BACK, 0}, {42, 4}}});
        orders.push_back({BACK, {{10, 12, heading, 0}, {58}, {9}}});
        orders.push_back({END, {{47, 0, 0, 0}}});
    }
    orders.push_back({WIDE, {{29, 20}, {17}}});
    orders.push_back({FLANKER, {{29, 20}, {17}}});
    orders.push_back({FLEX, {{16, 16, heading}}});
    BookPlay p = play("RUN " + std::to_string(index), FULL | RUN | formation, orders);
    p.summarytail = {static_cast<uint8_t>(0x80 | BACK)};
    p.routes[0] = 0xFF;
    return p;
}

// Pass n (2 or 3): the line blocks, the quarterback drops and reads his
// receivers (after a fake to the back in pass 3); the wide receiver on the
// left clears out.
BookPlay passplay(uint16_t formation, uint32_t n, uint32_t index)
{
    Orders orders = line({{17}});
    std::vector<uint32_t> receivers = {FLANKER, END, FLEX};
    if (n == 2) {
        orders.push_back({PASSER, {{19}}});
        orders.push_back({BACK, {{16, 8, 32}}});
        orders.push_back({FLEX, {{10, 24, 0, 0}}});
    } else {
        orders.push_back({PASSER, {{54, 1, BACK}, {19}}});
        orders.push_back({BACK, {{10, 16, 96, 0}, {15}}});
        orders.push_back({FLEX, {{10, 48, 120, 0}}});
        receivers.push_back(BACK);
    }
    orders.push_back({WIDE, {{29, 60}, {17}}});
    orders.push_back({FLANKER, {{10, static_cast<uint8_t>(40 + 4 * n), static_cast<uint8_t>(n * 8), 0}}});
    orders.push_back({END, {{29, 32}, {15}}});
    BookPlay p = play("PASS " + std::to_string(index), FULL | PASS | formation, orders);
    addreceivers(p, receivers);
    return p;
}

// The fronts' plays: covers from the 4-3 (man, zones, a jam at the line),
// blitzes from the 3-4 (shown with the marker, then rushing).
BookPlay defenceplay(uint16_t formation, uint32_t n)
{
    const Command rush = {22, 20, 64};
    Orders orders;
    if (formation == 0) {
        for (uint32_t slot : {1u, 9u})
            orders.push_back({slot, {n == 2 ? Command{48} : Command{22, 24, 64}, {18}}});
        for (uint32_t slot : {2u, 3u})
            orders.push_back({slot, {rush}});
        if (n == 0) {
            orders.push_back({4, {{25, 1, 0, 0}}});
            orders.push_back({7, {{25, 2, 0, 0}}});
            orders.push_back({8, {{43, 0, 1, 0}}});
            orders.push_back({10, {{25, 3, 2, 0}}});
            for (uint32_t slot : {0u, 5u, 6u})
                orders.push_back({slot, {{18}}});
        } else {
            orders.push_back({4, {n == 2 ? Command{60, FLANKER, 0} : Command{45, 1, 4, 0}, {18}}});
            orders.push_back({7, {{45, 2, 5, 0}, {18}}});
            orders.push_back({8, {{43, 0, 2, 0}}});
            orders.push_back({10, {{43, 0, 3, 0}}});
            orders.push_back({0, {{46, 4, 3, 0}, {18}}});
            orders.push_back({5, {{44, 3, 32, 0}, {18}}});
            orders.push_back({6, {{44, 4, 96, 0}, {18}}});
        }
    } else {
        for (uint32_t slot : {2u, 3u, 9u})
            orders.push_back({slot, {rush}});
        // The blitzers: the outside linebackers, and in blitz 1 and 2 an
        // inside one too.
        for (uint32_t slot : {5u, 6u})
            orders.push_back({slot, {{55}, {22, 28, 64}}});
        orders.push_back({0, n == 0 ? std::vector<Command>{{18}} : std::vector<Command>{{55}, {22, 32, 64}}});
        orders.push_back({1, {{28}, {18}}});
        orders.push_back({4, {{25, 1, 1, 0}}});
        orders.push_back({7, {{25, 2, 1, 0}}});
        orders.push_back({8, {{43, 0, 1, 0}}});
        orders.push_back({10, {n == 2 ? Command{60, END, 1} : Command{25, 3, 0, 0}, {18}}});
    }
    BookPlay p = play((formation == 0 ? "COVER " : "BLITZ ") + std::to_string(n), FULL | formation, orders);
    p.script.receivers[0] = static_cast<uint8_t>(n + 1); // the variant
    return p;
}

// Everybody but the listed slots on a coverage lane down the field.
Orders coverage(std::initializer_list<uint32_t> except, uint8_t length)
{
    Orders out;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        bool skip = false;
        for (uint32_t e : except)
            skip = skip || e == slot;
        if (!skip) out.push_back({slot, {{36, length, 0, 10}}});
    }
    return out;
}

std::vector<BookPlay> offencespecials(uint16_t punt, uint16_t fieldgoal, uint16_t kickreturn)
{
    // The punt: the line and the up-backs hold the rush off the punter (a
    // coverage lane waits for the kick), the gunners and the end cover.
    Orders puntorders = line({{17}});
    puntorders.push_back({PASSER, {{17}}});
    puntorders.push_back({BACK, {{17}}});
    puntorders.push_back({WIDE, {{32}}});
    for (uint32_t slot : {FLANKER, END, FLEX})
        puntorders.push_back({slot, {{36, 120, 0, 10}}});
    Orders fieldgoalorders = line({{17}});
    fieldgoalorders.push_back({BACK, {{34}}});
    fieldgoalorders.push_back({WIDE, {{33}}});
    for (uint32_t slot : {PASSER, FLANKER, END, FLEX})
        fieldgoalorders.push_back({slot, {{17}}});
    Orders returnorders = {{FLEX, {{8}}}};
    for (uint32_t slot = 0; slot < 10; ++slot)
        returnorders.push_back({slot, {{27}}});
    return {play("PUNT", FULL | SPECIAL | punt, puntorders),
            play("FIELD GOAL", FULL | SPECIAL | fieldgoal, fieldgoalorders),
            play("KICK RETURN", FULL | SPECIAL | kickreturn, returnorders)};
}

std::vector<BookPlay> defencespecials(uint16_t kickoff, uint16_t puntreturn, uint16_t fieldgoalblock)
{
    Orders kickorders = coverage({5}, 120);
    kickorders.push_back({5, {{35, 0}}});
    Orders freeorders = coverage({5}, 100);
    freeorders.push_back({5, {{35, 0}}});
    // The punt return: four rush, the rest hold their ground until the kick
    // and then drop 10 yards toward the returner to block.
    Orders returnorders = {{10, {{8}}}};
    for (uint32_t slot : {1u, 2u, 3u, 9u})
        returnorders.push_back({slot, {{22, 20, 64}, {18}}});
    for (uint32_t slot : {0u, 4u, 5u, 6u, 7u, 8u})
        returnorders.push_back({slot, {{36, 40, 0, 255}}});
    // The field-goal block: the middle holds its ground at the line, the
    // ends and the backs come off the edges, the safety stays deep in his
    // zone.  (A safety the flip sent off the edge ran through the kicker
    // before the kick, which was then never made.)
    Orders blockorders;
    for (uint32_t slot : {2u, 3u})
        blockorders.push_back({slot, {{49}}});
    for (uint32_t slot : {1u, 4u, 5u, 6u, 7u, 8u, 9u, 10u})
        blockorders.push_back({slot, {{22, 16, 64}, {18}}});
    blockorders.push_back({0, {{43, 0, 1, 0}}});
    return {play("KICK OFF", FULL | SPECIAL | kickoff, kickorders),
            play("FREE KICK", FULL | SPECIAL | kickoff, freeorders),
            play("PUNT RETURN", FULL | SPECIAL | puntreturn, returnorders),
            play("FIELD GOAL BLOCK", FULL | SPECIAL | fieldgoalblock, blockorders)};
}

BookFormation formation(const FormationLayout& layout, const std::string& prefix, const std::string& label)
{
    BookFormation f;
    f.layout = layout;
    f.prefix = prefix;
    f.label = label;
    // Each slot's role is its player's position, the variant counting the
    // slots of that position before it (the depth charts fill by roles).
    for (uint32_t slot = 0; slot < 11; ++slot) {
        uint8_t variant = 0;
        for (uint32_t before = 0; before < slot; ++before)
            variant += layout.ids[before] == layout.ids[slot] ? 1 : 0;
        f.roles[slot] = static_cast<uint8_t>(variant << 5 | layout.ids[slot]);
    }
    return f;
}

// The play-calling screen's miniature formation puts each player's label
// (his position over his number, up to 23 pixels across and 22 rows down)
// at his chalkboard cell, 3.4 pixels a cell across and 7 (the offence) or
// 6 (the defence) a depth row, and stands the defence's front seven on one
// row.  The formations whose labels would print over each other there have
// those players' cells set apart: (slot, cells across, rows down).
struct CellMove {
    uint32_t slot;
    int32_t across, down;
};
BookFormation apart(BookFormation f, const std::vector<CellMove>& moves)
{
    drawcells(f);
    for (const CellMove& move : moves) {
        f.cells[move.slot][0] = static_cast<uint8_t>(f.cells[move.slot][0] + move.across);
        f.cells[move.slot][1] = static_cast<uint8_t>(f.cells[move.slot][1] + move.down);
    }
    return f;
}

// The quarterback two rows deeper, clear of the centre's number, and the
// shotgun's back as deep as the other formations' backs, clear of the
// quarterback's.
std::vector<CellMove> offencemoves(uint32_t variant)
{
    std::vector<CellMove> moves = {{PASSER, 0, 2}};
    if (variant == 2) moves.push_back({BACK, 0, 4});
    return moves;
}

// The 4-3's outside linebackers wider of the ends and its tackles wider of
// the middle linebacker; the 3-4's ends wider of the inside linebackers.
const std::vector<CellMove> FOURTHREE = {{5, -6, 0}, {6, 6, 0}, {2, -1, 0}, {3, 1, 0}};
const std::vector<CellMove> THREEFOUR = {{2, -2, 0}, {3, 2, 0}};
// The punt return's free safety, behind the front, below the tackle's number.
const std::vector<CellMove> PUNTRETURN = {{5, -6, 0}, {6, 6, 0}, {2, -1, 0}, {3, 1, 0}, {8, 0, 3}};

} // namespace

PlaybookDesc demo_playbookdesc(bool defence, int32_t number, bool arcade)
{
    PlaybookDesc book;
    const uint32_t flavour = static_cast<uint32_t>(number) % 3;
    // The scrimmage formations, the special teams' (kick-off or return,
    // punt or punt return, field goal or its block) and the family of saved
    // plays.
    uint16_t scrimmage = 0;
    if (!defence) {
        static const char* const LABELS[3] = {"I FORM", "SPLIT", "SHOTGUN"};
        for (uint32_t f = 0; f < 3; ++f)
            book.formations.push_back(
                apart(formation(offencelayout((f + flavour) % 3), arcade ? "ARCADE" : "PRO", LABELS[f]),
                      offencemoves((f + flavour) % 3)));
        scrimmage = 3;
        book.formations.push_back(formation(kickreturnlayout(), "SPECIAL", "KICK RETURN"));
        book.formations.push_back(formation(puntlayout(), "SPECIAL", "PUNT"));
        book.formations.push_back(formation(fieldgoallayout(), "SPECIAL", "FIELD GOAL"));
    } else {
        book.formations.push_back(apart(formation(defencelayout(1), "BASE", "4-3"), FOURTHREE));
        book.formations.push_back(apart(formation(defencelayout(2), "BASE", "3-4"), THREEFOUR));
        // The play editor's class rows of the two fronts.
        book.formations[0].editorclass = 1;
        book.formations[1].editorclass = 2;
        scrimmage = 2;
        book.formations.push_back(formation(kickofflayout(), "SPECIAL", "KICK OFF"));
        book.formations.push_back(apart(formation(puntreturnlayout(), "SPECIAL", "PUNT RETURN"), PUNTRETURN));
        book.formations.push_back(formation(fieldgoalblocklayout(), "SPECIAL", "FIELD GOAL BLOCK"));
    }
    const uint16_t kickf = scrimmage, puntf = scrimmage + 1, fieldgoalf = scrimmage + 2;
    BookFormation custom = formation(book.formations[0].layout, "CUSTOM", "CUSTOM");
    std::copy(&book.formations[0].cells[0][0], &book.formations[0].cells[0][0] + sizeof custom.cells,
              &custom.cells[0][0]);
    custom.autocells = book.formations[0].autocells;
    book.formations.push_back(custom);
    const uint16_t customf = static_cast<uint16_t>(book.formations.size() - 1);

    // The plays: runs and passes (or covers and blitzes) by formation, the
    // spike, then the special teams last.
    std::vector<std::pair<uint16_t, uint8_t>> scrimmageset;
    for (uint16_t f = 0; f < scrimmage; ++f)
        for (uint32_t n = 0; n < (defence ? 3u : 4u); ++n) {
            const uint32_t index = static_cast<uint32_t>(book.plays.size());
            book.plays.push_back(defence ? defenceplay(f, n) : n < 2 ? runplay(f, n, index) : passplay(f, n, index));
            scrimmageset.emplace_back(static_cast<uint16_t>(index), 10);
        }
    if (!defence) book.plays.push_back(play("SPIKE", FULL | PASS | 0, {{PASSER, {{42, 2}}}}));
    const uint16_t firstspecial = static_cast<uint16_t>(book.plays.size());
    for (const BookPlay& p :
         defence ? defencespecials(kickf, puntf, fieldgoalf) : offencespecials(puntf, fieldgoalf, kickf))
        book.plays.push_back(p);
    auto indexof = [&](const char* name) {
        for (uint16_t i = firstspecial; i < book.plays.size(); ++i)
            if (book.plays[i].name == name) return i;
        return firstspecial;
    };
    const uint16_t kick = indexof(defence ? "KICK OFF" : "KICK RETURN");
    const uint16_t puntplay = indexof(defence ? "PUNT RETURN" : "PUNT");
    const uint16_t fieldgoal = indexof(defence ? "FIELD GOAL BLOCK" : "FIELD GOAL");
    const uint16_t freekick = defence ? indexof("FREE KICK") : kick;
    // The first of the reserved plays, which the saved plays replace.
    const uint16_t firstsaved = static_cast<uint16_t>(book.plays.size());

    // Groups 0-2: the free kick, the families of the downs and the kicks;
    // 3 on the sets and plays.  A family item names its set group, a set
    // item its play group.
    book.groups.resize(3);
    auto group = [&](std::vector<BookGroupItem> items) {
        book.groups.push_back(std::move(items));
        return static_cast<uint16_t>(book.groups.size() - 1);
    };
    auto family = [&](uint16_t top, uint16_t f, std::vector<BookGroupItem> plays) {
        const uint16_t playgroup = group(std::move(plays));
        const uint16_t setgroup = group({{static_cast<uint8_t>(f), playgroup}});
        book.groups[top].push_back({static_cast<uint8_t>(f), setgroup});
    };
    auto item = [&](uint16_t index) {
        return BookGroupItem{static_cast<uint8_t>(book.plays[index].script.word & 0x1FFF), index};
    };
    if (arcade) {
        // One family and one set: every play, the special teams last.
        std::vector<BookGroupItem> every;
        for (uint16_t i = 0; i < firstsaved; ++i)
            every.push_back(item(i));
        family(1, 0, every);
    } else {
        for (uint16_t f = 0; f < scrimmage; ++f) {
            std::vector<BookGroupItem> plays;
            for (uint16_t i = 0; i < firstspecial; ++i)
                if ((book.plays[i].script.word & 0x1FFF) == f) plays.push_back(item(i));
            family(1, f, plays);
        }
        family(1, puntf, {item(puntplay), item(fieldgoal)});
        family(1, customf, {{static_cast<uint8_t>(customf), firstsaved}});
    }
    family(2, kickf, {item(kick)});
    family(0, kickf, {item(freekick)});

    // Sets: 0 scrimmage, 1 kicks, 2 punt, 3 field goal.
    book.playsets = {scrimmageset, {{kick, 10}}, {{puntplay, 10}}, {{fieldgoal, 10}}};
    for (uint32_t j = 0; j < 9; ++j) {
        const uint16_t index = static_cast<uint16_t>(scrimmageset[j % scrimmageset.size()].first);
        book.audibles.emplace_back(index, static_cast<uint8_t>(book.plays[index].script.word & 0x1FFF));
    }
    // Set pieces: the free kick after a safety, the scrimmage formation, the kick.
    book.defaults[0] = kickf;
    book.defaults[1] = 0;
    book.defaults[2] = kickf;
    return book;
}

namespace {

// The demo layouts name their players by position code (which the play rigs
// take as roles), and their controlled byte the code of the player a side's
// controller starts on; a book's position ids are the formation order 0-10
// that the editor's next and previous player walk: the slots in turn,
// numbered so that the slot whose code the controlled byte names (slot 0
// when none) has the position id the controlled byte then holds.
void numberpositions(FormationLayout& f)
{
    uint32_t first = 0;
    for (uint32_t slot = 0; slot < 11; ++slot)
        if (f.ids[slot] == f.controlled) {
            first = slot;
            break;
        }
    for (uint32_t slot = 0; slot < 11; ++slot)
        f.ids[slot] = static_cast<uint8_t>((f.controlled + 11 + slot - first) % 11);
    f.controlled = f.ids[first];
}

} // namespace

std::vector<uint8_t> demo_playbook(bool defence, int32_t number, bool arcade)
{
    PlaybookDesc book = demo_playbookdesc(defence, number, arcade);
    for (BookFormation& f : book.formations) {
        numberpositions(f.layout);
        // The defence's layouts give each player's depth back from the line
        // on his own side (negative, as the play rigs place them); the game
        // lines every side up at the line of scrimmage plus the stored y, the
        // offence moving toward +y, so a defensive record stores the depth
        // beyond the line.
        if (defence)
            for (SpotOffset& spot : f.layout.spots)
                spot.y = static_cast<int16_t>(-spot.y);
    }
    return write_playbook(book);
}

std::vector<uint8_t> demo_glyphentry()
{
    const GlyphDesc button{0, 0, {"###", "#.#", "###"}};
    const GlyphDesc player{-2, -2, {".##.", "####", "####", ".##."}};
    const GlyphDesc lineman{-2, -2, {"####", "#..#", "#..#", "####"}};
    const GlyphDesc carrier{-2, -2, {"#..#", ".##.", ".##.", "#..#"}};
    const GlyphDesc route{0, -8, {"#", "#", "#", "#", "#", "#"}};
    std::vector<GlyphDesc> buttons(5, button);
    const std::vector<std::vector<GlyphDesc>> lists = {
        buttons, {carrier}, {carrier}, {player, lineman, player, lineman}, {route}, {player, lineman, player, lineman},
        {route}};
    return write_glyphentry(lists);
}

} // namespace devdata

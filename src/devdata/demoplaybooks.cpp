// The demo set's playbooks in "ig.dat": three offensive books repeated over
// the 31 book numbers, two defensive fronts, the ARCADE books, and the
// diagram glyph entry.
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"

namespace devdata {

namespace {

constexpr uint16_t PASS = 0x2000, RUN = 0x4000, SPECIAL = 0x6000, FULL = 0x8000;

// Eleven spots: a line of five, the quarterback behind the centre, the
// backs and receivers spread by the formation's number.
FormationLayout offencelayout(uint32_t variant)
{
    FormationLayout f;
    f.ballslot = 2;
    f.controlled = 5;
    for (uint32_t slot = 0; slot < 5; ++slot) {
        f.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 24), -8};
        f.ids[slot] = static_cast<uint8_t>(5 + slot); // LT .. RT
    }
    f.spots[5] = {0, -24};
    f.ids[5] = 0; // QB
    f.spots[6] = {static_cast<int16_t>(variant == 1 ? 24 : 0), static_cast<int16_t>(variant == 2 ? -40 : -72)};
    f.ids[6] = 1; // HB
    f.spots[7] = {static_cast<int16_t>(-200 - 16 * variant), -8};
    f.ids[7] = 3;
    f.spots[8] = {static_cast<int16_t>(200 + 16 * variant), -16};
    f.ids[8] = 3;
    f.spots[9] = {72, -8};
    f.ids[9] = 4; // TE
    f.spots[10] = {static_cast<int16_t>(variant == 0 ? -24 : -120), -48};
    f.ids[10] = static_cast<uint8_t>(variant == 0 ? 2 : 3);
    return f;
}

FormationLayout defencelayout(uint32_t kind)
{
    FormationLayout f;
    f.kind = static_cast<uint8_t>(kind);
    for (uint32_t slot = 0; slot < 11; ++slot) {
        const int32_t row = slot < 4 ? 0 : slot < (kind == 1 ? 7u : 8u) ? 1 : 2;
        f.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot % 4) - 2) * 56 + 28),
                         static_cast<int16_t>(-16 - 64 * row)};
        f.ids[slot] = static_cast<uint8_t>(10 + slot);
    }
    return f;
}

// A play whose slots all idle, the listed ones given their commands.
BookPlay play(const std::string& name, uint16_t word,
              const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& orders)
{
    BookPlay p;
    p.name = name;
    p.script.word = word;
    for (auto& slot : p.script.slots)
        slot = {{0}};
    for (const auto& [slot, command] : orders) {
        p.script.slots[slot] = {command};
        if (slot < 11) p.routes[slot] = 0;
    }
    return p;
}

// Routes out of the receivers' spots: a length and a heading.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> passroutes(uint32_t n)
{
    return {{8, {10, static_cast<uint8_t>(40 + 4 * n), static_cast<uint8_t>(n * 8), 0}},
            {9, {10, static_cast<uint8_t>(40 - 4 * n), static_cast<uint8_t>(128 - n * 8), 0}},
            {10, {10, 24, 0, 0}}};
}

void addpass(BookPlay& p)
{
    // Slot 7 stands for "none" in a summary, so it is never a receiver.
    p.script.receivers[0] = 0xF8;
    p.script.receivers[1] = 0xF9;
    p.script.receivers[2] = 0xFA;
    p.routes[0] = 0xFF;
    // The editor's form: five places in the order 4, 1, 2, 3, 5, two empty.
    p.summarytail = {5, 0x1F, 0xFF, 0x7F, 0xFF, 0x8F, 0xFF, 0x9F, 0xFF, 0xAF, 0xFF, 0x7F};
}

} // namespace

PlaybookDesc demo_playbookdesc(bool defence, int32_t number, bool arcade)
{
    PlaybookDesc book;
    const uint32_t flavour = static_cast<uint32_t>(number) % 3;
    if (!defence) {
        static const char* const LABELS[3] = {"I FORM", "SPLIT", "SHOTGUN"};
        for (uint32_t f = 0; f < 3; ++f) {
            BookFormation formation;
            formation.layout = offencelayout((f + flavour) % 3);
            formation.prefix = arcade ? "ARCADE" : "PRO";
            formation.label = LABELS[f];
            book.formations.push_back(formation);
        }
    } else {
        for (uint32_t kind = 1; kind <= 2; ++kind) {
            BookFormation formation;
            formation.layout = defencelayout(kind);
            formation.prefix = "BASE";
            formation.label = kind == 1 ? "4-3" : "3-4";
            book.formations.push_back(formation);
        }
    }
    // The special-teams formation, and the family of saved plays.
    BookFormation special;
    special.layout = defence ? defencelayout(1) : offencelayout(0);
    special.prefix = "SPECIAL";
    special.label = "TEAMS";
    book.formations.push_back(special);
    BookFormation custom;
    custom.layout = special.layout;
    custom.prefix = "CUSTOM";
    custom.label = "CUSTOM";
    book.formations.push_back(custom);
    const uint16_t specialf = static_cast<uint16_t>(book.formations.size() - 2);

    std::vector<BookGroupItem> families, plays;
    std::vector<std::pair<uint16_t, uint8_t>> scrimmage;
    if (!defence) {
        for (uint16_t f = 0; f < 3; ++f)
            for (uint32_t n = 0; n < 4; ++n) {
                const bool pass = n >= 2;
                BookPlay p = pass ? play("PASS " + std::to_string(f * 4 + n), FULL | PASS | f, passroutes(n))
                                  : play("RUN " + std::to_string(f * 4 + n), FULL | RUN | f,
                                         {{6, {10, 16, static_cast<uint8_t>(n == 0 ? 8 : 120), 0}}});
                if (pass) addpass(p);
                scrimmage.emplace_back(static_cast<uint16_t>(p.script.word & 0x7FFF), 10);
                book.plays.push_back(p);
            }
        book.plays.push_back(play("SPIKE", FULL | PASS | 0, {{5, {42, 0}}}));
    } else {
        for (uint16_t f = 0; f < 2; ++f)
            for (uint32_t n = 0; n < 3; ++n) {
                BookPlay p = play((f == 0 ? "COVER " : "BLITZ ") + std::to_string(n), FULL | f,
                                  {{static_cast<uint32_t>(4 + n), {55}}});
                p.script.receivers[0] = static_cast<uint8_t>(n + 1); // the variant
                scrimmage.emplace_back(static_cast<uint16_t>(book.plays.size()), 10);
                book.plays.push_back(p);
            }
    }
    const uint16_t firstspecial = static_cast<uint16_t>(book.plays.size());
    for (const char* name : {"KICK OFF", "KICK RETURN", "PUNT", "PUNT RETURN", "FIELD GOAL", "FREE KICK"})
        book.plays.push_back(play(name, FULL | SPECIAL | specialf, {{0, {33}}}));

    // Groups 0-2: group 0 the free kick, 1 the families of the downs (the
    // saved plays' family last), 2 the kicks; 3 on the sets and plays.
    book.groups.resize(3);
    auto group = [&](std::vector<BookGroupItem> items) {
        book.groups.push_back(std::move(items));
        return static_cast<uint16_t>(book.groups.size() - 1);
    };
    const uint16_t formationsused = defence ? 2 : 3;
    for (uint16_t f = 0; f < formationsused; ++f) {
        std::vector<BookGroupItem> playitems;
        for (uint16_t i = 0; i < firstspecial; ++i)
            if ((book.plays[i].script.word & 0x1FFF) == f) playitems.push_back({static_cast<uint8_t>(f), i});
        const uint16_t playgroup = group(playitems);
        const uint16_t setgroup = group({{static_cast<uint8_t>(f), playgroup}});
        book.groups[1].push_back({static_cast<uint8_t>(f), setgroup});
    }
    const uint16_t customplays = group({{static_cast<uint8_t>(specialf + 1), firstspecial}});
    const uint16_t customset = group({{static_cast<uint8_t>(specialf + 1), customplays}});
    book.groups[1].push_back({static_cast<uint8_t>(specialf + 1), customset});
    std::vector<BookGroupItem> kicks;
    for (uint16_t i = firstspecial; i < book.plays.size(); ++i)
        kicks.push_back({static_cast<uint8_t>(specialf), i});
    const uint16_t kickplays = group(kicks);
    const uint16_t kickset = group({{static_cast<uint8_t>(specialf), kickplays}});
    book.groups[2].push_back({static_cast<uint8_t>(specialf), kickset});
    const uint16_t freeplays = group({{static_cast<uint8_t>(specialf), static_cast<uint16_t>(firstspecial + 5)}});
    const uint16_t freeset = group({{static_cast<uint8_t>(specialf), freeplays}});
    book.groups[0].push_back({static_cast<uint8_t>(specialf), freeset});

    // Sets: 0 scrimmage, 1 kicks, 2 punt, 3 field goal.
    book.playsets = {scrimmage,
                     {{static_cast<uint16_t>(firstspecial), 10}, {static_cast<uint16_t>(firstspecial + 1), 10}},
                     {{static_cast<uint16_t>(firstspecial + 2), 10}, {static_cast<uint16_t>(firstspecial + 3), 10}},
                     {{static_cast<uint16_t>(firstspecial + 4), 10}}};
    for (uint32_t j = 0; j < 9; ++j)
        book.audibles.emplace_back(static_cast<uint16_t>(j % firstspecial),
                                   static_cast<uint8_t>((j % firstspecial) / 4 % formationsused));
    if (defence)
        for (auto& a : book.audibles)
            a.second = static_cast<uint8_t>(book.plays[a.first].script.word & 0x1FFF);
    book.defaults[0] = specialf;
    book.defaults[1] = 0;
    book.defaults[2] = specialf;
    return book;
}

std::vector<uint8_t> demo_playbook(bool defence, int32_t number, bool arcade)
{
    return write_playbook(demo_playbookdesc(defence, number, arcade));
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

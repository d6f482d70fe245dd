// The demo set's sprite archive, "sprites.dat": sprite sets of generated
// silhouettes whose facing shows in every view direction (a face and chest
// band from the front, a back stripe from behind, a nose to the side), and
// flat markers: rings, an arrow, the ball's shadow and a landing cross.
#include "devdata/animbank_writer.h"
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/putle.h"
#include "devdata/sprite_writer.h"

#include <cmath>

namespace devdata {

namespace {

// Palette indices of the figures.
constexpr uint8_t DARK = 1, SHIRT = 2, SKIN = 3, FACE = 4, BACK = 5, LIGHT = 6;

constexpr int32_t PERSONW = 16, PERSONH = 32;

struct Indexed {
    int32_t width, height;
    std::vector<uint8_t> pixels;
    Indexed(int32_t w, int32_t h) : width(w), height(h), pixels(size_t(w * h), 0) {}
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t index)
    {
        for (int32_t j = y; j < y + h; j++)
            for (int32_t i = x; i < x + w; i++)
                if (i >= 0 && j >= 0 && i < width && j < height) pixels[size_t(j * width + i)] = index;
    }
};

// A standing person in pose 0 (standing), 1 and 2 (walking steps) or 3 (arms
// up), seen from view direction 0 (from behind) to 4 (from the front).
Indexed person(int32_t pose, int32_t direction)
{
    const double angle = direction * 3.14159265358979 / 4;
    const double s = std::sin(angle), c = std::cos(angle);
    Indexed image(PERSONW, PERSONH);
    const bool side = std::fabs(s) > 0.9;
    // Legs.
    if (pose == 1) {
        image.fill(3, 20, 3, 12, DARK);
        image.fill(10, 20, 3, 12, DARK);
    } else if (pose == 2) {
        image.fill(6, 20, 4, 12, DARK);
    } else {
        image.fill(5, 20, 2, 12, DARK);
        image.fill(9, 20, 2, 12, DARK);
    }
    // Body and arms.
    const int32_t body = side ? 5 : 4, bodywidth = side ? 6 : 8;
    image.fill(body, 9, bodywidth, 12, SHIRT);
    if (pose == 3) {
        image.fill(body - 2, 1, 2, 10, SHIRT);
        image.fill(body + bodywidth, 1, 2, 10, SHIRT);
    } else if (!side) {
        image.fill(body - 2, 10, 2, 9, SHIRT);
        image.fill(body + bodywidth, 10, 2, 9, SHIRT);
    }
    // Head.
    for (int32_t y = 2; y <= 8; y++)
        for (int32_t x = 4; x <= 11; x++)
            if ((x - 7.5) * (x - 7.5) + (y - 5) * (y - 5) <= 10.5) image.fill(x, y, 1, 1, SKIN);
    // What shows the facing.
    if (c < -0.1) image.fill(body, 12, bodywidth, 2, FACE); // chest band
    if (c > 0.1) image.fill(7, 10, 2, 10, BACK);            // back stripe
    if (c < 0.9) {
        const int32_t nose = int32_t(std::lround(7.5 + s * 4.0));
        image.fill(nose, 4, 2, 2, FACE);
    }
    return image;
}

SpriteFrameData frame_of(const Indexed& image, bool fourbit, bool packed, int16_t xoffset, int16_t yoffset)
{
    SpriteFrameData frame;
    frame.xoffset = xoffset;
    frame.yoffset = yoffset;
    frame.widthunit = uint8_t(image.width / (fourbit ? 4 : 2));
    frame.height = uint8_t(image.height);
    frame.fourbit = fourbit;
    frame.packed = packed;
    frame.pixels = image.pixels;
    return frame;
}

// People in four poses: frames pose x 5 + direction for directions 0-4;
// directions 5-7 show 3-1 mirrored.
void add_people(SpriteSetData* set, bool fourbit)
{
    for (int32_t pose = 0; pose < 4; pose++) {
        for (int32_t direction = 0; direction <= 4; direction++) {
            // Some 4-bit frames are stored packed, the others plain.
            bool packed = fourbit && (direction % 2 == 0 || pose == 1);
            set->frames.push_back(frame_of(person(pose, direction), fourbit, packed, -PERSONW / 2, -PERSONH));
        }
        for (int32_t direction = 0; direction < 8; direction++) {
            int32_t shown = direction <= 4 ? direction : 8 - direction;
            set->framewords.push_back(uint16_t((pose * 5 + shown) | (direction > 4 ? 0x4000 : 0)));
        }
    }
}

// The people's sequences: 0 standing, 1 walking, 2 running (1 and 2 share
// run group 1), 3 cheering with a signal, 4 stepping to and fro, 5 turning
// to the camera's side, 6 standing then stopping.
void add_peoplesequences(SpriteSetData* set, uint32_t selector)
{
    const uint32_t stand = 1 << 16, walk = 2 << 16;
    auto add = [&](uint32_t category, std::vector<uint16_t> words) {
        set->sequences.push_back({category | (selector << 8) | uint32_t(set->sequences.size()), std::move(words)});
    };
    add(stand, {0x0020, 0, 0x8100});
    add(walk, {0x0108, 1, 2, 0x8100});
    add(walk, {0x0104, 1, 2, 0x8100});
    add(stand, {0x000C, 0, 3, 0x8201, 3, 0, 0x8100});
    add(walk, {0x000A, 1, 0x8803, 2, 0x8803, 1, 0x88FD, 2, 0x88FD, 0x8100});
    add(stand, {0x0030, 0x8602, 0, 0x8100});
    add(stand, {0x0040, 0, 0xBF00});
}

Indexed ring(int32_t radius)
{
    Indexed image(16, 16);
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++) {
            double d = std::sqrt((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5));
            if (d <= radius + 0.5 && d >= radius - 1.5) image.fill(x, y, 1, 1, LIGHT);
        }
    return image;
}

Indexed arrow()
{
    Indexed image(16, 16);
    for (int32_t y = 0; y < 8; y++)
        image.fill(7 - y, y, 2 + 2 * y, 1, LIGHT);
    image.fill(5, 8, 6, 8, LIGHT);
    return image;
}

// The ball's shadow fills the 32 x 16 cache the ball gives it: at the ball's
// width and height scales a third of a yard long on the ground.
Indexed shadow()
{
    Indexed image(32, 16);
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 32; x++)
            if ((x - 15.5) * (x - 15.5) / 256 + (y - 7.5) * (y - 7.5) / 64 <= 1.0) image.fill(x, y, 1, 1, DARK);
    return image;
}

Indexed cross()
{
    Indexed image(16, 16);
    for (int32_t k = 0; k < 16; k++) {
        image.fill(k, k, 2, 1, LIGHT);
        image.fill(14 - k, k, 2, 1, LIGHT);
    }
    return image;
}

// The penalty flag on the ground: a cloth with a knot at its corner.
Indexed flag()
{
    Indexed image(16, 16);
    image.fill(3, 5, 10, 6, LIGHT);
    image.fill(2, 4, 3, 3, DARK);
    return image;
}

} // namespace

SpriteSetData demo_sidelineset()
{
    SpriteSetData set;
    add_people(&set, false);
    add_peoplesequences(&set, 3);
    return set;
}

SpriteSetData demo_officialset()
{
    SpriteSetData set;
    add_people(&set, true);
    add_peoplesequences(&set, 2);
    // Sequence 7 (animation 519): walking along the row.
    set.sequences.push_back({(2 << 16) | 0x207, {0x0108, 1, 0x8802, 2, 0x8802, 0x8100}});
    // Sequence 8 (animation 520, ours): the chain crew walking to its mark.
    set.sequences.push_back({(2 << 16) | 0x208, {0x0106, 1, 0x8802, 2, 0x8802, 0x8100}});
    return set;
}

SpriteSetData demo_markerset()
{
    constexpr uint16_t DEMO_SHADOWGROUP = 140;
    SpriteSetData set;
    // Frames: 0 big ring, 1 small ring, 2 arrow, 3 the ball's shadow, 4 the
    // landing cross, 5 the penalty flag; animations 0-4 show the first five
    // the same way from every side, animation 141 the flag.
    set.frames.push_back(frame_of(ring(7), true, true, -8, -8));
    set.frames.push_back(frame_of(ring(5), true, false, -8, -8));
    set.frames.push_back(frame_of(arrow(), true, true, -8, -8));
    set.frames.push_back(frame_of(shadow(), true, true, -16, -8));
    set.frames.push_back(frame_of(cross(), true, false, -8, -8));
    set.frames.push_back(frame_of(flag(), true, false, -8, -8));
    for (uint16_t animation = 0; animation < 5; animation++)
        for (int32_t direction = 0; direction < 8; direction++)
            set.framewords.push_back(animation);
    // The ball's shadow is made with frame group 140: the groups up to it show
    // the shadow too.
    for (uint16_t animation = 5; animation <= DEMO_SHADOWGROUP; animation++)
        for (int32_t direction = 0; direction < 8; direction++)
            set.framewords.push_back(3);
    constexpr uint16_t FLAGGROUP = DEMO_SHADOWGROUP + 1;
    for (int32_t direction = 0; direction < 8; direction++)
        set.framewords.push_back(5);
    // Sequences 0-15 (animations 256-271): the pulsing ring, the arrow, the
    // shadow and the cross, then the same at other paces.
    for (uint32_t n = 0; n < 16; n++) {
        const uint16_t pace = uint16_t(6 + 2 * (n / 4));
        std::vector<uint16_t> words;
        switch (n % 4) {
        case 0:
            words = {pace, 0, 1, 0x8100};
            break;
        case 1:
            words = {pace, 2, 0x8100};
            break;
        case 2:
            words = {pace, 3, 0x8100};
            break;
        default:
            words = {pace, 4, 0x8100};
            break;
        }
        set.sequences.push_back({(n % 4) << 16 | (0x100 + n), words});
    }
    // Sequence 16 (animation 272): the penalty flag.
    set.sequences.push_back({0x110, {8, FLAGGROUP, 0x8100}});
    return set;
}

std::vector<uint8_t> demo_sidelinepalette()
{
    uint16_t colours[16] = {};
    colours[DARK] = rgb(24, 24, 28);
    colours[SHIRT] = rgb(250, 120, 10);
    colours[SKIN] = rgb(210, 160, 120);
    colours[FACE] = rgb(90, 50, 30);
    colours[BACK] = rgb(240, 240, 240);
    colours[LIGHT] = rgb(250, 220, 0);
    std::vector<uint8_t> out;
    for (uint16_t colour : colours)
        put_le16(out, colour);
    return out;
}

std::vector<ArchiveMember> demo_spritemembers()
{
    std::vector<ArchiveMember> members(DEMO_SPRITEENTRIES, stored_member({}));
    members[DEMO_MARKERSET] = stored_member(make_spriteset(demo_markerset()));
    members[DEMO_OFFICIALSET] = stored_member(make_spriteset(demo_officialset()));
    members[DEMO_SIDELINESET] = stored_member(make_spriteset(demo_sidelineset()));
    for (auto& [entry, bytes] : demo_animbanks())
        members[entry] = stored_member(bytes);
    return members;
}

std::vector<uint8_t> demo_sprites()
{
    // Made once a process, like the set's other archives (demo_archive): every
    // on-field test's field asks for it.
    static const std::vector<uint8_t> bytes = make_archive(demo_spritemembers()).bytes;
    return bytes;
}

} // namespace devdata

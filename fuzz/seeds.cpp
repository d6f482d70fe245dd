// Writes the fuzz targets' seeds at build time: valid files of every format,
// made by the fixture writers of the tests, one folder per target under the
// folder given on the command line.
#include "devdata/archive_writer.h"
#include "devdata/big_writer.h"
#include "devdata/coach_writer.h"
#include "devdata/demoset.h"
#include "devdata/flc_writer.h"
#include "devdata/font_writer.h"
#include "devdata/glyph_writer.h"
#include "devdata/loaddata_writer.h"
#include "devdata/lz_encoder.h"
#include "devdata/model_writer.h"
#include "devdata/picture_writer.h"
#include "devdata/prim_writer.h"
#include "devdata/roster_writer.h"
#include "devdata/softmodel_writer.h"
#include "devdata/sound_writer.h"
#include "devdata/speech_writer.h"
#include "devdata/stream_writer.h"
#include "devdata/swfigure_writer.h"
#include "frontend/fantasy.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm_fixture.h" // the prm tests' block font
#include "league/draft.h"
#include "league/record.h"
#include "league/season.h"
#include "league/seasonrecord.h"
#include "league/statrec.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "plays/profile.h"
#include "support/avi_writer.h"
#include "support/irsv_writer.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"
#include "support/profiles.h"
#include "support/save_writer.h"
#include "support/sinj_writer.h"
#include "support/sound_banks.h"
#include "support/sound_rig.h"
#include "support/support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Set by main() from the command line before the first seed is written.
fs::path root;

// seed("lz", "variant0", ...) writes <root>/lz/variant0. A name must be unique within its target,
// or two seeds would share one file.
void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    support::write_file(root / target / name, bytes);
}

// The characters alone, with no closing zero: "stored" gives six bytes.
Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

void lzseeds()
{
    // One sample is packed in four ways, so the four seeds should unpack to the same bytes. A size
    // of 6000 is 0x1770 and goes in front as 0x70, 0x17; two bytes hold at most 65535.
    Bytes input = devdata::archive_sample(6000, 7);
    for (int variant = 0; variant < 4; variant++) {
        Bytes packed = devdata::lz_pack(variant, input);
        // Two bytes of output room first (the target's own header).
        Bytes out = {static_cast<uint8_t>(input.size()), static_cast<uint8_t>(input.size() >> 8)};
        out.insert(out.end(), packed.begin(), packed.end());
        seed("lz", "variant" + std::to_string(variant), out);
    }
}

void bigseeds()
{
    // The names differ in form on purpose of coverage: one with a folder, one in capitals, one
    // without an extension. The same three members go into both kinds of file.
    std::vector<devdata::BigMember> files = {
        {"data\\one.bin", text("first entry")}, {"TWO.DAT", Bytes(300, 7)}, {"three", text("3")}};
    seed("big", "c0fb", devdata::make_big(1, files).bytes);
    seed("big", "bigf", devdata::make_big(2, files).bytes);
}

void archiveseeds()
{
    // Built first because its finished bytes become a member of the outer archive below, which
    // gives the target an archive within an archive.
    Bytes inner = devdata::make_archive({devdata::stored_member(text("inner one")),
                                         devdata::packed_member(devdata::archive_sample(5000, 3))})
                      .bytes;
    // Five members: one stored, one packed, one stored with the flagged form, the nested archive,
    // and one with no bytes at all.
    seed("archive", "mixed",
         devdata::make_archive({devdata::stored_member(text("stored")),
                                devdata::packed_member(devdata::archive_sample(9000, 1)),
                                devdata::ArchiveMember{text("flagged"), devdata::ArchiveForm::StoredFlagged},
                                devdata::stored_member(inner), devdata::stored_member({})})
             .bytes);
}

// Chunk tags with their data lengths, in the order they are handed to save_chunks(). Kept apart
// from the table below because both the "save" and the "settings" targets get a file of this
// layout.
const std::vector<std::pair<std::string, uint32_t>> SETTINGS = {{"AREC", 252},  {"ROST", 5208}, {"CREA", 6912},
                                                                {"USET", 6740}, {"CODE", 184},  {"DATE", 4}};

void saveseeds()
{
    // The map sorts the layouts by name, which only changes the order the files are written in.
    // The chunks within a layout sit in a vector and keep their order.
    const std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> layouts = {
        {"settings", SETTINGS},
        {"season", {{"SEAS", 2944}, {"STAT", 52368}, {"ROST", 5208}, {"CREA", 6912}, {"SINJ", 484}, {"DATE", 4}}},
        {"profile", {{"USPR", 3972}}},
        {"customteam", {{"CTEM", 5255}, {"DATE", 4}}},
        {"savedgame", {{"SVGM", 23098}, {"DATE", 4}}},
        {"replay", {{"IRSV", 117902}, {"DATE", 4}}},
    };
    for (const auto& [name, layout] : layouts)
        seed("save", name, support::make_save(support::save_chunks(layout, 3)).bytes);
    // The same tags and lengths as "save/settings", but made with 5 instead of 3 as the second
    // argument of save_chunks().
    seed("settings", "settings", support::make_save(support::save_chunks(SETTINGS, 5)).bytes);
}

// The length field counts its own header, four bytes of tag and four of length: "HEAD" with 10
// bytes of data says 18. The tag must therefore have exactly four letters. The data counts up from
// seedbyte and wraps after 255.
Bytes streamchunk(const std::string& tag, uint32_t data, uint8_t seedbyte)
{
    Bytes out(tag.begin(), tag.end());
    support::put_le32(out, data + 8);
    for (uint32_t i = 0; i < data; i++)
        out.push_back(static_cast<uint8_t>(seedbyte + i));
    return out;
}

void streamseeds()
{
    // "ENDS" has no data, so its length is the bare 8, and "LATE" stands after it to give a reader
    // bytes beyond the end chunk. The whole stream is 18 + 3008 + 20008 + 58 + 8 + 13 = 23113
    // bytes.
    Bytes bytes;
    for (const Bytes& part : {streamchunk("HEAD", 10, 1), streamchunk("SNDX", 3000, 2), streamchunk("BODY", 20000, 3),
                              streamchunk("MORX", 50, 4), streamchunk("ENDS", 0, 0), streamchunk("LATE", 5, 5)})
        bytes.insert(bytes.end(), part.begin(), part.end());
    seed("stream", "chunks", bytes);
}

void pictureseeds()
{
    // Each depth gives a plain and a packed form of the same picture, six seeds in all, from
    // "plain4" to "packed16".
    for (uint16_t bits : {4, 8, 16}) {
        devdata::PictureData picture = devdata::sample_picture(12, 9, bits);
        seed("picture", "plain" + std::to_string(bits), devdata::picture_entry(picture));
        seed("picture", "packed" + std::to_string(bits), devdata::packed_picture_entry(picture));
    }
}

void flicseeds()
{
    // The file's width and height are taken from the animation itself, so the header and the
    // frames cannot disagree.
    devdata::FlcAnimation animation = devdata::flc_animation(13, 7, 6);
    seed("flic", "animation", devdata::make_flc(animation.width, animation.height, animation.frames));
    devdata::FlcAnimation plain = devdata::flc_animation(8, 8, 3, {devdata::FLC_BYTERUN, devdata::FLC_COPY});
    // Appended after the frame's own chunks, so one frame carries more than a single picture
    // chunk. The animation must have at least two frames for this index.
    plain.frames[1].chunks.push_back(devdata::flc_black());
    seed("flic", "runs", devdata::make_flc(plain.width, plain.height, plain.frames));
}

void primseeds()
{
    using devdata::PrimColour;
    using devdata::PrimStream;
    // The drawing calls below take lists of one, two or four of these, so shapes with different
    // numbers of colours are in the set.
    const PrimColour a = {10, 20, 30}, b = {40, 50, 60}, c = {70, 80, 90}, d = {100, 110, 120};
    std::map<uint32_t, devdata::PrimDesc> prims;
    prims[0] = devdata::bare_prim(PrimStream().rect(0, {a}, 10, 20, 110, 70).rect(6, {a, b}, 0, 0, 5, 5));
    // The quad has a colour for each of its four corners and eight numbers, an x and a y for each
    // corner.
    prims[1] = devdata::block_prim(PrimStream()
                                       .quad(29, {a, b, c, d}, {5, 6, 50, 7, 48, 60, 4, 58})
                                       .text(1, 4, 4, "SCORE")
                                       .slottext(false, 0, 8, 8, 1)
                                       .textbox(0, 0, 100, 20)
                                       .subprim(0, 1, 3, 3),
                                   {1, 2, 100});
    prims[2] = devdata::bare_prim(PrimStream().picture(1, 1, 0).nothing(13).subprim(1, 2, 0, 0));
    // Both targets get identical bytes, so a change to this set alters the starting point of the
    // two together.
    seed("prim", "set", devdata::make_primset(prims));
    seed("swprm", "set", devdata::make_primset(prims));
}

void fontseeds()
{
    seed("font", "block", devdata::make_font(prmtest::blockfont()));
    seed("swfont", "demo", devdata::loaddata_font());
    // One picture is handed over as made and the next goes through loaddata_gameindexed() first,
    // so the target starts from two pixel forms.
    seed("swloadpicture", "bar", devdata::picture_entry(devdata::loaddata_solid(24, 11, 0xFFFF)));
    seed("swloadpicture", "indexed",
         devdata::picture_entry(devdata::loaddata_gameindexed(devdata::loaddata_solid(16, 8, 0x801F))));
}

void glyphseeds()
{
    // The glyphs differ in size, 3 by 3 and 5 by 2, and the last has no rows at all. Some offsets
    // are negative, so a reader has to keep their sign.
    std::vector<devdata::GlyphDesc> glyphs = {{0, -3, {"#.#", ".#.", "#.#"}}, {1, 0, {"12345", "6789a"}}, {-1, 2, {}}};
    seed("glyph", "bytes", devdata::make_glyph_set(glyphs, devdata::GlyphKind::bytes));
    seed("glyph", "bits", devdata::make_glyph_set(glyphs, devdata::GlyphKind::bits));
    // The function's result runs from 2 to 6: code 65 gives 65 % 5 + 2 = 2 and code 69 gives 6.
    seed("glyph", "label", devdata::make_label_font(2, 5, [](uint32_t code) { return code % 5 + 2; }));
}

void rosterseeds()
{
    seed("roster", "league", devdata::make_roster(devdata::roster_league(900, 4, 12, 3)));
}

void aviseeds()
{
    const support::AviFormat formats[] = {support::AviFormat::rgb8, support::AviFormat::rgb24,
                                          support::AviFormat::rgb32};
    // The seed's name carries the enum's numeric value, so reordering AviFormat would rename the
    // files. The clip's format and size are settled before the loop, as each pattern frame is made
    // from the clip it is added to.
    for (support::AviFormat format : formats) {
        support::AviClip clip = support::avi_clip(format, 5, 3);
        for (uint32_t n = 0; n < 3; ++n)
            clip.frames.push_back(support::avi_patternframe(clip, n));
        seed("avi", "clip" + std::to_string(static_cast<int>(format)), support::avi_build(clip));
    }
}

void inputseeds()
{
    // Each event names a device declared above it, and the leading numbers rise or repeat from 100
    // to 900. The stick is declared unplugged and plugged in at 200, while pad1 is there from the
    // start and unplugged at 900.
    seed("inputscript", "devices",
         text("# two players\n"
              "device keys keyboard\n"
              "device pad1 gamepad buttons 10 ff name Gravis GamePad Pro\n"
              "device stick joystick axes x,y,slider1 polled unplugged subtype 3\n"
              "device rat mouse buttons 2\n"
              "100 keys down RETURN\n"
              "150 rat move 5 -2 1\n"
              "150 rat down 1\n"
              "200 pad1 axis y -10000\n"
              "200 stick plug\n"
              "250 pad1 down 8\n"
              "260 pad1 lose\n"
              "900 pad1 unplug\n"));
    // With no device lines, events name "keyboard" and "mouse" directly. One key is given by
    // number and one by name.
    seed("inputscript", "plain", text("10 keyboard down #42\n20 keyboard up F15\n30 mouse up 3\n"));
}

void spriteseeds()
{
    // The two sets go to both sprite targets byte for byte.
    seed("sprite", "markers", devdata::make_spriteset(devdata::demo_markerset()));
    seed("sprite", "people", devdata::make_spriteset(devdata::demo_officialset()));
    seed("swsprite", "markers", devdata::make_spriteset(devdata::demo_markerset()));
    seed("swsprite", "people", devdata::make_spriteset(devdata::demo_officialset()));
}

void musicseeds()
{
    seed("music", "demo", devdata::demo_music());
    // The stream is appended piece by piece, so the calls stand in file order. At 8 bits and two
    // channels a sample frame is two bytes, which makes the 200 bytes of data 100 frames. The
    // "JUNK" chunk, of odd length, lies between the data and the end.
    Bytes odd;
    devdata::StreamHeaderSpec stereo8;
    stereo8.bits = 8;
    stereo8.channels = 2;
    stereo8.listAt16 = true;
    devdata::stream_header(odd, stereo8);
    devdata::stream_count(odd, 1);
    devdata::stream_data(odd, 100, Bytes(200, 0x30));
    devdata::stream_chunk(odd, "JUNK", Bytes(9, 1));
    devdata::stream_end(odd);
    seed("music", "stereo8", odd);
}

void modelseeds()
{
    seed("model", "ball", devdata::make_model(devdata::demo_ballmodel()));
    devdata::ModelShape small;
    small.palettes.push_back({1, {0xFF0000FFu, 0xFF00FF00u}});
    devdata::ModelTextureShape texture;
    // Two pixels of 4 bits fill a byte, so the 2 by 2 texture is two bytes, one a row. They use
    // only the values 0 and 1, which the two-colour palette covers.
    texture.width = texture.height = 2;
    texture.bits = 4;
    texture.pixels = {0x01, 0x10};
    small.textures.push_back(texture);
    devdata::ModelMaterialShape material;
    material.flags0 = 0x41;
    material.opacity = 0.5f;
    small.materials = {material, {}};
    small.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Both faces index the three vertices above, 0 to 2, and the second lists them in the opposite
    // winding. More vertices or faces must keep the indexes within the list.
    small.faces = {{1, {0, 1, 2}, {}}, {0, {0, 2, 1}, {0, 0, 1, 0, 0, 1}}};
    small.points.push_back({{1, 2, 3}, {0, 0, 1}});
    seed("model", "small", devdata::make_model(small));

    devdata::SoftModelShape soft;
    // A square of side 80 centred on the origin, all at height 0.
    soft.vertices = {{-40, -40, 0}, {-40, 40, 0}, {40, 40, 0}, {40, -40, 0}};
    devdata::SoftModelFaceShape flat;
    flat.colour = {200, 100, 50};
    // Faces here have four index places. This one is a triangle, with the first vertex repeated in
    // the last place, while the quad below uses all four.
    flat.vertices = {0, 1, 2, 0};
    devdata::SoftModelFaceShape quad;
    quad.kind = 5;
    quad.vertices = {0, 1, 2, 3};
    quad.transparent = true;
    quad.uv = {{{0, 0}, {0, 7}, {7, 7}, {7, 0}}};
    soft.meshes = {{true, false, {flat}}, {true, true, {quad, flat}}};
    // 8 by 8 pixels at one byte each is the 64 bytes given. The quad's texture coordinates run
    // from 0 to 7, so they reach the last pixel and do not pass it.
    soft.textures = {{8, 8, std::vector<uint8_t>(64, 5)}};
    soft.points = {{{1, 2, 3}, {4, 5, 6}}};
    seed("swmodel", "props", devdata::soft_model_bytes(soft));

    // A 2 x 1 map (its 8 bytes after the cut word), then two 4 x 4 tiles.
    std::vector<uint8_t> field = {8, 0, 2, 0, 1, 0, 1, 0x40, 0x00, 0x84, 2, 0, 4, 0, 4, 0, 0, 0};
    // Two tiles of 16 pixels add 32 bytes to the 18 written out above, which are 2 for the cut
    // word, 8 for the map and 8 in front of the tiles. The seed is 50 bytes long.
    field.resize(field.size() + 32, 9);
    seed("swfield", "grid", field);

    // The demo set's first sky and its rain and snow pictures.
    std::vector<devdata::ArchiveMember> holding(
        static_cast<size_t>(std::max(devdata::DEMO_SWDIGITS, devdata::DEMO_SWSNOW)) + 1, devdata::stored_member({}));
    // The vector reaches just to the higher of the two constants above, with empty members in the
    // places not filled. Reading an entry beyond both would need a longer vector.
    devdata::demo_holdingswfield(holding);
    seed("swweather", "sky", holding[devdata::DEMO_SWSKIES].data);
    seed("swweather", "rain", holding[devdata::DEMO_SWRAIN].data);
    seed("swweather", "snow", holding[devdata::DEMO_SWSNOW].data);
    // The demo set's up and right arrows.
    seed("swpointer", "up", devdata::demo_swpointerimage(0));
    seed("swpointer", "right", devdata::demo_swpointerimage(2));

    // A player figure model's header with one mesh and nothing past it, and
    // the demo set's official with its coarsest mesh only.
    Bytes figure(20, 0);
    figure[12] = 1;
    // The 20 here equals the length of the whole buffer, so it points just past the last byte,
    // where the mesh would begin.
    figure[16] = 20;
    seed("swfigure", "onemesh", figure);
    seed("swfigure", "official", devdata::make_swfiguremodel({devdata::demo_swfiguremeshes(true).back()}));

    // The demo set's first team image set with the large digits' sheet, and
    // the officials' set with the small font's.
    std::vector<devdata::ArchiveMember> models(208, devdata::stored_member({}));
    // The sheets at 185 and 186 are read below, well within the 208 places.
    devdata::demo_swfiguremembers(models);
    // Joins two blobs with the first one's length in front as four little-endian bytes: a set of
    // 300 bytes starts 0x2C, 0x01, 0, 0. The sheet needs no length, being what remains.
    const auto uniform = [](const Bytes& set, const Bytes& sheet) {
        Bytes out(4, 0);
        BYTES_putle32(out.data(), static_cast<uint32_t>(set.size()));
        out.insert(out.end(), set.begin(), set.end());
        out.insert(out.end(), sheet.begin(), sheet.end());
        return out;
    };
    seed("swuniform", "team", uniform(devdata::demo_swteamset(0), models[186].data));
    seed("swuniform", "officials", uniform(devdata::demo_swofficialset(), models[185].data));

    // The demo set's first two mark sheets.
    std::vector<devdata::ArchiveMember> marks(size_t(std::max(devdata::DEMO_RAIN, devdata::DEMO_SNOW)) + 1,
                                              devdata::stored_member({}));
    devdata::demo_holdingfield(marks);
    seed("swdecal", "mud", marks[size_t(devdata::DEMO_MARKIMAGES)].data);
    seed("swdecal", "grass", marks[size_t(devdata::DEMO_MARKIMAGES) + 1].data);
}

void playbookseeds()
{
    // The first argument is true for a defensive book and the last for an arcade one.
    seed("playbook", "offence", devdata::demo_playbook(false, 0, false));
    seed("playbook", "defence", devdata::demo_playbook(true, 1, false));
    seed("playbook", "arcade", devdata::demo_playbook(false, 2, true));
    seed("playbook", "glyphs", devdata::demo_glyphentry());
}

void bankseeds()
{
    using devdata::SoundLayer;
    // Curves, an envelope, tremolo and vibrato; an 8-bit one-shot; an empty
    // entry; two key ranges; and the same in a bank of kind 4 with a long head.
    SoundLayer tables = support::sound_loopedlayer(0, 127, {{10, 2}, {31, 1}, {35, 1}, {34, 50}, {8, 1}});
    // Each curve has 128 places and one value throughout, so it is flat.
    tables.volumeCurve.assign(128, 90);
    tables.panCurve.assign(128, 30);
    tables.keyCurve.assign(128, 70);
    tables.envelope = {{5, 127}, {-1, 100}, {10, 0}};
    tables.tremolo = {127, 100, 80, 100};
    tables.vibrato = {64, 70, 64, 58};
    SoundLayer eight = support::sound_oneshotlayer(300, 22050);
    eight.sample.bits = 8;
    // This layer starts at 60 and its partner in the bank below ends at 59, so the two ranges meet
    // without a gap or an overlap and a key from 0 to 127 falls in just one.
    SoundLayer high = support::sound_loopedlayer(60, 127, {{12, 10}, {13, 20}, {15, 30}, {17, 40}, {36, 25}});
    seed("bank", "rich",
         devdata::sound_bank({{false, false, {tables}},
                              {false, true, {eight}},
                              {true, false, {}},
                              {false, false, {support::sound_loopedlayer(0, 59), high}}})
             .bytes);
    seed("bank", "kind4", devdata::sound_bank({{false, true, {support::sound_oneshotlayer(200)}}}, 4).bytes);
}

void savedgameseeds()
{
    // The rig plays on the global game state, which GAME_writeimage() then copies out. The first
    // image is taken after the set-up and before the snap, the second after 40 frames of play.
    support::PlayRig rig(true);
    support::RunConfig config = support::offence_runplay(1);
    rig.setup(config);
    Bytes image(SAVEDGAME_BYTES);
    GAME_writeimage(image.data());
    seed("savedgame", "setup", image);
    rig.snap(config);
    for (int frame = 0; frame < 40; ++frame)
        rig.frame(1);
    // Set by hand just before the second image, so the score and period are not ones the 40 frames
    // led to. The buffer is reused, which is fine because the first seed is already written.
    GAME_teams[0].score = 14;
    GAME_state.period = 3;
    GAME_writeimage(image.data());
    seed("savedgame", "playing", image);
}

// The saved game as the demo set holds it, present, for the resume.
void resumeseeds()
{
    Bytes image = devdata::demo_savedgame();
    image[0] = 1;
    seed("resume", "demo", image);
}

// The demo's recorded play as each program records it.
void replayseeds()
{
    seed("replay", "demo", support::demo_replay());
    // The same marked image as resumeseeds() makes, here put into one file with a pair of
    // recordings.
    Bytes image = devdata::demo_savedgame();
    image[0] = 1;
    seed("replay", "paired", support::write_replayfile(image, support::replay_withpair(3, 7)));
}

// A season's injured (hurt, out for weeks, for quarters, healed) of the
// demo roster's first players.
void sinjseeds()
{
    seed("sinj", "list", support::make_sinj({{0, 3, 0x42}, {1, 20, 0x41}, {12, 5, 0x60}, {40, 79, 0x81}}));
    // A list with nobody hurt still makes a file.
    seed("sinj", "empty", support::make_sinj({}));
}

// A profile with a name, saved plays on both sides and a custom playbook.
void profileseeds()
{
    support::make_profiles({"ALICE"});
    // The calls below name no profile, so this choice decides which one they fill.
    PROF_select(0);
    PROF_setteam(3);
    PROF_setplaybook(7);
    PROF_setcustomflag(1);
    PROF_setcustombase(2);
    PROF_setcustomcount(3);
    // Six bytes each, read as three pairs, to agree with the custom count of 3 set above. A longer
    // list needs the count raised with it.
    const uint8_t nodes[] = {1, 0, 1, 1, 1, 2}, entries[] = {1, 3, 1, 4, 1, 1};
    std::memcpy(PROF_customnodes(), nodes, sizeof nodes);
    std::memcpy(PROF_customentries(), entries, sizeof entries);
    // Starts out all zero, so the four letters of the name copied in below, which come without a
    // closing zero, are followed by zeros.
    Bytes play(PROF_PLAYBYTES, 0);
    play[0] = 0x01;
    play[1] = 0x20;
    std::memcpy(play.data() + PROF_PLAYNAMEAT, "MINE", 4);
    // The two stores use different sides and different places, 0 and 2, so the second side has a
    // gap before its play.
    PROF_storeplay(0, 0, play.data());
    PROF_storeplay(1, 2, play.data());
    // The bytes are copied out of the store, so this must come before the reset. The reset keeps
    // the profile from reaching seeds made later.
    seed("profile", "alice", Bytes(PROF_get(0)->bytes, PROF_get(0)->bytes + PROF_BYTES));
    PROF_resetstore();
}

void libraryseeds()
{
    seed("library", "demo", devdata::demo_library());
}

// The demo set's play-calling art, each entry as the bytes its bit puts in
// place (in a situation of its own), and the demo art untouched.
void playcallartseeds()
{
    using namespace devdata;
    // As in sceneentries(), a directory length divided by the entry size gives the number of
    // members to make room for.
    std::vector<ArchiveMember> ig(1704 / ARCHIVE_ENTRYBYTES), holding(1080 / ARCHIVE_ENTRYBYTES);
    demo_playcallpictures(ig);
    demo_holdinglabels(holding);
    const Bytes entries[8] = {ig[DEMO_PCALLDIAGRAM].data,   ig[DEMO_PCALLUNFLIPPED].data,   ig[DEMO_PCALLFLIPPED].data,
                              ig[DEMO_PCALLARROW].data,     ig[DEMO_PCALLDEFMARK].data,     ig[DEMO_PCALLOFFMARK].data,
                              holding[DEMO_LABELFONT].data, holding[DEMO_LABELPALETTE].data};
    // This table and the one above run in step with the bits. Entry 3 is the arrow, so its seed
    // starts with 1 << 3 = 0x08 and then situation 0x04. A new entry needs a place in both tables,
    // and one byte has room for these eight bits only.
    const uint8_t situations[8] = {0x19, 0x00, 0x0B, 0x04, 0x18, 0x09, 0x21, 0x11};
    for (uint32_t bit = 0; bit < 8; ++bit) {
        Bytes out = {static_cast<uint8_t>(1 << bit), situations[bit]};
        out.insert(out.end(), entries[bit].begin(), entries[bit].end());
        seed("playcallart", "entry" + std::to_string(bit), out);
    }
    // No bit is set, so no entry's bytes follow the situation byte.
    seed("playcallart", "demo", {0, 0x19});
}

void coachseeds()
{
    using namespace devdata;
    seed("coach", "demo", demo_coachblock());
    // Every instruction: conditions, a switch with its cases and set tests,
    // picks, values and stops.
    CoachScript offence;
    // The labels are used before they are placed, so they are resolved later than the jumps that
    // name them. All jumps go forward, so the script holds no loop.
    offence.when({{coach_entry(3), 5, coach_constant(3)}, {coach_entry(0), 2, coach_constant(-40)}}, "run")
        .pick(1)
        .label("run")
        .choose(coach_entry(3), 3, "end", "none")
        .when_case(coach_constant(4), "one")
        .value(44)
        .end()
        .label("one")
        .when_case(coach_inset(0, false), "two")
        .pick(0)
        .end()
        .label("two")
        .when_case(coach_inset(0, true), "none")
        .stop(2)
        .end()
        .label("none")
        .nop()
        .pick(0)
        .label("end")
        .end();
    // A script with nothing but its end, which fills the places of the block that need no
    // instructions.
    const Bytes none = CoachScript().end().bytes();
    // Ten scripts in a fixed order, the one with the switch first. The value 0x8021 needs more
    // than a byte, while 0 and 255 are the ends of a byte's range.
    seed("coach", "cases",
         write_coachblock({offence.bytes(), CoachScript().value(0).bytes(), CoachScript().value(0x8021).bytes(),
                           CoachScript().stop(1).bytes(), CoachScript().value(255).bytes(),
                           CoachScript().pick(0).bytes(), none, none, none, CoachScript().value(255).bytes()}));
}

// The plays target's input: the play and formation indexes, the offensive
// book's length and the two books.
void playsseed(const std::string& name, const uint8_t indexes[4], const Bytes& offence, const Bytes& defence)
{
    // The offensive book starts at byte 6, after four indexes and two length bytes, low byte
    // first: 0x1234 bytes would be written 0x34, 0x12. The defensive book has no length and runs
    // to the end. An offensive book over 65535 bytes would not fit the field.
    Bytes out(indexes, indexes + 4);
    out.push_back(static_cast<uint8_t>(offence.size()));
    out.push_back(static_cast<uint8_t>(offence.size() >> 8));
    out.insert(out.end(), offence.begin(), offence.end());
    out.insert(out.end(), defence.begin(), defence.end());
    seed("plays", name, out);
}

void playsseeds()
{
    const Bytes offence = devdata::demo_playbook(false, 0, false), defence = devdata::demo_playbook(true, 0, false);
    // The first seed takes index 0 throughout, and the other uses no zero at all, so lookups past
    // the first entry are covered too.
    const uint8_t first[4] = {0, 0, 0, 0}, later[4] = {3, 2, 1, 1};
    playsseed("first", first, offence, defence);
    playsseed("later", later, offence, defence);
    const uint8_t arcade[4] = {1, 1, 0, 0};
    // Both books are arcade ones here, the defensive as well as the offensive.
    playsseed("arcade", arcade, devdata::demo_playbook(false, 2, true), devdata::demo_playbook(true, 1, true));
}

void speechseeds()
{
    seed("speech", "tone", devdata::speech_clip(support::sound_sine(4410, 1000, 22050, 10000)));
    seed("speech", "noend", devdata::speech_clip(support::sound_sine(2000, 700, 22050, 20000), false));
}

// Every eighth entry the scene set-up reads (a scene build is slow), as it
// stands in the demo set, under conditions that go round the weathers, night
// and the stadium details.
void sceneseeds()
{
    // The first two bytes of a seed are the entry's place in this whole list, low byte first: 264
    // is written 0x08, 0x01. The file name uses the entry's number in its own archive instead. A
    // change to the list's order therefore makes old seeds point at other entries.
    const std::vector<fuzzenv::SceneEntry>& entries = fuzzenv::sceneentries();
    for (uint32_t n = 0; n < entries.size(); n += 8) {
        Bytes out = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(0x50 | (n & 15))};
        out.insert(out.end(), entries[n].bytes.begin(), entries[n].bytes.end());
        seed("scene", std::string(entries[n].archive) + "-" + std::to_string(entries[n].entry), out);
    }
}

// A track with two parts, ramps, markers with and without a patch, and
// sequences with each header, every event kind, the drum channel and a loop.
void trackseeds()
{
    devdata::SoundTrackDesc d;
    d.lowerBase = 50;
    d.lowerRange = 100;
    d.fallBase = 30;
    d.fallRange = 40;
    d.upperBase = 300;
    d.upperRange = 150;
    d.riseBase = 20;
    d.riseRange = 60;
    d.weight = 40;
    d.startMarker = 0;
    d.patches[0] = 0;
    d.patches[3] = 1;
    // The two parts that were given patches above are the ones that get curves.
    for (int32_t p : {0, 3}) {
        d.volume[p].resize(512);
        d.bend[p].resize(512);
        for (int32_t k = 0; k < 512; ++k) {
            // k runs to 511, so the volume climbs from 0 to 127 in steps of four places, and the
            // bend from 48 to 79 in steps of sixteen. Both stay within an int8_t.
            d.volume[p][static_cast<size_t>(k)] = static_cast<int8_t>(k / 4);
            d.bend[p][static_cast<size_t>(k)] = static_cast<int8_t>(48 + k / 16);
        }
    }
    d.markers[0] = {true, -1, 200, 450, 3 << 16, 99298};
    d.markers[1] = {true, 1, 100, 0, 1 << 16, 0};
    const Bytes track = devdata::sound_track(d);
    using devdata::SoundSeq;
    using devdata::SoundSeqHeader;
    const SoundSeqHeader headers[3] = {SoundSeqHeader::None, SoundSeqHeader::MD, SoundSeqHeader::MIDx};
    // The three seeds share one track and one list of events and differ only in the header of the
    // sequence.
    for (int h = 0; h < 3; ++h) {
        SoundSeq seq(headers[h]);
        // The two notes struck, 60 on channel 0 and 2 on the drum channel 9, are both released
        // before the song ends.
        seq.program(0, 0, 1)
            .control(0, 0, 20, 2)
            .control(0, 0, 7, 100)
            .control(0, 0, 10, 30)
            .noteon(5, 0, 60, 100)
            .bend(3, 0, 12000)
            .noteon(0, 9, 2, 90)
            .noteoff(10, 0, 60)
            .noteoff(0, 9, 2)
            .control(2, 0, 30, 0)
            .endsong(4);
        // The track's length goes first in two bytes, low byte first, so that the sequence behind
        // it can be found. The track must stay below 65536 bytes.
        Bytes out = {static_cast<uint8_t>(track.size()), static_cast<uint8_t>(track.size() >> 8)};
        out.insert(out.end(), track.begin(), track.end());
        out.insert(out.end(), seq.bytes.begin(), seq.bytes.end());
        seed("track", "both" + std::to_string(h), out);
    }
}

// The records as a new settings file has them, and the statistics of a new
// season built by the league code on the demo roster (marked as built), and
// the same records with no statistics chunk yet.
void statseeds()
{
    // leagueopen() writes the roster into the program folder, so the folder must be there first.
    fuzzenv::start();
    const int16_t league = fuzzenv::leagueopen();
    // The quarter length and style are set before the season is made, and seasonseeds() uses the
    // same two values.
    GAME_state.quarterlength = 300;
    GAME_state.style = 1;
    SEAS_newseason();
    RECORD_resetalltime();
    const uint8_t* records = RECORD_mapalltime();
    // A copy of the records, taken before the league slot is made current. The statistics are
    // appended to it further down, so the later seeds begin with these same bytes.
    Bytes out(records, records + RECORD_CHUNKBYTES);
    seed("stat", "records", out);
    // leagueopen() leaves the settings' slot current, and the season's statistics belong to the
    // league's.
    FE_saveslot = league;
    STAT_setleaguemode(STATMODE_SEASON);
    // With no chunk the seed holds the records alone, and the size test further down then skips
    // the filled-in one.
    if (const uint8_t* stats = STAT_chunk()) out.insert(out.end(), stats, stats + STAT_CHUNKBYTES);
    seed("stat", "season", out);
    // The same with every player's and team's figures filled in (the kinds
    // and returner slots kept), as a season well under way has them.
    if (out.size() == RECORD_CHUNKBYTES + STAT_CHUNKBYTES) {
        uint8_t* stats = out.data() + RECORD_CHUNKBYTES;
        // Starting at byte 2 leaves each record's kind alone. The figures stay between 0 and 96:
        // record 20 at byte 6 gets (140 + 18) % 97 = 61.
        for (uint32_t r = 0; r < STAT_PLAYERRECORDS; ++r)
            for (uint32_t at = 2; at < STAT_RECORDBYTES; at += 2)
                BYTES_putle16(stats + r * STAT_RECORDBYTES + at, static_cast<uint16_t>((r * 7 + at * 3) % 97));
        // Stops short of the returner slots. The figures run from 0 to 400: at byte 100 it is 50 *
        // 13 % 401 = 249.
        for (uint32_t at = STAT_TEAMSAT; at < STAT_KICKRETAT; at += 2)
            BYTES_putle16(stats + at, static_cast<uint16_t>((at / 2 * 13) % 401));
        seed("stat", "played", out);
    }
    fuzzenv::leagueclose();
}

// A new season's record, made by the league code itself on the demo roster,
// as the season target enters: its chunk in the league slot; and the same
// season played to the week before its playoffs, from which the target's few
// weeks reach them.
void seasonseeds()
{
    // Does nothing if statseeds() has already started the environment, but lets this function
    // stand without it.
    fuzzenv::start();
    fuzzenv::leagueopen();
    GAME_state.quarterlength = 300;
    GAME_state.style = 1;
    SEAS_newseason();
    // The whole record is copied now, since the weeks played below change it in place.
    seed("season", "new", Bytes(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL));
    // Stops when the next week would be the first of the playoffs: were that week 10, the last
    // pass would start in week 8 and leave week 9 current. The count w bounds the loop even if the
    // week did not move on.
    for (int32_t w = 0; w < SEAS_PLAYOFFWEEK && SEAS_week() + 1 < SEAS_PLAYOFFWEEK; w++) {
        uint8_t game[6];
        SEAS_playweek(game, 0);
        SEAS_advanceweek();
    }
    seed("season", "late", Bytes(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL));
    fuzzenv::leagueclose();
}

// Fantasy leagues drafted by the computer on the demo roster, as the draft
// leaves them (4 and 16 teams), and the 4-team one with its group weeks
// simulated: the record in the league slot's chunk.
void fantasyseeds()
{
    fuzzenv::start();
    // Each size of league gets a store of its own, opened and closed within the pass, so the
    // second draft does not build on the first.
    for (uint32_t teams : {4u, 16u}) {
        int16_t league = fuzzenv::leagueopen();
        // The draft works in the season's slot: its kind is pointed there, and the slot is made
        // current before the record is made.
        FE_saveslot = FE_saveslots[FE_KIND_DRAFT] = league;
        GAME_state.quarterlength = 300;
        DRAFT_newrecord(teams);
        // If the draft cannot begin, this size gives no seed, but the clearing and closing below
        // still take place.
        if (DRAFT_begin()) {
            // Each call moves the draft on and returns 0 when there is nothing left to do, so the
            // body is empty. DRAFT_finish() comes only after that.
            while (DRAFT_cpustep() != 0) {}
            DRAFT_finish();
            // As long as a season's full chunk, with the draft record copied to its front and
            // zeros behind. DRAFT_RECORDBYTES must not exceed that length.
            Bytes chunk(SEAS_RECORDBYTES_ALL);
            std::copy_n(DRAFT_record, DRAFT_RECORDBYTES, chunk.begin());
            seed("fantasy", "drafted" + std::to_string(teams), chunk);
            if (teams == 4) {
                // Played on in the same record after the drafted seed is written, then copied over
                // the front of the same chunk.
                for (int week = 0; week < 6; week++)
                    FANT_simulateweek();
                std::copy_n(DRAFT_record, DRAFT_RECORDBYTES, chunk.begin());
                seed("fantasy", "groups4", chunk);
            }
        }
        // These are globals and leagueclose() does not touch them, so they are cleared by hand
        // before the next size is drafted.
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        DRAFT_state = DraftState{};
        fuzzenv::leagueclose();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    root = argv[1];
    // Deletes the named folder with all it holds, so that seeds of an earlier run which are no
    // longer made do not linger. The argument must therefore be a folder kept for seeds alone.
    fs::remove_all(root);
    lzseeds();
    bigseeds();
    archiveseeds();
    saveseeds();
    streamseeds();
    pictureseeds();
    flicseeds();
    primseeds();
    fontseeds();
    glyphseeds();
    rosterseeds();
    aviseeds();
    inputseeds();
    spriteseeds();
    musicseeds();
    modelseeds();
    playbookseeds();
    bankseeds();
    savedgameseeds();
    speechseeds();
    coachseeds();
    playsseeds();
    sceneseeds();
    trackseeds();
    // The first call here that starts the fuzz environment. It and the two after it share one
    // folder and the same global game state, and each opens and closes a league of its own.
    statseeds();
    seasonseeds();
    fantasyseeds();
    resumeseeds();
    replayseeds();
    sinjseeds();
    profileseeds();
    libraryseeds();
    playcallartseeds();
    return 0;
}

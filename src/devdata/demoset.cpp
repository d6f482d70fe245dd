// The demo data set: which archives it holds, where they lie, which entries
// the program reads, and the writing of the whole set.
#include "devdata/demoset.h"

#include "devdata/archive_writer.h"
#include "devdata/charmodel_writer.h"
#include "devdata/holding_writer.h"
#include "devdata/model_writer.h"
#include "devdata/prim_writer.h"
#include "devdata/speech_writer.h"
#include "devdata/stream_writer.h"
#include "devdata/swfigure_writer.h"
#include "frontend/feprims.h"

#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

namespace devdata {

namespace {

// Makes each archive of the demo set as bytes in memory and writes the set out as a folder tree.
// One table gives the archives' names, folders and directory sizes; demo_write walks it, asks
// demo_archive for the bytes by name and puts them in one or two places. Most archives pass
// through a cache keyed by name, while the rosters are made anew on each request. Two further
// lists name the entries to be read and the kind each decodes as, so a change to an archive's
// layout has to be carried into them by hand.
constexpr char DISCDATA[] = "KORVAK99/korvak99/";

// The title disc's data folders, in the order the archive search tries them.
const char* const DISCFOLDERS[] = {"sound", "screens", "teams", "pictures", "misc", "rosters", "cinema", "video"};

// The front end's prim set: the menus' prims and the busy overlay's backdrop
// (reference 888) and frame (reference 896); a main-set prim of index i has
// reference 4i.
std::vector<uint8_t> demo_primset()
{
    PrimStream backdrop;
    backdrop.rect(5, {{0, 0, 32}}, 0, 0, 640, 480);
    PrimStream frame;
    // The box runs from x 160 to 480, so the centred text is anchored at its middle, (160 + 480) /
    // 2 = 320.
    frame.rect(6, {{40, 90, 200}, {10, 30, 90}}, 160, 180, 480, 300).text(0, 320, 230, "PLEASE WAIT", PRIMTEXT_CENTRE);
    // The map is keyed by prim index, not by reference: 888 / 4 puts the backdrop at 222 and 896 /
    // 4 the frame at 224.
    std::map<uint32_t, PrimDesc> prims = {{888 / 4, bare_prim(backdrop)}, {896 / 4, bare_prim(frame)}};
    demo_menuprims(prims);
    demo_frontendprims(prims);
    return make_primset(prims);
}

// The second prim set, stored as entry 62 of "holding.dat". Past index 0 its keys come from
// altindex, not from a reference divided by 4 as in the main set, so prims can't be moved between
// the two maps with their keys unchanged.
std::vector<uint8_t> demo_altprimset()
{
    PrimStream line;
    line.rect(0, {{255, 255, 255}}, 0, 0, 640, 2);
    std::map<uint32_t, PrimDesc> prims = {{0, bare_prim(line)}, {altindex(1), demo_buttonprim()}};
    demo_controlaltprims(prims);
    return make_primset(prims);
}

// Replaces the file at path with bytes; an empty vector leaves an empty file and counts as
// success. The parent folder must exist already, since opening the stream doesn't make it. The
// error pointer may be null.
bool demo_writefile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test because buffered bytes may reach the disk only now: a failed flush
    // marks the stream, and so does a failed open or write, so the one check below covers all
    // three.
    out.close();
    if (out) return true;
    if (error) *error = "cannot write " + path.string();
    return false;
}

} // namespace

// The table of the whole set, in the order demo_write writes it. The last field is the size of the
// archive's directory in bytes, its entry count times ARCHIVE_ENTRYBYTES; demo_models and demo_igt
// repeat their figures, 3528 and 50100, and have to change along with it. A name added here also
// needs a branch in demo_archive.
const std::vector<DemoArchive>& demo_archives()
{
    static const std::vector<DemoArchive> archives = {
        {"holding.dat", "", 1080},
        {"pix01.dat", "", 2124},
        {"fonts01.dat", "", 48},
        {"mouse1.dat", "", 48},
        {"loaddata.dat", "", 552},
        {"rostdata.dat", "rosters", 36},
        {DEMO_OLDROSTER, "rosters", 36},
        {"portrait.dat", "KORVAK99/korvak99/pictures", 22584},
        {"portr_sr.dat", "KORVAK99/korvak99/pictures", 22584},
        {"stpix.dat", "KORVAK99/korvak99/screens", 12},
        {"sprites.dat", "", DEMO_SPRITEENTRIES * ARCHIVE_ENTRYBYTES},
        {"COMNTARY.DAT", "KORVAK99/korvak99/sound", DEMO_SPEECHCLIPS * ARCHIVE_ENTRYBYTES},
        {"model01.dat", "", 3528},
        {"igt.dat", "", 50100},
        {"ig.dat", "", 1704},
        {"snddata.dat", "", 204},
        {"helmets.dat", "", 4812},
        {"ctpix.dat", "", DEMO_CTPIXDIRECTORY},
    };
    return archives;
}

namespace {

std::vector<uint8_t> holdingbytes()
{
    // Every slot starts as an empty member, so an entry keeps its number whether or not the slots
    // before it are filled; the lines below replace members by index.
    std::vector<ArchiveMember> members(kHoldingEntries, stored_member({}));
    members[kHoldingProjectEntry] = stored_member(ff_project(ff_gameeffects()));
    members[59] = stored_member(demo_primset());
    members[62] = stored_member(demo_altprimset());
    members[DEMO_GAMEPRIMS] = stored_member(demo_gameprimset());
    members[DEMO_LIBRARY] = stored_member(demo_library());
    demo_holdingfield(members);
    demo_holdingswfield(members);
    demo_holdinglabels(members);
    demo_holdingfrontend(members);
    demo_holdingpaths(members);
    return make_archive(members).bytes;
}

// The archives a process asks for again are made once: the tests' set-ups
// ask for the same ones case after case, and compressing them was most of
// an on-field case's time.  Their writers read nothing but constants; the
// rosters draw from the generator and are made each time.
std::vector<uint8_t> remembered(const std::string& name, std::vector<uint8_t> (*make)())
{
    // The lock is held while make runs, so a second thread waits for the finished archive instead
    // of building its own. It is recursive because a maker that itself calls remembered on the
    // same thread would deadlock on a plain mutex.
    static std::recursive_mutex lock;
    static std::map<std::string, std::vector<uint8_t>> made;
    std::lock_guard<std::recursive_mutex> hold(lock);
    auto at = made.find(name);
    // The name alone is the key: a later call with the same name and another maker gets the first
    // maker's bytes. make() is evaluated before the insertion, so a maker that throws leaves
    // nothing in the cache.
    if (at == made.end()) at = made.emplace(name, make()).first;
    // The caller gets a copy, made while the lock is still held, and may change it without
    // touching the remembered bytes.
    return at->second;
}

} // namespace

std::vector<uint8_t> demo_holding()
{
    // Uses the same key as the archive's file name, so direct callers and demo_archive share one
    // build.
    return remembered("holding.dat", holdingbytes);
}

std::vector<uint8_t> demo_models()
{
    // The member count is worked back from the directory size given in demo_archives.
    std::vector<ArchiveMember> members(3528 / ARCHIVE_ENTRYBYTES, stored_member({}));
    members[0] = stored_member(make_model(demo_ballmodel()));
    members[DEMO_POINTER] = stored_member(demo_pointerimage());
    demo_charmembers(members);
    demo_stadiummembers(members);
    return make_archive(members).bytes;
}

std::vector<uint8_t> demo_igt()
{
    std::vector<ArchiveMember> members(50100 / ARCHIVE_ENTRYBYTES, stored_member({}));
    members[290] = stored_member(demo_puffimage());
    demo_fieldmembers(members);
    demo_swfieldmembers(members);
    demo_teampictures(members);
    demo_uniformmembers(members, DEMO_TEAMS);
    demo_swuniformmembers(members, DEMO_TEAMS);
    return make_archive(members).bytes;
}

// Gives the bytes of the archive with this exact, case-sensitive name. Those wrapped in remembered
// are built on the first request and copied afterwards; the others call their maker each time.
std::vector<uint8_t> demo_archive(const std::string& name)
{
    if (name == "holding.dat") return demo_holding();
    if (name == "pix01.dat") return remembered(name, demo_pix01);
    if (name == "fonts01.dat") return remembered(name, demo_fonts);
    if (name == "mouse1.dat") return remembered(name, demo_mouse);
    if (name == "loaddata.dat") return remembered(name, demo_loaddata);
    if (name == "rostdata.dat") return demo_roster();
    if (name == DEMO_OLDROSTER) return demo_oldroster();
    // Both portrait archives hold the same pictures, so both names share one key and the set is
    // compressed once.
    if (name == "portrait.dat" || name == "portr_sr.dat") return remembered("portrait.dat", demo_portraits);
    if (name == "stpix.dat") return remembered(name, demo_stpix);
    if (name == "sprites.dat") return demo_sprites();
    if (name == "COMNTARY.DAT") return remembered(name, demo_commentary);
    if (name == "ctpix.dat") return remembered(name, demo_ctpix);
    if (name == "model01.dat") return remembered(name, demo_models);
    if (name == "igt.dat") return remembered(name, demo_igt);
    if (name == "ig.dat") return remembered(name, demo_ig);
    if (name == "snddata.dat") return remembered(name, demo_snddata);
    if (name == "helmets.dat") return remembered(name, demo_helmets);
    // An unknown name gives no bytes and no error; demo_write would put an empty file in its
    // place.
    return {};
}

// The date of a roster archive, by file name, or 0 for an archive that isn't a roster. The dates
// are the constants demo_league and demo_oldroster put into their archives.
uint32_t demo_rosterdate(const std::string& name)
{
    if (name == "rostdata.dat") return DEMO_ROSTERDATE;
    if (name == DEMO_OLDROSTER) return DEMO_OLDROSTERDATE;
    return 0;
}

std::vector<DemoEntry> demo_readentries()
{
    std::vector<DemoEntry> entries;
    // Both ends are included, so a single entry is given as first and last alike, and a last below
    // first adds nothing.
    auto range = [&entries](const char* archive, int32_t first, int32_t last, DemoKind kind) {
        for (int32_t entry = first; entry <= last; entry++)
            entries.push_back({archive, entry, kind});
    };
    range("pix01.dat", 134, 149, DemoKind::picture); // the two splash screens
    range("pix01.dat", 3, 11, DemoKind::picture);    // the backdrop's strip and tiles
    for (int32_t entry : {19, 61, 63, 74, 77, 80, 84, 87, 132, DEMO_PANELPICTURE})
        range("pix01.dat", entry, entry, DemoKind::picture);
    range("pix01.dat", 160, 174, DemoKind::picture); // selection and configuration pictures
    // Only the first and last elements of the table are used, so its pictures have to be
    // consecutive and ascending for this range to cover exactly them.
    range("pix01.dat", FE_treepictures[0], FE_treepictures[FE_TREEPICTURES - 1], DemoKind::picture); // the playoff tree
    range("pix01.dat", 64, 67, DemoKind::animation);
    range("pix01.dat", FE_PIC_AUDDEFENCETITLE, FE_PIC_AUDOFFENCETITLE, DemoKind::picture); // the audibles' titles
    range("pix01.dat", FE_PIC_STATSTITLE, FE_PIC_STATSTITLE + int32_t(FE_STATSTITLES) - 1, DemoKind::picture);
    range("pix01.dat", FE_PIC_PAUSETOP, FE_PIC_PAUSEBADGE, DemoKind::picture); // the paused scene's backdrop
    range("pix01.dat", FE_PIC_FATIGUEBAR, FE_PIC_FATIGUEBAR + int32_t(FE_FATIGUEBARS) - 1,
          DemoKind::picture); // the substitution lists' fatigue bars
    range("holding.dat", 85, 85, DemoKind::ffproject);
    range("holding.dat", 59, 59, DemoKind::primset);
    range("holding.dat", 62, 62, DemoKind::primset);
    range("holding.dat", DEMO_LABELFONT, DEMO_LABELFONTDATA, DemoKind::glyphset);
    range("holding.dat", DEMO_LABELPALETTE, DEMO_LABELPALETTE, DemoKind::palettes);
    range("holding.dat", DEMO_MARKERPALETTES, DEMO_MARKERPALETTES, DemoKind::palettes);
    range("holding.dat", DEMO_SWCURSORS, DEMO_SWCURSORS, DemoKind::palettes);
    range("helmets.dat", 9, 9, DemoKind::picture);
    range("helmets.dat", 10, 10 + int32_t(DEMO_TEAMS) - 1, DemoKind::picture);
    range("helmets.dat", 268, 297, DemoKind::picture); // the league teams' pictures, on TEAMselect
    range("fonts01.dat", 0, 3, DemoKind::font);
    range("mouse1.dat", 0, 3, DemoKind::picture);
    range("loaddata.dat", 8, 29, DemoKind::loadimage);
    range("loaddata.dat", 3, 3, DemoKind::loadfont);
    range("loaddata.dat", 30, 45, DemoKind::loadindexed);
    range("portrait.dat", 0, int32_t(DEMO_PORTRAITS) - 1, DemoKind::picture);
    range("portr_sr.dat", 0, int32_t(DEMO_PORTRAITS) - 1, DemoKind::picture);
    range("stpix.dat", 0, 0, DemoKind::titles);
    range("rostdata.dat", 0, 0, DemoKind::roster);
    range(DEMO_OLDROSTER, 0, 0, DemoKind::roster);
    range("sprites.dat", DEMO_MARKERSET, DEMO_SIDELINESET, DemoKind::spriteset);
    range("model01.dat", 0, 0, DemoKind::model);
    range("igt.dat", 290, 290, DemoKind::puffs);
    // The last sound entry is the soundtrack and all before it are banks, hence the - 2 here and
    // the - 1 on the next line.
    range("snddata.dat", 0, DEMO_SOUNDENTRIES - 2, DemoKind::soundbank);
    range("snddata.dat", DEMO_SOUNDENTRIES - 1, DEMO_SOUNDENTRIES - 1, DemoKind::soundtrack);
    // Three entries for each team, one team after another: team t has DEMO_ENDZONE + 3t to
    // DEMO_ENDZONE + 3t + 2.
    range("igt.dat", DEMO_ENDZONE, DEMO_ENDZONE + 3 * int32_t(DEMO_TEAMS) - 1, DemoKind::tileset);
    range("igt.dat", DEMO_MIDFIELD, DEMO_MIDFIELD + 2, DemoKind::tileset);
    range("holding.dat", DEMO_MARKIMAGES, DEMO_RAIN, DemoKind::fieldpicture);
    range("holding.dat", DEMO_SNOW, DEMO_SNOW, DemoKind::fieldpicture);
    range("model01.dat", DEMO_POINTER, DEMO_POINTER, DemoKind::fieldpicture);
    // Three stands models at offsets 0, 2 and 4, each with a partner 81 entries on, at offsets 81,
    // 83 and 85.
    for (int32_t stands = DEMO_STADIUMMODEL; stands <= int32_t(DEMO_STADIUMMODEL) + 4; stands += 2) {
        range("model01.dat", stands, stands, DemoKind::model);
        range("model01.dat", stands + 81, stands + 81, DemoKind::model);
    }
    range("model01.dat", 3, 6, DemoKind::model);
    range("model01.dat", DEMO_GRASS, DEMO_GRASS + 9, DemoKind::model);
    range("model01.dat", DEMO_PROPS, DEMO_PROPS + 1, DemoKind::model);
    range("model01.dat", DEMO_FIELDSIDEMODEL, DEMO_CARTMODEL, DemoKind::model);
    range("pix01.dat", DEMO_SECONDTEXTURE, DEMO_SECONDTEXTURE, DemoKind::secondtexture);
    // The player figures: glyph sets, palette tails, texture sources, models;
    // per team code (and 65) the uniform's sources and palette pairs.
    range("model01.dat", 182, 184, DemoKind::glyphset);
    range("model01.dat", 187, 190, DemoKind::colours);
    range("model01.dat", 191, 203, DemoKind::uniformimage);
    range("model01.dat", 204, 204, DemoKind::charmodel);
    range("model01.dat", 206, 206, DemoKind::charmodel);
    range("igt.dat", 692, 692, DemoKind::uniformimage);
    // Runs one step past the last team, and that extra step stands for code 65.
    for (int32_t code = 0; code <= int32_t(DEMO_TEAMS); code++) {
        const int32_t c = code == int32_t(DEMO_TEAMS) ? 65 : code;
        // One entry per code from each base: code 2 reads 518, 606 and 695, code 65 reads 581, 669
        // and 758.
        for (int32_t base : {516, 604, 693})
            range("igt.dat", base + c, base + c, DemoKind::uniformimage);
        // From here on a code takes two neighbouring entries, hence 2 * c: code 2 has 785 and 786
        // here, then 961 and 962, then 1137 and 1138.
        range("igt.dat", 781 + 2 * c, 782 + 2 * c, DemoKind::uniformimage);
        range("igt.dat", 957 + 2 * c, 958 + 2 * c, DemoKind::colours);
        range("igt.dat", 1133 + 2 * c, 1134 + 2 * c, DemoKind::colours);
    }
    range("ig.dat", DEMO_WINDARROWS, DEMO_WINDARROWS + 15, DemoKind::animation);
    range("ig.dat", DEMO_KICKMETER, DEMO_NOWIND, DemoKind::picture);
    range("ig.dat", DEMO_PUNTPICTURE, DEMO_PUNTPICTURE, DemoKind::picture);
    range("ig.dat", DEMO_COACHBLOCK, DEMO_COACHBLOCK, DemoKind::coachblock);
    range("ig.dat", DEMO_SIDELINEPALETTE, DEMO_SIDELINEPALETTE, DemoKind::palettes);
    // The playbooks and the play diagrams' glyphs.
    range("ig.dat", DEMO_OFFENCEBOOKS, DEMO_ARCADEDEFENCE + 1, DemoKind::playbook);
    range("ig.dat", DEMO_DIAGRAMGLYPHS, DEMO_DIAGRAMGLYPHS, DemoKind::diagramglyphs);
    range("holding.dat", DEMO_GAMEPRIMS, DEMO_GAMEPRIMS, DemoKind::primset);
    // The on-field game's pinned picture and the teams' name and helmet pictures.
    range("ig.dat", DEMO_PINNEDPICTURE, DEMO_PINNEDPICTURE, DemoKind::picture);
    for (int32_t entry : {DEMO_PCALLDIAGRAM, DEMO_PCALLUNFLIPPED, DEMO_PCALLFLIPPED, DEMO_PCALLARROW, DEMO_PCALLDEFMARK,
                          DEMO_PCALLOFFMARK})
        range("ig.dat", entry, entry, DemoKind::picture); // the play-calling screen's
    range("igt.dat", DEMO_TEAMNAMES, DEMO_TEAMNAMES + int32_t(DEMO_TEAMS) - 1, DemoKind::picture);
    range("igt.dat", DEMO_TEAMHELMETS, DEMO_TEAMHELMETS + int32_t(DEMO_TEAMS) - 1, DemoKind::picture);
    // The pre-game's camera paths, the coin flips and the wind pictures.
    range("holding.dat", DEMO_INTROPATHS, DEMO_INTROPATHS + 8, DemoKind::campath);
    range("holding.dat", DEMO_LIBRARY, DEMO_LIBRARY, DemoKind::assignmentlibrary);
    for (int32_t coin : {68, 73, 78, 82, 86, 90, 94, 98, 102, 107, 112, 117})
        range("ctpix.dat", coin, coin, DemoKind::animation);
    // Sixteen animations, followed directly by one still picture.
    range("ctpix.dat", DEMO_WINDPICTURES, DEMO_WINDPICTURES + 15, DemoKind::animation);
    range("ctpix.dat", DEMO_WINDPICTURES + 16, DEMO_WINDPICTURES + 16, DemoKind::picture);
    return entries;
}

// The counterpart of demo_readentries for pigskinsw, with kinds of its own. Its "model01.dat" is
// the one demo_write fills from demo_swmodels, not the archive of demo_models, so equal entry
// numbers in the two lists needn't hold the same data.
std::vector<DemoEntry> demo_swreadentries()
{
    std::vector<DemoEntry> entries;
    for (int32_t entry : {0, 1, 3, 4, 5, 6})
        entries.push_back({"model01.dat", entry, DemoKind::swmodel});
    for (uint32_t stands : DEMO_SWSTANDS)
        entries.push_back({"model01.dat", int32_t(stands), DemoKind::swmodel});
    entries.push_back({"model01.dat", int32_t(DEMO_PROPS), DemoKind::swmodel});
    entries.push_back({"model01.dat", int32_t(DEMO_PROPS) + 1, DemoKind::swmodel});
    for (uint32_t entry : {DEMO_FIELDSIDEMODEL, DEMO_LINEMODEL, DEMO_CARTMODEL})
        entries.push_back({"model01.dat", int32_t(entry), DemoKind::swmodel});
    // The sets lie three entries apart, at offsets 0, 3, 6, 9 and 12; only the first entry of each
    // is listed.
    for (int32_t k = 0; k < 5; ++k)
        entries.push_back({"holding.dat", DEMO_SWGRASS + 3 * k, DemoKind::swtileset});
    entries.push_back({"holding.dat", DEMO_SWDIGITS, DemoKind::swpicture});
    for (int32_t entry = DEMO_SWSKIES; entry < DEMO_SWSKIES + 5; ++entry)
        entries.push_back({"holding.dat", entry, DemoKind::swpicture});
    entries.push_back({"holding.dat", DEMO_SWRAIN, DemoKind::swpicture});
    entries.push_back({"holding.dat", DEMO_SWSNOW, DemoKind::swpicture});
    for (uint32_t k = 0; k < DEMO_SWPOINTERIMAGES; ++k)
        entries.push_back({"model01.dat", DEMO_SWPOINTER + int32_t(k), DemoKind::swpointer});
    // The same spacing by team, once for the plain end zones and once for the snow ones: team 2 is
    // at first + 6.
    for (int32_t first : {DEMO_SWENDZONES, DEMO_SWENDZONESNOW})
        for (int32_t t = 0; t < int32_t(DEMO_TEAMS); ++t)
            entries.push_back({"igt.dat", first + 3 * t, DemoKind::swtileset});
    return entries;
}

// Writes the set under folder, making folders as needed and replacing files of the same names. It
// stops at the first failure with the reason in error, if given, and leaves what it had written so
// far.
bool demo_write(const std::filesystem::path& folder, std::string* error)
{
    std::error_code failed;
    for (const char* data : DISCFOLDERS) {
        // All the disc folders are made, even those no archive goes into. One that exists already
        // isn't a failure, so the set can be written over an earlier one.
        std::filesystem::create_directories(folder / DISCDATA / data, failed);
        if (failed) {
            if (error) *error = "cannot make " + (folder / DISCDATA / data).string() + ": " + failed.message();
            return false;
        }
    }
    // pigskinsw's program folder takes the same archives as the program
    // folder and its rosters, but its own model archive; the disc folder is
    // shared.  Each archive is made once.
    for (const DemoArchive& archive : demo_archives()) {
        const std::string below = archive.folder, name = archive.name;
        // An archive in the program folder or its rosters is written twice, one in a disc folder
        // once: a roster goes to "rosters" under folder and to "rosters" under DEMO_SWFOLDER.
        const bool programfolder = below.empty() || below == "rosters";
        std::vector<std::filesystem::path> places = {folder / below};
        if (programfolder) places.push_back(folder / DEMO_SWFOLDER / below);
        const std::vector<uint8_t> bytes = demo_archive(name);
        for (const std::filesystem::path& at : places) {
            std::filesystem::create_directories(at, failed);
            if (failed) {
                if (error) *error = "cannot make " + at.string() + ": " + failed.message();
                return false;
            }
            // The first place is the program's own, so any other is pigskinsw's; there the model
            // archive is swapped for demo_swmodels while the rest reuse bytes.
            const bool swmodels = name == "model01.dat" && at != places.front();
            if (!demo_writefile(at / name, swmodels ? demo_swmodels() : bytes, error)) return false;
        }
    }
    // Written last because no folder is made for it here: the one its path names must exist by
    // now.
    return demo_writefile(folder / DEMO_MUSICFILE, demo_music(), error);
}

} // namespace devdata

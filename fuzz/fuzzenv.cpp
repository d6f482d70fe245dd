// The fuzz targets' start-up: the same calls the reader tests make, once per
// process, on a temporary folder of the target's own.
#include "fuzzenv.h"

#include "devdata/archive_writer.h"
#include "devdata/charmodel_writer.h"
#include "devdata/demoset.h"
#include "devdata/model_writer.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"

#include "host/cmdline.h"
#include "host/hostfs.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "support/support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzzenv {

namespace {

// Empty until start() has run. start() reads that emptiness as its once-only test, and hostpath()
// builds on this path.
std::filesystem::path folder;

// Runs at exit, where an exception would end the process through std::terminate, so the error_code
// form of remove_all is used and its result dropped.
void removefolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

void start()
{
    if (!folder.empty()) return;
    folder = support::make_temp_dir("fuzz");
    // Exit handlers and static destructors run in reverse order, so with start() called after
    // static initialisation this handler runs while the folder's path still exists.
    std::atexit(removefolder);
    std::filesystem::create_directories(folder / "game" / "rosters");
    std::filesystem::create_directories(folder / "game" / "save");

    HOST_fsreset();
    HostDriveInfo t;
    t.letter = 'T';
    t.root = folder.string();
    t.label = "FUZZVOL";
    t.sector_size = 512;
    t.free_bytes = uint64_t{1} << 30;
    HOST_fsadddrive(t);
    HOST_fssetcurrentdir("T:\\");
    // The title disc is in its drive, with nothing on it: a file that is not
    // in the program folder is looked for there and not found, as when the
    // game runs without its disc's files.
    std::filesystem::create_directories(folder / "disc");
    HostDriveInfo cd;
    cd.letter = 'F';
    cd.type = HOST_DRIVE_CDROM;
    cd.root = (folder / "disc").string();
    cd.label = "KORVAK99";
    HOST_fsadddrive(cd);
    // 64 << 20 is 67108864, that is 64 MiB.
    HeapConfig config = {nullptr, 64 << 20, 4096, 8};
    MEM_init(&config);
    FILE_init(0, 0);
    HOST_setcommandline("\"T:\\game\\pigskin3d.exe\"");
    DISC_init(30, 1, 12, 12);
    int32_t list = DISC_createlist(30);
    DISC_listaddroot(list, DISC_addroot("T:\\game\\"));
    DISC_listaddroot(list, DISC_addroot("T:\\game\\rosters\\"));
    ARC_init(32);
}

std::string hostpath(const std::string& relative)
{
    // "rosters/x.dat" becomes <folder>/game/rosters/x.dat. Before start() the folder is empty and
    // the result would be relative to the working directory.
    return (folder / "game" / relative).string();
}

std::string gamepath(const std::string& relative)
{
    // Unlike hostpath() this needs no folder, only the fixed drive letter that start() mounts. The
    // slashes of the shared relative form are turned round afterwards.
    std::string path = "T:\\game\\" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void put(const std::string& relative, const uint8_t* data, size_t size)
{
    // "wb" cuts an existing file to nothing, so a short input leaves no tail of a longer one
    // before it. The parent folder must exist; start() makes "rosters" and "save".
    std::FILE* file = std::fopen(hostpath(relative).c_str(), "wb");
    if (file == nullptr) std::abort();
    // An empty input skips fwrite, since its data pointer may be null, and leaves a file of no
    // bytes.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void remove(const std::string& relative)
{
    // A file that is already gone is no error here.
    std::error_code ignored;
    std::filesystem::remove(hostpath(relative), ignored);
}

int16_t leagueopen()
{
    // The roster file is written on the first call only and stays in the program folder for later
    // leagues. A caller that overwrites or removes it changes what the next leagueopen() finds.
    static bool rostered = false;
    if (!rostered) {
        std::vector<uint8_t> roster = devdata::demo_roster();
        put("rostdata.dat", roster.data(), roster.size());
        rostered = true;
    }
    // Bytes of the header past the six given are zero.
    const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    int16_t settings = SAVE_createimage(&SAVE_settingslayout);
    int16_t league = SAVE_createimage(&SAVE_seasonlayout);
    FE_saveslots[FE_KIND_SETTINGS] = settings;
    FE_saveslots[FE_KIND_SEASON] = league;
    // The settings' slot is left current. Code that works on the league must set FE_saveslot to
    // the returned slot itself.
    FE_saveslot = settings;
    ROSTER_open();
    return league;
}

void leagueclose()
{
    // Taken down before the store: ROSTER_close() needs the settings' slot number, so it comes
    // before the table is set to -1, and SAVE_freeall() comes last.
    STAT_release();
    SEAS_clearmarkers();
    ROSTER_close(FE_saveslots[FE_KIND_SETTINGS]);
    FE_saveslot = -1;
    FE_saveslots[FE_KIND_SETTINGS] = FE_saveslots[FE_KIND_SEASON] = -1;
    SAVE_freeall();
}

const std::vector<SceneEntry>& sceneentries()
{
    // Built on the first call and kept for the life of the process, so references stay good and an
    // index into the list means the same entry each time.
    static const std::vector<SceneEntry> entries = [] {
        using devdata::ArchiveMember;
        std::vector<SceneEntry> out;
        // Empty members are passed over but still counted, so the number kept is the member's
        // place in its own archive. The name is kept as a bare pointer, which the string literals
        // below outlive.
        auto take = [&out](const char* archive, const std::vector<ArchiveMember>& members) {
            for (uint32_t n = 0; n < members.size(); ++n)
                if (!members[n].data.empty()) out.push_back({archive, n, members[n].data});
        };
        // A directory length in bytes divided by the size of one entry gives the number of
        // members. The vector has its full length before the demo functions fill places in it.
        std::vector<ArchiveMember> holding(1080 / devdata::ARCHIVE_ENTRYBYTES);
        devdata::demo_holdingfield(holding);
        devdata::demo_holdinglabels(holding);
        take("holding.dat", holding);
        std::vector<ArchiveMember> models(3528 / devdata::ARCHIVE_ENTRYBYTES);
        models[0] = devdata::stored_member(devdata::make_model(devdata::demo_ballmodel()));
        devdata::demo_charmembers(models);
        devdata::demo_stadiummembers(models);
        take("model01.dat", models);
        std::vector<ArchiveMember> igt(50100 / devdata::ARCHIVE_ENTRYBYTES);
        devdata::demo_fieldmembers(igt);
        devdata::demo_uniformmembers(igt, 2);
        take("igt.dat", igt);
        take("sprites.dat", devdata::demo_spritemembers());
        return out;
    }();
    return entries;
}

} // namespace fuzzenv

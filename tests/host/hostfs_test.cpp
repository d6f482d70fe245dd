// Tests of the host file system: name translation, open modes and sharing,
// reads and writes, mapped views, directory searches, the current directory
// and the drive table.
#include "host/hostfs.h"
#include "host/settings.h"
#include "host/thread.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The kernel's spelling of a host folder on drive C:.
std::string kernelpath(const fs::path& host)
{
    // An absolute host path already starts with a slash, so "/tmp/a" becomes "C:\tmp\a". This
    // relies on C: standing for the host's root folder.
    std::string out = "C:";
    for (char c : host.string())
        out += c == '/' ? '\\' : c;
    return out;
}

// Each test gets a fresh folder mounted as drive T:. The file names mix upper and lower case on
// purpose: tests ask for them in another case and compare with the spelling on disk.
class HostFs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drive table and current directory are shared by the whole process, so what an
        // earlier test left is dropped before T: is added.
        HOST_fsreset();
        dir = support::make_temp_dir("hostfs");
        support::write_file(dir / "Data" / "Sub" / "File.BIN", {1, 2, 3, 4, 5, 6, 7, 8});
        support::write_file(dir / "Data" / "ROSTER1.DAT", {9});
        support::write_file(dir / "Data" / "roster2.dat", {9, 9});
        support::write_file(dir / "Data" / "readme", {});
        HostDriveInfo t;
        t.letter = 'T';
        t.root = dir.string();
        t.label = "TESTVOL";
        ASSERT_TRUE(HOST_fsadddrive(t));
    }
    void TearDown() override
    {
        HOST_fsreset();
        // A test may have taken permissions away; without the owner's rights on the folder,
        // remove_all could not delete what is in it.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string host(const std::string& relative) const { return (dir / relative).string(); }

    fs::path dir;
};

// Making a full path is work on the text alone: the names need not exist, and Q: is accepted
// although the fixture adds no such drive.
TEST_F(HostFs, FullPathsFollowTheKernelsRules)
{
    // The directory on disk is Data/Sub, yet the current directory keeps the spelling it was set
    // with, and relative results below inherit it.
    ASSERT_TRUE(HOST_fssetcurrentdir("T:\\data\\sub"));
    std::string cwd = HOST_fsgetcurrentdir();
    EXPECT_EQ(cwd, "T:\\data\\sub");
    struct Case {
        const char* name;
        std::string full;
    };
    // Climbing stops at the root: four ".." from T:\data\sub give T:\top, and a share's root is
    // not left either. A closing backslash survives but a closing "." goes with its separator,
    // doubled separators become one, and trailing dots and spaces of a name are cut. A drive
    // without a backslash uses the current directory only if it is the current drive; Q:rel starts
    // from the root of Q:.
    const Case cases[] = {
        {"C:\\Dir\\File.txt", "C:\\Dir\\File.txt"},
        {"c:/dir/./sub/../file", "C:\\dir\\file"},
        {"file.dat", cwd + "\\file.dat"},
        {"..\\up", "T:\\data\\up"},
        {"..\\..\\..\\..\\top", "T:\\top"},
        {"\\rooted\\x", "T:\\rooted\\x"},
        {"/rooted/y/", "T:\\rooted\\y\\"},
        {"t:rel", cwd + "\\rel"},
        {"Q:rel\\x", "Q:\\rel\\x"},
        {"Q:", "Q:\\"},
        {"\\\\server\\share\\dir\\f", "\\\\server\\share\\dir\\f"},
        {"//server/share/../x", "\\\\server\\share\\x"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\dir\\.", "C:\\dir"},
        {"C:\\..\\..", "C:\\"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"name. ", cwd + "\\name"},
    };
    for (const Case& c : cases) {
        std::string full;
        ASSERT_TRUE(HOST_fsfullpath(c.name, &full)) << c.name;
        EXPECT_EQ(full, c.full) << c.name;
    }
    std::string full;
    EXPECT_FALSE(HOST_fsfullpath("", &full));
    // The name is 303 characters long, past the limit for a full path, and must be refused rather
    // than cut short.
    EXPECT_FALSE(HOST_fsfullpath((std::string("C:\\") + std::string(300, 'x')).c_str(), &full));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(HostFs, NamesTranslateThroughTheDriveTableIgnoringCase)
{
    ASSERT_TRUE(HOST_fssetcurrentdir("T:\\DATA"));
    struct Case {
        const char* name;
        const char* host; // relative to the drive's folder; null: fails
        uint32_t error;
    };
    // Parts that exist come back in the disk's own spelling, whatever case was asked for. Parts
    // that do not exist keep the caller's spelling and still resolve, even below a missing folder,
    // so that a file about to be created gets a host name. Failure is left for a network path, an
    // unknown drive or a character that names may not hold.
    const Case cases[] = {
        {"T:\\DATA\\sub\\file.bin", "Data/Sub/File.BIN", 0},
        {"t:/data/SUB/FILE.bin", "Data/Sub/File.BIN", 0},
        {"sub\\file.bin", "Data/Sub/File.BIN", 0},
        {"\\data\\Roster2.DAT", "Data/roster2.dat", 0},
        {"t:sub", "Data/Sub", 0},
        {"T:\\data\\sub\\", "Data/Sub", 0},
        {"T:\\data\\sub\\..\\sub\\.\\file.bin", "Data/Sub/File.BIN", 0},
        {"T:\\data\\NewFile.Txt", "Data/NewFile.Txt", 0},
        {"T:\\nodir\\file", "nodir/file", 0},
        {"\\\\server\\share\\file", nullptr, HOST_ERROR_BAD_NETPATH},
        {"Q:\\file", nullptr, HOST_ERROR_PATH_NOT_FOUND},
        {"T:\\data\\a|b", nullptr, HOST_ERROR_INVALID_NAME},
        {"T:\\data\\a*b", nullptr, HOST_ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = HOST_fsresolve(c.name, &out);
        if (c.host != nullptr) {
            ASSERT_TRUE(ok) << c.name;
            EXPECT_EQ(out, host(c.host)) << c.name;
        } else {
            EXPECT_FALSE(ok) << c.name;
            // The last error is looked at only after a failure, and before any other call could
            // replace it.
            EXPECT_EQ(HOST_lasterror(), c.error) << c.name;
        }
    }
    // C: is the host's root.
    std::string out;
    // The path asks for "data" in lower case while the disk has "Data", so case is ignored on C:
    // as well.
    ASSERT_TRUE(HOST_fsresolve(kernelpath(dir / "data" / "readme").c_str(), &out));
    EXPECT_EQ(out, host("Data/readme"));
}

// The disposition decides whether a missing or present file is an error, and the access is checked
// along with it.
TEST_F(HostFs, OpenModesFollowTheKernel)
{
    struct Case {
        const char* name;
        uint32_t access;
        uint32_t disposition;
        uint32_t error; // 0: opens
    };
    // The rows run in order against one folder. Creating a file never creates its folder, so nodir
    // reports a missing path and not a missing file. Truncating asks for write access, so with
    // read access alone it is an invalid parameter. Folders, the drive's root among them, cannot
    // be opened as files.
    const Case cases[] = {
        {"T:\\data\\readme", HOST_GENERIC_READ, HOST_OPEN_EXISTING, 0},
        {"T:\\data\\missing", HOST_GENERIC_READ, HOST_OPEN_EXISTING, HOST_ERROR_FILE_NOT_FOUND},
        {"T:\\nodir\\missing", HOST_GENERIC_WRITE, HOST_CREATE_ALWAYS, HOST_ERROR_PATH_NOT_FOUND},
        {"T:\\data\\readme", HOST_GENERIC_WRITE, HOST_CREATE_NEW, HOST_ERROR_FILE_EXISTS},
        {"T:\\data\\new1", HOST_GENERIC_WRITE, HOST_CREATE_NEW, 0},
        {"T:\\data\\missing", HOST_GENERIC_WRITE, HOST_TRUNCATE_EXISTING, HOST_ERROR_FILE_NOT_FOUND},
        {"T:\\data\\readme", HOST_GENERIC_READ, HOST_TRUNCATE_EXISTING, HOST_ERROR_INVALID_PARAMETER},
        {"T:\\data\\sub", HOST_GENERIC_READ, HOST_OPEN_EXISTING, HOST_ERROR_ACCESS_DENIED},
        {"T:\\", HOST_GENERIC_READ, HOST_OPEN_EXISTING, HOST_ERROR_ACCESS_DENIED},
        {"T:\\data\\new2", HOST_GENERIC_READ, HOST_OPEN_ALWAYS, 0},
    };
    for (const Case& c : cases) {
        // Share mode 0 admits no second open, so every handle has to be closed before a later row
        // opens the same file.
        HostFile* file = HOST_fileopen(c.name, c.access, 0, c.disposition, HOST_FILE_ATTRIBUTE_NORMAL);
        if (c.error == 0) {
            EXPECT_NE(file, nullptr) << c.name;
        } else {
            EXPECT_EQ(file, nullptr) << c.name;
            EXPECT_EQ(HOST_lasterror(), c.error) << c.name;
        }
        if (file != nullptr) HOST_fileclose(file);
    }
    EXPECT_TRUE(fs::exists(host("Data/new1")));
    // Read access was enough here: open-always creates the missing file anyway.
    EXPECT_TRUE(fs::exists(host("Data/new2")));

    // Create-or-replace and truncate-existing empty the file.
    for (uint32_t disposition : {HOST_CREATE_ALWAYS, HOST_TRUNCATE_EXISTING}) {
        // The file is filled again on each pass, as the first disposition has already emptied it.
        support::write_file(host("Data/full"), {1, 2, 3});
        HostFile* file = HOST_fileopen("T:\\DATA\\FULL", HOST_GENERIC_WRITE, 0, disposition, 0);
        ASSERT_NE(file, nullptr);
        // Starting from -1 makes the check fail if the size is never stored.
        int64_t size = -1;
        EXPECT_TRUE(HOST_filesize(file, &size));
        EXPECT_EQ(size, 0);
        HOST_fileclose(file);
    }
}

// Sharing is checked both ways: the new open's access against what the open handles share, and the
// new open's share mode against the access they already hold.
TEST_F(HostFs, SharingRulesRefuseConflictingOpens)
{
    const char* name = "T:\\data\\sub\\file.bin";
    HostFile* reader = HOST_fileopen(name, HOST_GENERIC_READ, HOST_SHARE_READ, HOST_OPEN_EXISTING, 0);
    ASSERT_NE(reader, nullptr);
    HostFile* second = HOST_fileopen(name, HOST_GENERIC_READ, HOST_SHARE_READ, HOST_OPEN_EXISTING, 0);
    EXPECT_NE(second, nullptr);
    // The two readers share reading only, so a writer is refused.
    EXPECT_EQ(HOST_fileopen(name, HOST_GENERIC_WRITE, HOST_SHARE_READ, HOST_OPEN_EXISTING, 0), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_SHARING_VIOLATION);
    // The access would be fine here, but share mode 0 forbids the readers that are already open.
    EXPECT_EQ(HOST_fileopen(name, HOST_GENERIC_READ, 0, HOST_OPEN_EXISTING, 0), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_SHARING_VIOLATION);
    // Deleting counts as a conflicting use too while handles are open that do not share it.
    EXPECT_FALSE(HOST_filedelete(name));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_SHARING_VIOLATION);
    // Both readers have to go first, since the writer below asks for the file alone.
    HOST_fileclose(reader);
    HOST_fileclose(second);
    HostFile* writer = HOST_fileopen(name, HOST_GENERIC_WRITE, 0, HOST_OPEN_EXISTING, 0);
    EXPECT_NE(writer, nullptr);
    HOST_fileclose(writer);
    EXPECT_TRUE(HOST_filedelete(name));
    EXPECT_FALSE(fs::exists(host("Data/Sub/File.BIN")));
}

// One handle goes through the whole sequence, so each step depends on the file position the step
// before left behind.
TEST_F(HostFs, ReadWriteSeekAndSetEnd)
{
    HostFile* file = HOST_fileopen("T:\\data\\rw", HOST_GENERIC_READ | HOST_GENERIC_WRITE, 0, HOST_CREATE_NEW, 0);
    ASSERT_NE(file, nullptr);
    const char text[] = "0123456789";
    uint32_t moved = 0;
    // Ten bytes leave out the literal's closing zero, so the file's size is exactly 10.
    ASSERT_TRUE(HOST_filewrite(file, text, 10, &moved));
    EXPECT_EQ(moved, 10u);
    int64_t at = -1;
    // Four back from the end of ten bytes is position 6, and the position is reported from the
    // start of the file.
    EXPECT_TRUE(HOST_fileseek(file, -4, HOST_FILE_END, &at));
    EXPECT_EQ(at, 6);
    char buffer[16] = {};
    // Sixteen bytes are asked for and four are left: a short read succeeds and reports what it
    // moved. The buffer was zeroed, so the text is terminated for the comparison.
    EXPECT_TRUE(HOST_fileread(file, buffer, 16, &moved));
    EXPECT_EQ(moved, 4u);
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read still succeeds and moves 0 bytes; callers must tell the end by
    // the count, not by the result.
    EXPECT_TRUE(HOST_fileread(file, buffer, 16, &moved));
    EXPECT_EQ(moved, 0u);
    EXPECT_FALSE(HOST_fileseek(file, -1, HOST_FILE_BEGIN, &at));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_NEGATIVE_SEEK);
    // The end is set at the current position, so seeking to 3 first cuts the file to 3 bytes.
    EXPECT_TRUE(HOST_fileseek(file, 3, HOST_FILE_BEGIN, &at));
    EXPECT_TRUE(HOST_filesetend(file));
    int64_t size = 0;
    EXPECT_TRUE(HOST_filesize(file, &size));
    EXPECT_EQ(size, 3);
    HOST_fileclose(file);

    HostFile* reader = HOST_fileopen("T:\\data\\rw", HOST_GENERIC_READ, HOST_SHARE_READ, HOST_OPEN_EXISTING, 0);
    ASSERT_NE(reader, nullptr);
    // Without write access neither writing nor moving the end of the file is allowed.
    EXPECT_FALSE(HOST_filewrite(reader, text, 1, &moved));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(HOST_filesetend(reader));
    HOST_fileclose(reader);
}

// A mapping holds the file's length fixed for as long as its view exists, and writes through a
// writable view end up in the file.
TEST_F(HostFs, MappedViewsShowTheFileAndKeepItWhole)
{
    HostFile* file =
        HOST_fileopen("T:\\data\\sub\\file.bin", HOST_GENERIC_READ | HOST_GENERIC_WRITE, 0, HOST_OPEN_EXISTING, 0);
    ASSERT_NE(file, nullptr);
    HostMapping* mapping = HOST_mapcreate(file, true);
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<uint8_t*>(HOST_mapview(mapping, true));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[7], 8);
    view[0] = 42;
    int64_t at = 0;
    // Position 2 would cut the 8-byte file under the view, so setting the end is refused until the
    // view and the mapping are gone. The position stays at 2, and the later attempt uses it.
    HOST_fileseek(file, 2, HOST_FILE_BEGIN, &at);
    EXPECT_FALSE(HOST_filesetend(file));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_USER_MAPPED_FILE);
    EXPECT_TRUE(HOST_mapunview(view));
    EXPECT_TRUE(HOST_mapclose(mapping));
    EXPECT_TRUE(HOST_filesetend(file));
    HOST_fileclose(file);
    // 42 came through the view and 2 is from the fixture; the other six bytes were cut off by the
    // second attempt.
    EXPECT_EQ(support::read_file(host("Data/Sub/File.BIN")), (std::vector<uint8_t>{42, 2}));

    // An empty file cannot be mapped. Asking for a writable mapping on this read-only handle gives
    // the access error instead, so access is checked before the size.
    HostFile* empty = HOST_fileopen("T:\\data\\readme", HOST_GENERIC_READ, 0, HOST_OPEN_EXISTING, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(HOST_mapcreate(empty, false), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_FILE_INVALID);
    EXPECT_EQ(HOST_mapcreate(empty, true), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_ACCESS_DENIED);
    HOST_fileclose(empty);
}

// Gathers every name a pattern finds, in the order the search returns them. A search that finds
// nothing gives an empty list and has no handle to close.
std::vector<std::string> findall(const char* pattern)
{
    std::vector<std::string> names;
    HostFindData data;
    HostFind* find = HOST_findfirst(pattern, &data);
    if (find == nullptr) return names;
    // The first call already delivered an entry, so it is stored before the next one is asked for.
    do
        names.push_back(data.name);
    while (HOST_findnext(find, &data));
    // The search has to end because the entries ran out; any other error would mean a list cut
    // short.
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_NO_MORE_FILES);
    HOST_findclose(find);
    return names;
}

TEST_F(HostFs, DirectorySearchesMatchWildcardsIgnoringCase)
{
    using Names = std::vector<std::string>;
    // The order is part of the contract: "." and ".." first, then names sorted without regard to
    // case. Plain byte order would put ROSTER1.DAT and Sub ahead of readme.
    EXPECT_EQ(findall("T:\\data\\*"), (Names{".", "..", "readme", "ROSTER1.DAT", "roster2.dat", "Sub"}));
    EXPECT_EQ(findall("t:/DATA/rost*.dat"), (Names{"ROSTER1.DAT", "roster2.dat"}));
    EXPECT_EQ(findall("T:\\data\\roster?.DAT"), (Names{"ROSTER1.DAT", "roster2.dat"}));
    // "readme.*" also finds a name with no dot at all.
    EXPECT_EQ(findall("T:\\data\\readme.*"), (Names{"readme"}));
    EXPECT_EQ(findall("T:\\data\\SUB"), (Names{"Sub"}));
    // The root of a drive has no "." and ".." entries, unlike the folder above.
    EXPECT_EQ(findall("T:\\*"), (Names{"Data"}));
    HostFindData data;
    // No match in an existing folder and a missing folder are told apart by the error code.
    EXPECT_EQ(HOST_findfirst("T:\\data\\*.sav", &data), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(HOST_findfirst("T:\\nodir\\*", &data), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_PATH_NOT_FOUND);
    HostFind* find = HOST_findfirst("T:\\data\\sub\\*.bin", &data);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(data.size, 8u);
    EXPECT_EQ(data.attributes, HOST_FILE_ATTRIBUTE_NORMAL);
    HOST_findclose(find);

    struct Match {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A "?" takes exactly one character, so "a?c" does not match "ac", while "*" may take none.
    // The whole name must be used up: "*.dat" fails on "a.dat.bak" because ".bak" is left over.
    const Match matches[] = {
        {"*", "anything", true},   {"*.*", "noext", true},    {"*.dat", "A.DAT", true}, {"*.dat", "a.dat.bak", false},
        {"a?c", "abc", true},      {"a?c", "ac", false},      {"*b*", "abc", true},     {"a*c*e", "abcde", true},
        {"a*c*e", "abcdf", false}, {"ROST*", "roster", true}, {"", "", true},           {"x", "", false},
    };
    for (const Match& m : matches)
        EXPECT_EQ(HOST_fsmatch(m.pattern, m.name), m.matches) << m.pattern << " / " << m.name;
}

TEST_F(HostFs, CurrentDirectoryAndDirectories)
{
    EXPECT_FALSE(HOST_fssetcurrentdir("T:\\missing"));
    // The path exists but is a file, which cannot become the current directory.
    EXPECT_FALSE(HOST_fssetcurrentdir("T:\\data\\readme"));
    // The closing backslash is dropped when the directory is stored, while the letter case within
    // the path stays as given.
    ASSERT_TRUE(HOST_fssetcurrentdir("t:\\data\\"));
    EXPECT_EQ(HOST_fsgetcurrentdir(), "T:\\data");
    // Relative names in the rest of this test are found through the current directory, T:\data.
    ASSERT_TRUE(HOST_fscreatedir("Save"));
    // "save" collides with "Save" because names are compared without case, even if the host's own
    // file system would keep both.
    EXPECT_FALSE(HOST_fscreatedir("save"));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(fs::is_directory(host("Data/Save")));
    EXPECT_EQ(HOST_filegetattributes("SAVE"), HOST_FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(HOST_fsremovedir("save"));
    EXPECT_EQ(HOST_filegetattributes("save"), HOST_INVALID_FILE_ATTRIBUTES);

    // The read-only attribute blocks deletion until it is taken off again. The file existed
    // throughout, so the second delete below is the first to report it missing.
    EXPECT_TRUE(HOST_filesetattributes("readme", HOST_FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(HOST_filegetattributes("readme"), HOST_FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(HOST_filedelete("readme"));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_ACCESS_DENIED);
    EXPECT_TRUE(HOST_filesetattributes("readme", HOST_FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(HOST_filedelete("readme"));
    EXPECT_FALSE(HOST_filedelete("readme"));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_FILE_NOT_FOUND);
}

TEST_F(HostFs, DriveTableTypesLabelsAndSpace)
{
    // Settings are not part of what the fixture resets, so they are kept here and put back at the
    // end.
    HostSettings saved = HOST_settings();
    HostSettings settings = saved;
    settings.home = dir.string();
    settings.disc = (dir / "Data").string();
    settings.disc_label = "KORVAK99";
    HOST_setsettings(settings);
    // The table is built from the settings during the reset. The fixture's T: disappears with it,
    // leaving C: and D:.
    HOST_fsreset();

    EXPECT_EQ(HOST_fsgetcurrentdir(), kernelpath(dir));
    // Bit 0 stands for A:, so C: and D: are bits 2 and 3 and the mask is 4 + 8 = 12.
    EXPECT_EQ(HOST_fsdrivemask(), (1u << 2) | (1u << 3));
    EXPECT_EQ(HOST_fsdrivetype("C:\\"), HOST_DRIVE_FIXED);
    EXPECT_EQ(HOST_fsdrivetype("d:\\"), HOST_DRIVE_CDROM);
    EXPECT_EQ(HOST_fsdrivetype("E:\\"), HOST_DRIVE_NO_ROOT_DIR);
    std::string label;
    ASSERT_TRUE(HOST_fsvolumeinfo("D:\\", &label, nullptr, nullptr));
    EXPECT_EQ(label, "KORVAK99");
    std::string out;
    ASSERT_TRUE(HOST_fsresolve("D:\\SUB\\FILE.BIN", &out));
    EXPECT_EQ(out, host("Data/Sub/File.BIN"));
    // The disc drive refuses to create or delete files, although the host folder behind it is
    // writable.
    EXPECT_EQ(HOST_fileopen("D:\\new", HOST_GENERIC_WRITE, 0, HOST_CREATE_ALWAYS, 0), nullptr);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(HOST_filedelete("D:\\roster1.dat"));
    // The free count starts at 1, so that the 0 expected for a disc has to be written by the call.
    uint32_t spc = 0, bps = 0, free_clusters = 1;
    ASSERT_TRUE(HOST_fsdiskfree("D:\\", &spc, &bps, &free_clusters, nullptr));
    EXPECT_EQ(bps, 2048u);
    EXPECT_EQ(free_clusters, 0u);

    // No disc in the drive: the drive is there, its volume is not.
    settings.disc.clear();
    HOST_setsettings(settings);
    // The cleared disc folder takes effect through this reset.
    HOST_fsreset();
    EXPECT_EQ(HOST_fsdrivetype("D:\\"), HOST_DRIVE_CDROM);
    EXPECT_FALSE(HOST_fsvolumeinfo("D:\\", &label, nullptr, nullptr));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_NOT_READY);
    EXPECT_FALSE(HOST_fsresolve("D:\\file", &out));
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_NOT_READY);

    HostDriveInfo s;
    // The letter is given in lower case and looked up as "S" below, so the table ignores its case.
    s.letter = 's';
    s.root = dir.string();
    // 10 * 4096 + 100 = 41060 bytes, which is 10 whole clusters of 4096; the 100 left over are not
    // reported.
    s.free_bytes = 10 * 4096 + 100;
    s.total_bytes = 100 * 4096;
    s.sector_size = 4096;
    ASSERT_TRUE(HOST_fsadddrive(s));
    ASSERT_TRUE(HOST_fsdriverootpath('S', &out));
    EXPECT_EQ(out, dir.string());
    uint32_t total = 0;
    ASSERT_TRUE(HOST_fsdiskfree("S:\\", &spc, &bps, &free_clusters, &total));
    EXPECT_EQ(spc, 1u);
    EXPECT_EQ(bps, 4096u);
    EXPECT_EQ(free_clusters, 10u);
    EXPECT_EQ(total, 100u);
    EXPECT_TRUE(HOST_fsremovedrive('S'));
    EXPECT_FALSE(HOST_fsdriverootpath('S', &out));
    // A drive left at its default values is refused.
    EXPECT_FALSE(HOST_fsadddrive(HostDriveInfo{}));

    HOST_setsettings(saved);
}

} // namespace

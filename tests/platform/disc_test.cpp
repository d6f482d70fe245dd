// Tests of the disc file system: the program folder from the command line,
// the title disc lookup, the error box and its texts, path roots with the
// file search, and the open-file operations with their queued forms.
#include "filetest.h"
#include "host/cmdline.h"
#include "host/window.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture with a test drive T:, a 1 MiB heap and the file module, but without the disc module:
// each test calls start() with the command line it needs. TearDown shuts the modules down before
// the heap they draw on, then clears the command line and the scripted box answers, which are host
// state that would otherwise reach the next test.
class Disc : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(1 << 20, 512);
        ASSERT_EQ(FILE_init(0, 0), 1);
        HOST_msgboxtaken();
    }
    void TearDown() override
    {
        DISC_shutdown();
        FILE_shutdown();
        rawshutdown();
        support::heap_stop(false);
        HOST_setcommandline(nullptr);
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        DriveT::TearDown();
    }
    // The command line has to be set before DISC_init, which takes the program folder from it. A
    // test that starts twice calls DISC_shutdown in between. A failed assertion leaves only this
    // helper, and the test carries on.
    void start(const char* commandline)
    {
        HOST_setcommandline(commandline);
        ASSERT_EQ(DISC_init(30, 1, 12, 12), 0);
    }
    // A heap copy handed out by the module, as text.
    static std::string take(char* copy)
    {
        // The caller owns the copy, so the text is taken out before the block is freed. A null
        // result becomes a readable word that fails the comparison instead of crashing it.
        std::string text = copy ? copy : "(null)";
        MEM_free(0, copy);
        return text;
    }
    // Adds a CD-ROM drive to the host's list. The list belongs to the host, so the drive stays
    // through DISC_shutdown and a second start.
    void addcd(char letter, const std::string& root, const std::string& label)
    {
        HostDriveInfo cd;
        cd.letter = letter;
        cd.type = HOST_DRIVE_CDROM;
        cd.root = root;
        cd.label = label;
        ASSERT_TRUE(HOST_fsadddrive(cd));
    }
};

TEST_F(Disc, ProgramFolderComesFromTheCommandLine)
{
    // The folders must exist, because start-up makes the program folder the current one and the
    // loop checks that.
    std::filesystem::create_directories(dir / "games" / "korvak");
    struct Case {
        const char* line;
        const char* folder;
        const char* drive;
        const char* path;
    };
    for (Case c :
         {Case{"\"T:\\games\\korvak\\pigskin3d.exe\"", "T:\\games\\korvak\\", "T:", "\\games\\korvak\\"},
          Case{"T:\\games\\pigskin3d.exe -x", "T:\\games\\", "T:", "\\games\\"}, Case{"pigskin3d", "", "", ""}}) {
        SCOPED_TRACE(c.line);
        // Goes back to the root for each case. The last command line has no folder and must leave
        // the current directory alone; without this line it would still be T:\games from the case
        // before.
        ASSERT_TRUE(HOST_fssetcurrentdir("T:\\"));
        start(c.line);
        EXPECT_STREQ(FILE_programfolder(), c.folder);
        EXPECT_EQ(take(DISC_programdrive()), c.drive);
        EXPECT_EQ(take(DISC_programpath()), c.path);
        std::string current = c.folder[0] ? std::string(c.folder, std::strlen(c.folder) - 1) : "T:\\";
        EXPECT_EQ(HOST_fsgetcurrentdir(), current);
        DISC_shutdown();
    }
    start("\"T:\\games\\korvak\\pigskin3d.exe\"");
    // The path is stored as given; no such folder exists on the drive.
    DISC_setprogrampath("\\elsewhere\\");
    EXPECT_EQ(take(DISC_programpath()), "\\elsewhere\\");
}

TEST_F(Disc, TitleDiscIsFoundByItsLabelInAnyCase)
{
    auto disc = support::make_temp_dir("title");
    start("\"T:\\pigskin3d.exe\"");
    EXPECT_EQ(take(DISC_discroot()), "") << "no disc at start-up is no error";
    EXPECT_TRUE(HOST_msgboxtaken().empty());

    // The disc with the wrong label comes first, so the lookup has to go on past E:. The second
    // label is in lower case to show that case does not matter.
    addcd('E', dir.string(), "MUSIC");
    addcd('F', disc.string(), "korvak99");
    // A result of 0 means found, and the disc root is updated at once without a new start.
    EXPECT_EQ(DISC_findtitledisc(DISC_TITLELABEL), 0);
    EXPECT_EQ(take(DISC_discroot()), "F:\\");

    // Found at start-up as well.
    DISC_shutdown();
    start("\"T:\\pigskin3d.exe\"");
    EXPECT_EQ(take(DISC_discroot()), "F:\\");
    std::filesystem::remove_all(disc);
}

TEST_F(Disc, TheBoxSwitchReadsBackWhatWasSet)
{
    // The test never calls start(), so the switch has to work before DISC_init too. The first
    // value is put back at the end.
    uint8_t was = DISC_boxenabled();
    DISC_setboxenabled(0);
    EXPECT_EQ(DISC_boxenabled(), 0);
    DISC_setboxenabled(1);
    EXPECT_EQ(DISC_boxenabled(), 1);
    DISC_setboxenabled(was);
}

TEST_F(Disc, LookupResultNamesTheLastDriveExamined)
{
    start("\"T:\\pigskin3d.exe\"");
    // With the box off a failed lookup returns its code. With it on, the lookup would ask again
    // and again until CANCEL ended the program.
    DISC_setboxenabled(0);
    EXPECT_EQ(DISC_findtitledisc(DISC_TITLELABEL), DISC_NOMEDIA) << "T: comes after the empty D:";
    // With T: gone the empty D: is the last drive looked at, so the same failed lookup now gives a
    // different code.
    ASSERT_TRUE(HOST_fsremovedrive('T'));
    EXPECT_EQ(DISC_findtitledisc(DISC_TITLELABEL), DISC_NOLABEL) << "D: has no disc to read a label from";
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

// The drive type matters as well as the code: a failed open on a CD-ROM asks for the game's CD,
// while on a fixed disk it speaks of the file. Lack of memory reads the same on both, and an
// unknown code such as -99 gets the general text.
TEST_F(Disc, ErrorTextsByDriveTypeAndCode)
{
    struct Case {
        uint32_t type;
        int32_t code;
        const char* text;
    };
    for (Case c : {Case{HOST_DRIVE_CDROM, DISC_OPENFAILED, "Unable To Access The Korvak Football CD!"},
                   Case{HOST_DRIVE_CDROM, DISC_NOMEMORY, "Insufficient Memory To Run Korvak Football!"},
                   Case{HOST_DRIVE_FIXED, DISC_NOMEMORY, "Insufficient Memory To Run Korvak Football!"},
                   Case{HOST_DRIVE_FIXED, DISC_NOMEDIA, "Media Not Found In IO Device!"},
                   Case{HOST_DRIVE_FIXED, DISC_OPENFAILED, "Unable To Open File!"},
                   Case{HOST_DRIVE_FIXED, DISC_CLOSEFAILED, "Unable To Close File!"},
                   Case{HOST_DRIVE_REMOTE, DISC_DELETEFAILED, "Unable To Delete File!"},
                   Case{0, DISC_READFAILED, "Unable To Read From Device!"},
                   Case{0, DISC_WRITEFAILED, "Unable To Write To Device!"},
                   Case{0, DISC_SEEKFAILED, "Unable To Seek On Device!"}, Case{0, -99, "An IO error has occured!"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(DISC_errortext(c.type, c.code), c.text);
    }
}

TEST_F(Disc, ErrorBoxAsksRetryOrCancel)
{
    start("\"T:\\pigskin3d.exe\"");
    // Answers are used up in order: the first box gets RETRY, the second CANCEL.
    HOST_msgboxscript({HOST_IDRETRY, HOST_IDCANCEL});
    EXPECT_EQ(DISC_errorbox(HOST_DRIVE_CDROM, DISC_NOMEDIA), DISC_RETRY);
    EXPECT_EQ(DISC_errorbox(HOST_DRIVE_FIXED, DISC_READFAILED), DISC_CANCEL);
    // The mark that a box is up must be cleared once the box has been answered; otherwise the next
    // error would end the program, as the following test shows.
    EXPECT_EQ(DISC_boxshowing(), 0);
    EXPECT_EQ(HOST_msgboxtaken(), (std::vector<std::string>{"Korvak Football Error: Unable To Access The Korvak "
                                                            "Football CD!",
                                                            "Korvak Football Error: Unable To Read From Device!"}));
}

TEST_F(Disc, ErrorWhileTheBoxIsUpEndsTheProgram)
{
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start("\"T:\\pigskin3d.exe\"");
    // Setting the mark by hand stands in for a box already on screen. The second error then cannot
    // ask, so it goes out as a fatal message and the process exits with 1.
    EXPECT_EXIT(
        {
            DISC_setboxshowing(1);
            DISC_errorbox(HOST_DRIVE_FIXED, DISC_WRITEFAILED);
        },
        ::testing::ExitedWithCode(1), "\\[Fatal Error\\] Unable To Write To Device! -> OK");
    // With the box switch on, a missing disc is asked for until CANCEL ends the program.
    EXPECT_EXIT(
        {
            HOST_msgboxscript({HOST_IDRETRY, HOST_IDCANCEL});
            DISC_findtitledisc(DISC_TITLELABEL);
        },
        ::testing::ExitedWithCode(1), "CD! -> RETRY\n.*CD! -> CANCEL\n$"); // and no empty fatal box
    // EXPECT_EXIT does not stop the test when it fails, so this line is reached either way and
    // later tests get their own style back.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(Disc, RootsListsAndTheFileSearch)
{
    start("\"T:\\pigskin3d.exe\"");
    std::vector<uint8_t> one = {1};
    // Character 1 of each name is the backslash. It becomes a slash for put, so a\rost01.dat is
    // written as a/rost01.dat.
    for (const char* name : {"a\\rost01.dat", "a\\rost02.dat", "a\\other.dat", "b\\rost03.dat"})
        put(std::string(name).replace(1, 1, "/"), one);
    int32_t list = DISC_createlist(4);
    ASSERT_GE(list, 0);
    // Surplus backslashes are given on purpose: the root ends in two and the name joined to it
    // below starts with two, yet the joined path has just one.
    int32_t a = DISC_addroot("T:\\a\\\\");
    int32_t b = DISC_addroot("T:\\b\\");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The order of adding is the order of searching, so names from a are listed before those from
    // b.
    DISC_listaddroot(list, a);
    DISC_listaddroot(list, b);

    EXPECT_EQ(take(DISC_rootpath(a, "\\\\x.dat")), "T:\\a\\x.dat");
    EXPECT_EQ(DISC_roottype(a), HOST_DRIVE_FIXED);
    // Roots are matched without regard to case, so t:\B belongs to T:\b\.
    EXPECT_EQ(DISC_rootof("t:\\B\\rost03.dat"), b);
    EXPECT_EQ(DISC_rootof("T:\\c\\x"), DISC_NOROOT);
    EXPECT_EQ(DISC_findonroot(a, "other.dat"), 1);
    EXPECT_EQ(DISC_findonroot(b, "other.dat"), 0);
    // The list search answers with the root that holds the file or a negative code, whereas
    // DISC_findonroot answers only 1 or 0.
    EXPECT_EQ(DISC_findinlist(list, "rost03.dat"), b);
    EXPECT_EQ(DISC_findinlist(list, "none.dat"), DISC_OPENFAILED);

    // The result is the number of matches, two in a and one in b, however little room the caller
    // gives. With no array it just counts; with room for one, only the first name is written and
    // the second stays empty.
    EXPECT_EQ(FILE_findfiles("rost*.dat", nullptr, 0), 3);
    char names[2][DISC_NAMECHARS] = {};
    EXPECT_EQ(FILE_findfiles("rost*.dat", names, 1), 3);
    EXPECT_STREQ(names[0], "rost01.dat");
    EXPECT_STREQ(names[1], "");
    EXPECT_EQ(FILE_findfiles("rost*.dat", names, 2), 3);
    EXPECT_STREQ(names[1], "rost02.dat");

    // Removal leaves a hole and does not move b up. The file search stops at the first empty slot,
    // so it never reaches rost03.dat.
    DISC_listremoveroot(list, a);
    EXPECT_EQ(FILE_findfiles("rost*.dat", nullptr, 0), 0) << "the list now starts with an empty slot";
    DISC_removeroot(b);
    EXPECT_EQ(DISC_findonroot(b, "rost03.dat"), 0);
    DISC_destroylist(list);
}

TEST_F(Disc, OpenFilesReadWriteAndSeek)
{
    start("\"T:\\pigskin3d.exe\"");
    // Only b is created. Root a points to a folder that does not exist, and opening through the
    // list has to pass over it.
    std::filesystem::create_directories(dir / "b");
    put("b/data.bin", filetest::pattern(100));
    int32_t list = DISC_createlist(2);
    DISC_listaddroot(list, DISC_addroot("T:\\a\\"));
    DISC_listaddroot(list, DISC_addroot("T:\\b\\"));
    DISC_setboxenabled(0);

    EXPECT_EQ(DISC_open("none.bin", HOST_GENERIC_READ, HOST_OPEN_EXISTING), DISC_OPENFAILED);
    int32_t file = DISC_open("data.bin", HOST_GENERIC_READ | HOST_GENERIC_WRITE, HOST_OPEN_EXISTING);
    ASSERT_GE(file, 0);
    EXPECT_EQ(DISC_filesize(file), 100);
    EXPECT_STREQ(DISC_filepath(file), "T:\\b\\data.bin");
    EXPECT_NE(DISC_filehandle(file), nullptr);

    uint8_t got[10] = {};
    // Mode 2 counts back from the end: 100 - 10 = 90. The byte there is also 90, because the
    // pattern's value follows its position.
    EXPECT_EQ(DISC_seek(file, 10, 2), 90);
    EXPECT_EQ(DISC_read(file, got, 10), 10);
    EXPECT_EQ(got[0], 90);
    // Reading at the end is an error and not a count of 0, and the position stays at 100.
    EXPECT_EQ(DISC_read(file, got, 1), DISC_READFAILED) << "nothing left";
    EXPECT_EQ(DISC_fileposition(file), 100);
    const uint8_t more[3] = {7, 8, 9};
    // Written at position 100, so the three bytes extend the file to 103.
    EXPECT_EQ(DISC_write(file, more, 3), 3);
    EXPECT_EQ(DISC_filesize(file), 103);
    // Going back 200 in a file of 103 bytes would land before its start; that fails and is not cut
    // to 0.
    EXPECT_EQ(DISC_seek(file, -200, 1), DISC_SEEKFAILED);
    EXPECT_EQ(DISC_close(file), 0);
    // Once closed, the number no longer leads to a host handle.
    EXPECT_EQ(DISC_filehandle(file), nullptr);
    EXPECT_EQ(get("b/data.bin").size(), 103u);

    int32_t created = DISC_openonroot(0, "new.bin", HOST_GENERIC_WRITE, HOST_CREATE_NEW);
    EXPECT_EQ(created, DISC_OPENFAILED) << "folder a does not exist";
    EXPECT_EQ(DISC_delete("T:\\b\\data.bin"), 0);
    EXPECT_EQ(DISC_delete("T:\\b\\data.bin"), DISC_DELETEFAILED);
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

// What a finished operation reported. The result starts at 1, a value no check expects, so a
// routine that never ran cannot pass for success. The call count is atomic because the routine
// runs on another thread.
struct Completion {
    std::atomic<int32_t> calls{0};
    int32_t count = 0;
    int32_t result = 1;
    int32_t tag = 0;
};

// The caller's data that a queued operation copies for its routine.
struct CompletionData {
    Completion* who;
    int32_t tag;
};

void completed(int32_t count, int32_t result, void* data)
{
    const auto* d = static_cast<const CompletionData*>(data);
    d->who->count = count;
    d->who->result = result;
    d->who->tag = d->tag;
    // Raised last, so whoever sees the new count also sees the fields written before it.
    d->who->calls++;
}

TEST_F(Disc, QueuedOperationsRunOnTheRootThread)
{
    start("\"T:\\pigskin3d.exe\"");
    put("q.bin", filetest::pattern(5000));
    int32_t root = DISC_addroot("T:\\");
    DISC_setboxenabled(0);
    int32_t file = DISC_openonroot(root, "q.bin", HOST_GENERIC_READ | HOST_GENERIC_WRITE, HOST_OPEN_EXISTING);
    ASSERT_GE(file, 0);

    // The queued reads write straight into these buffers, so they must stay alive and keep their
    // size until the waits below return.
    std::vector<uint8_t> buffer(4000), rest(4000);
    Completion first, second;
    CompletionData one = {&first, 11}, two = {&second, 22};
    // Both reads are queued back to back and share the file position. The first takes bytes 0 to
    // 3999; the second finds only 1000 of its 4000 and counts as failed, though its routine is
    // still called.
    ASSERT_EQ(DISC_readasync(file, buffer.data(), 4000, completed, &one, sizeof one), 0);
    ASSERT_EQ(DISC_readasync(file, rest.data(), 4000, completed, &two, sizeof two), 0);
    one.tag = two.tag = 0; // the operations hold their own copies
    // The results may be looked at only after these waits; before them the routines could still be
    // writing.
    EXPECT_EQ(DISC_waitall(0), 0);
    EXPECT_EQ(DISC_waitall(1), 0);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.count, 4000);
    EXPECT_EQ(first.tag, 11);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.result, DISC_READFAILED) << "the second read starts at 4000 of 5000 bytes";
    EXPECT_EQ(second.tag, 22);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[3999], 3999 % 251);

    const std::vector<uint8_t> fresh(10, 0x5A);
    // Back to the start, so that the ten new bytes replace the first ten.
    ASSERT_EQ(DISC_seek(file, 0, 0), 0);
    // A write may be queued with no routine and no data. The source bytes must last until the
    // write is done, here until the close.
    ASSERT_EQ(DISC_writeasync(file, fresh.data(), 10, nullptr, nullptr, 0), 0);
    EXPECT_EQ(DISC_close(file), 0) << "the close waits for the write";
    EXPECT_EQ(get("q.bin")[9], 0x5A);
}

} // namespace

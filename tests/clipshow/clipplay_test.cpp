// The clipplay program as a user meets it: its usage, the words and exit
// code of each refusal, and a clip played to its end with its last frame
// written as a picture.
#include "clip_harness.h"

#include "support/avi_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cliptest::Harness;
using support::AviFormat;

// The tests run the built clipplay program as a separate process through run_clipplay, which
// gathers its exit code and both output streams into a ProgramRun. Clips start from six_frames,
// are altered where a refusal is wanted, and are written into the Harness folder, where the caught
// output lands too. The refusal and usage tests compare words and exit codes. The playing test
// rebuilds the expected picture file from the pattern that made the last frame and compares it
// byte for byte.
struct ProgramRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Read in binary so that line ends stay as written; a file that cannot be opened gives an empty
// string.
std::string text_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program through the shell with the arguments; its output and
// exit code are caught in files of the folder.
ProgramRun run_clipplay(const std::filesystem::path& dir, const std::vector<std::string>& args)
{
    std::string command = quoted(CLIPPLAY_PROGRAM);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    const std::filesystem::path out = dir / "out.txt";
    const std::filesystem::path err = dir / "err.txt";
    const std::filesystem::path code = dir / "code.txt";
    // The echo comes after a semicolon, so it runs whatever clipplay returns, and the shell's own
    // status is that of the echo. The program's exit code travels through code.txt instead.
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string()) + "; echo $? >" + quoted(code.string());
    ProgramRun run;
    // A failure here is one of the shell, not a refusal by clipplay; the code stays -1, which no
    // test expects.
    if (std::system(command.c_str()) != 0) return run;
    run.code = std::atoi(text_of(code).c_str());
    run.out = text_of(out);
    run.err = text_of(err);
    return run;
}

// Frames are numbered 0 to 5 and stored in the clip's layout at once. A test that changes a header
// field afterwards leaves the stored frames as they were.
support::AviClip six_frames(AviFormat format, int32_t width, int32_t height)
{
    support::AviClip clip = support::avi_clip(format, width, height);
    for (uint32_t n = 0; n < 6; ++n)
        clip.frames.push_back(support::avi_storedframe(clip, support::avi_patternpicture(clip, n)));
    return clip;
}

std::filesystem::path write_bytes(Harness& h, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = h.dir() / name;
    support::write_file(path, bytes);
    return path;
}

TEST(ClipPlay, RefusalsSayWhatIsWrongAndWhatWouldWork)
{
    const char* const supported = "uncompressed RGB or palettised AVI only";
    const struct {
        const char* name;
        std::function<std::filesystem::path(Harness&)> make;
        // What follows the path on the error stream, without the line end.
        std::string sentence;
    } table[] = {
        {"compressed video",
         [](Harness& h) {
             support::AviClip clip = six_frames(AviFormat::rgb24, 4, 4);
             // Read from the lowest byte up, 4D 4A 50 47 are the four letters the refusal prints.
             clip.compression = 0x47504A4D; // "MJPG"
             return h.write("mjpg.avi", clip);
         },
         std::string("compressed video (MJPG) is not supported; ") + supported},
        {"run-length coded video",
         [](Harness& h) {
             support::AviClip clip = six_frames(AviFormat::rgb8, 4, 4);
             // This value does not spell four letters, yet the sentence is expected to name the
             // coding.
             clip.compression = 1;
             return h.write("rle.avi", clip);
         },
         std::string("compressed video (RLE8) is not supported; ") + supported},
        {"missing file", [](Harness& h) { return h.dir() / "absent.avi"; }, "cannot open: no such file"},
        {"a folder", [](Harness& h) { return h.dir(); }, "cannot open: access denied"},
        {"no video stream",
         [](Harness& h) {
             std::vector<uint8_t> bytes = support::avi_build(six_frames(AviFormat::rgb24, 4, 4));
             const std::string vids = "vids";
             // The replacement has the same length, so the sizes and offsets in the file still
             // hold.
             std::copy_n("txts", 4, std::search(bytes.begin(), bytes.end(), vids.begin(), vids.end()));
             return write_bytes(h, "novideo.avi", bytes);
         },
         "no video stream"},
        {"not an AVI file",
         [](Harness& h) {
             return write_bytes(h, "text.avi", {'h', 'e', 'l', 'l', 'o'});
         },
         "not an AVI file"},
        {"2-bit pixels",
         [](Harness& h) {
             support::AviClip clip = six_frames(AviFormat::rgb4, 8, 2);
             // The frames were stored at 4 bits before this, so only the stated depth is one the
             // program refuses.
             clip.bitcount = 2;
             return h.write("twobit.avi", clip);
         },
         "2-bit video is not supported; 1, 4, 8, 16, 24 or 32 bits per pixel only"},
        {"4-4-4 channel masks",
         [](Harness& h) {
             support::AviClip clip = six_frames(AviFormat::rgb565, 4, 2);
             // Four bits for each channel, at bits 8 to 11, 4 to 7 and 0 to 3, match neither 5-5-5
             // nor 5-6-5.
             clip.masks[0] = 0x0F00;
             clip.masks[1] = 0x00F0;
             clip.masks[2] = 0x000F;
             return h.write("rgb444.avi", clip);
         },
         "16-bit video with these channel masks is not supported; 5-5-5 or 5-6-5 at 16 bits and 8-8-8 at 32 bits "
         "only"},
        {"too long a path",
         [](Harness& h) {
             std::string name(std::max<size_t>(8, 70 - h.dir().string().size()), 'a');
             return h.write(name + ".avi", six_frames(AviFormat::rgb24, 4, 4));
         },
         "path longer than 63 characters"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Harness h("clipplayrefusal");
        std::filesystem::path path = row.make(h);
        ProgramRun run = run_clipplay(h.dir(), {path.string()});
        EXPECT_EQ(run.code, 1);
        // The whole stream is compared, so a second message or a missing line end fails as well.
        EXPECT_EQ(run.err, "clipplay: " + path.string() + ": " + row.sentence + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(ClipPlay, HelpAndWrongArgumentsShowTheUsage)
{
    Harness h("clipplayusage");
    const struct {
        std::vector<std::string> args;
        // Wrong arguments give 2, which a script can tell from the 1 of a clip that is refused.
        // Help gives 0, even when it follows a clip name.
        int code;
        bool usage_on_stdout;
    } table[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"clip.avi", "--help"}, 0, true},
        {{}, 2, false},
        {{"a.avi", "b.ppm", "c"}, 2, false},
        {{"--fast", "clip.avi"}, 2, false},
    };
    for (const auto& row : table) {
        // The row without arguments has no args[0] to show.
        SCOPED_TRACE(row.args.empty() ? std::string("no arguments") : row.args[0]);
        ProgramRun run = run_clipplay(h.dir(), row.args);
        EXPECT_EQ(run.code, row.code);
        const std::string& usage = row.usage_on_stdout ? run.out : run.err;
        EXPECT_NE(usage.find("usage: clipplay CLIP.avi [FRAME.ppm]\n"), std::string::npos) << usage;
    }
}

// A 24-bit clip with padded rows stored bottom-up: the picture written of
// the last frame has the pixels of the last picture.
TEST(ClipPlay, PlaysAClipToItsEndAndWritesTheLastFrame)
{
    Harness h("clipplayplay");
    support::AviClip clip = six_frames(AviFormat::rgb24, 5, 3);
    std::filesystem::path path = h.write("clip.avi", clip);
    std::filesystem::path ppm = h.dir() / "last.ppm";
    ProgramRun run = run_clipplay(h.dir(), {path.string(), ppm.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    // The text before the colon is left unchecked.
    EXPECT_NE(run.out.find(": 5x3, format 5, 6 frames in the clip"), std::string::npos) << run.out;

    // The last of the pictures 0 to 5, made by the same call that six_frames used.
    std::vector<uint8_t> picture = support::avi_patternpicture(clip, 5);
    std::vector<uint8_t> expected = {'P', '6', '\n', '5', ' ', '3', '\n', '2', '5', '5', '\n'};
    // The picture's rows are packed, 15 bytes each, so pixels can be counted straight through;
    // only the rows stored in the clip are padded, to 16 bytes.
    for (size_t pixel = 0; pixel < picture.size() / 3; ++pixel) {
        // Pixel 1, for example, gives its bytes 5, 4 and 3 in that order, since the picture file
        // wants red first.
        for (int channel = 2; channel >= 0; --channel) // stored blue, green, red
            expected.push_back(picture[3 * pixel + channel]);
    }
    EXPECT_EQ(support::read_file(ppm), expected);
}

} // namespace

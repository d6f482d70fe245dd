// The stream pump and the speech pump on the game thread against the driver's
// own mix thread, which takes the queued chunks, gives them back and calls
// the speech feed: run in real time, and under ThreadSanitizer in its own build.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devdata/archive_writer.h"
#include "devdata/speech_writer.h"
#include "host/handover.h"
#include "host/sounddrv.h"
#include "platform/filetest.h"
#include "sound/speech.h"
#include "support/sound_rig.h"
#include "support/stream_rig.h"

namespace {

class StreamThreads : public filetest::DriveT {};

TEST_F(StreamThreads, PumpsAgainstTheMixThread)
{
    std::vector<devdata::ArchiveMember> members = {
        devdata::stored_member(devdata::speech_clip(support::sound_sine(11025, 800, 22050, 8000)))};
    put("COMNTARY.DAT", devdata::make_archive(members).bytes);
    filetest::startheaparchives("T:\\pigskin3d.exe", false, 8 << 20);
    std::vector<uint8_t> image = support::stream_pcmimage(support::sound_sine(22050, 440, 22050, 8000), 441);
    {
        support::SoundRig rig(0x808, "null", HOST_SNDDRV_THREAD);
        ASSERT_EQ(rig.startResult(), 0);
        SPCH_enable(1);
        SPCH_openarchive("COMNTARY.DAT", devdata::ARCHIVE_ENTRYBYTES);
        support::StreamSlotMemory s(2, 12, 32 << 10);
        ASSERT_GE(s.slot, 0);
        int32_t first = SSTR_queue(s.slot, 20, image.data(), 0, SSTR_MEMORY);
        int32_t second = SSTR_queue(s.slot, 0, image.data(), 0, SSTR_MEMORY);
        ASSERT_GE(second, 0);
        SPCH_loadclip(0);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        bool over = false;
        bool spoke = false;
        while (!over && std::chrono::steady_clock::now() < until) {
            SSTR_pump(0, 0);
            SPCH_update();
            spoke = spoke || SPCH_clipstate() == SPCH_CLIP_PLAYING;
            StreamStatus a, b;
            SSTR_status(first, &a);
            SSTR_status(second, &b);
            over = a.state == 3 && b.state == 3 && SPCH_clipstate() == SPCH_CLIP_IDLE;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        EXPECT_TRUE(over);
        EXPECT_TRUE(spoke);
        SPCH_closearchive();
        SPCH_enable(0);
    }
    filetest::stopheaparchives(false, true);
}

} // namespace

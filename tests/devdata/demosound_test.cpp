// The demo set's sound: the background music plays through a stream slot to
// its end with every chunk taken, and every speech clip decodes to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devdata/demoset.h"
#include "devdata/speech_writer.h"
#include "devdata/stream_writer.h"
#include "host/log.h"
#include "platform/bytes.h"
#include "sound/speech.h"
#include "support/heap_fixture.h"
#include "support/sound_rig.h"
#include "support/stream_rig.h"
#include "support/support.h"

namespace {

TEST(DemoSound, TheMusicPlaysToItsEndWithEveryChunkTaken)
{
    std::filesystem::path folder = support::make_temp_dir("demosound");
    std::string error;
    ASSERT_TRUE(support::write_demo_set(folder, &error)) << error;
    std::vector<uint8_t> music = support::read_file(folder / devdata::DEMO_MUSICFILE);
    // The file on disk must equal the generated bytes; playback then uses this copy in memory, so
    // the folder can go first.
    ASSERT_EQ(music, devdata::demo_music());
    std::filesystem::remove_all(folder);

    support::heap_start(4 << 20, 256);
    HOST_logcapture(true);
    // Takes whatever was logged so far, so that the check after playback judges only this run's
    // lines.
    HOST_logtaken();
    {
        // The inner block destroys the slot and then the rig before the log is read and the heap
        // stopped.
        support::SoundRig rig(0x808, "null");
        support::StreamSlotMemory s(1, 90, 264600);
        ASSERT_GE(s.slot, 0);
        int32_t item = SSTR_queue(s.slot, 75, music.data(), 0, SSTR_MEMORY);
        ASSERT_GE(item, 0);
        uint32_t total = 0;
        // At most 600 steps, so a stream that never reaches state 3 fails the check below instead
        // of hanging. The total is read before each step, while the item is still unfinished.
        for (int32_t t = 0; t < 600; ++t) {
            StreamStatus st;
            ASSERT_EQ(SSTR_status(item, &st), 0);
            if (st.state == 3) break;
            total = SSTR_slot(s.slot)->items[0].total;
            support::stream_run(1);
        }
        StreamStatus st;
        ASSERT_EQ(SSTR_status(item, &st), 0);
        EXPECT_EQ(st.state, 3);
        EXPECT_GT(total, 3u * 22050); // a few seconds
    }
    for (const std::string& line : HOST_logtaken())
        EXPECT_EQ(line.find("stream:"), std::string::npos) << line;
    HOST_logcapture(false);
    support::heap_stop(true);
}

TEST(DemoSound, EverySpeechClipDecodesToItsEndBlock)
{
    std::vector<uint8_t> archive = devdata::demo_archive("COMNTARY.DAT");
    ASSERT_GE(archive.size(), devdata::DEMO_SPEECHCLIPS * 12);
    EXPECT_EQ(BYTES_le32(archive.data()), devdata::DEMO_SPEECHCLIPS * 12);
    for (uint32_t e = 0; e < devdata::DEMO_SPEECHCLIPS; ++e) {
        uint32_t offset = BYTES_le32(archive.data() + 12 * e);
        uint32_t size = BYTES_le32(archive.data() + 12 * e + 4);
        ASSERT_LE(offset + size, archive.size());
        ASSERT_GT(size, 4u);
        // A clip opens with its 32-bit sample count; the coded blocks follow it.
        const uint8_t* cursor = archive.data() + offset + 4;
        const uint8_t* end = archive.data() + offset + size;
        std::vector<int16_t> out(1024);
        int32_t samples = 0, loud = 0;
        // Only the first call passes 1; later calls carry on from the advanced cursor. A full
        // buffer is 2048 bytes, or 1024 samples, and anything shorter ends the clip, so an exact
        // multiple of 1024 samples takes one more call.
        for (int32_t first = 1;; first = 0) {
            int32_t n = SND_decodeadpcm(&cursor, end, out.data(), 2048, first);
            for (int32_t i = 0; i < n / 2; ++i)
                loud += std::abs(out[static_cast<size_t>(i)]) > 2000 ? 1 : 0;
            samples += n / 2;
            if (n < 2048) break;
        }
        EXPECT_EQ(cursor, end) << "clip " << e << " ends with its last block";
        // Decoding yields whole groups of 16 samples, so the stored count is rounded up: 1000
        // becomes 1015 / 16 = 63 groups, or 1008.
        EXPECT_EQ(samples, static_cast<int32_t>(BYTES_le32(archive.data() + offset) + 15) / 16 * 16);
        // More than half the samples must exceed 2000 in size, so a silent or nearly silent result
        // fails.
        EXPECT_GT(loud, samples / 2) << "clip " << e;
    }
}

} // namespace

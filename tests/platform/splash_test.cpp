// The splash screens as the player sees them: a headless run with the
// generated "pix01.dat" and PIGSKIN_DUMP set writes frames that show the
// archive's pictures in two rows of four.
#include "support/apprun.h"

#include "host/framesink.h"
#include "support/ppm.h"
#include "support/support.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Whether a dumped pixel shows a 1-5-5-5 colour: each channel within the
// rounding of a 16-bit display.
bool shows(uint32_t pixel, uint16_t colour)
{
    int channels[3][2] = {{int(pixel >> 16 & 0xFF), (colour >> 10 & 31) * 255 / 31},
                          {int(pixel >> 8 & 0xFF), (colour >> 5 & 31) * 255 / 31},
                          {int(pixel & 0xFF), (colour & 31) * 255 / 31}};
    for (auto& channel : channels)
        if (std::abs(channel[0] - channel[1]) > 8) return false;
    return true;
}

std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

class SplashTest : public AppRunTest {
protected:
    void SetUp() override
    {
        original = HOST_settings();
        dump = support::make_temp_dir("splash");
        HostSettings settings = original;
        settings.dump = dump.string() + "/";
        HOST_setsettings(settings);
        HOST_framereset(); // frames are numbered from the first this run presents
        AppRunTest::SetUp();
    }

    void TearDown() override
    {
        AppRunTest::TearDown();
        HOST_setsettings(original);
        std::filesystem::remove_all(dump);
    }

    std::filesystem::path dump;

private:
    HostSettings original;
};

} // namespace

// Frames 1-4 are the first splash screen (entries 142..149), frames 5-8 the
// second (134..141).
TEST_F(SplashTest, DumpedFramesShowTheArchivesPictures)
{
    ASSERT_EQ(run(8), 0);
    struct Screen {
        const char* frame;
        int32_t first;
    };
    for (Screen screen : {Screen{"frame000004.ppm", 142}, Screen{"frame000008.ppm", 134}}) {
        SCOPED_TRACE(screen.frame);
        support::PpmImage image;
        ASSERT_TRUE(support::ppm_read(dump / screen.frame, support::PpmKind::binary, &image));
        ASSERT_EQ(image.width, 640u);
        ASSERT_EQ(image.height, 480u);
        auto at = [&](uint32_t x, uint32_t y) { return image.rgb[size_t{y} * image.width + x]; };
        for (int32_t k = 0; k < 8; k++) {
            int32_t entry = screen.first + k;
            SCOPED_TRACE(entry);
            uint32_t x = uint32_t(k % 4 * 160), y = uint32_t(k / 4 * 240);
            // Both halves, near the picture's corners and at its middle.
            const uint32_t spots[][3] = {{1, 1, 0},
                                         {support::SPLASH_WIDTH / 2u - 2, support::SPLASH_HEIGHT - 2u, 0},
                                         {support::SPLASH_WIDTH / 2u + 1, support::SPLASH_HEIGHT / 2u, 1},
                                         {support::SPLASH_WIDTH - 2u, support::SPLASH_HEIGHT - 2u, 1}};
            for (const auto& spot : spots) {
                uint32_t pixel = at(x + spot[0], y + spot[1]);
                EXPECT_TRUE(shows(pixel, support::splash_colour(entry, int(spot[2]))))
                    << "at " << x + spot[0] << "," << y + spot[1] << ": " << hex(pixel);
            }
            // Beside and below the picture the screen is black.
            EXPECT_EQ(at(x + support::SPLASH_WIDTH + 2, y + 5), 0u);
            EXPECT_EQ(at(x + 5, y + support::SPLASH_HEIGHT + 2), 0u);
        }
    }
}

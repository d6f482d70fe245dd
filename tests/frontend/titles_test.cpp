// The title hooks on the screen machine: the title slides in when a screen is
// entered, slides out and back with the new text on a jump, and is parked
// when the next screen has none; the subtitle is made of a prim of its own.
#include "frontend/menu.h"
#include "frontend/screentest.h"
#include "graphics/prm.h"

#include <string>

namespace {

using namespace screentest;

void noenter(void*) {}

ScreenDescriptor titled(const char* title, const char* subtitle = nullptr)
{
    ScreenDescriptor desc = {};
    desc.enter = noenter;
    desc.title = title;
    desc.subtitle = subtitle;
    desc.inputcontroller = 0xFF;
    return desc;
}

class Titles : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        MENU_titlereset();
    }
    void TearDown() override
    {
        MENU_titlereset();
        ScreenTest::TearDown();
    }
    void make(const ScreenDescriptor* first)
    {
        ASSERT_NE(SCREEN_create(screenview, screenview->layer, first, 80, 64, 20), nullptr);
        SCREEN_settitlehooks(MENU_titleenter, MENU_titleleave, MENU_titlechange, MENU_titleremove);
    }
    // Steps until running; the leftmost x the title reached on the way.
    static int32_t settle()
    {
        int32_t leftmost = 0;
        for (int i = 0; i < 200 && SCREEN_manager->state != SCREEN_RUNNING; i++) {
            SCREEN_step();
            if (DisplayObject* title = MENU_titlenode()) leftmost = std::min(leftmost, title->x);
        }
        return leftmost;
    }
    static std::string titletext(DisplayObject* node)
    {
        const char** text = node ? prmGetSlotText(node, 1) : nullptr;
        return text && *text ? *text : "-";
    }
};

TEST_F(Titles, SlideInChangeOnAJumpAndParkWithoutATitle)
{
    ScreenDescriptor a = titled("Ascreen", "Asub");
    ScreenDescriptor b = titled("Bscreen");
    ScreenDescriptor c = titled(nullptr);
    make(&a);
    EXPECT_EQ(settle(), -MENU_TITLESLIDE);
    DisplayObject* title = MENU_titlenode();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(titletext(title), "Ascreen");
    ASSERT_NE(MENU_subtitlenode(), nullptr);
    EXPECT_EQ(titletext(MENU_subtitlenode()), "Asub");
    // Each of its own prim, so that the two stand apart.
    EXPECT_EQ(PRM_instance(title)->head.prim, MENU_TITLEPRIM);
    EXPECT_EQ(PRM_instance(MENU_subtitlenode())->head.prim, MENU_SUBTITLEPRIM);
    EXPECT_NE(PRM_instance(MENU_subtitlenode())->head.stream, nullptr) << "the subtitle's prim is in the set";

    SCREEN_push(&b);
    EXPECT_EQ(settle(), -MENU_TITLESLIDE); // out and in again
    EXPECT_EQ(MENU_titlenode(), title);
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(titletext(title), "Bscreen");
    EXPECT_EQ(MENU_subtitlenode(), nullptr); // B has none

    // A jump to a screen of the same title leaves it in place.
    ScreenDescriptor b2 = titled("Bscreen");
    SCREEN_push(&b2);
    EXPECT_EQ(settle(), 0);
    EXPECT_EQ(MENU_titlenode(), title);

    SCREEN_push(&c);
    settle();
    EXPECT_EQ(MENU_titlenode(), nullptr);
}

} // namespace

// The span table built from the catalogue: where the marker stands, that the
// processor class does not change the choice, and what patching hands over.
#include "raster/cpuclass.h"
#include "raster/setup.h"
#include "raster/setupint.h"
#include "raster/spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

std::vector<const SpanTemplate*> table()
{
    return {RAST_spantable, RAST_spantable + RAST_SPANTABLESIZE};
}

const SpanTemplate* entry(uint32_t mode, uint32_t flags, uint32_t slot)
{
    return RAST_spantable[mode * 64 + flags * 4 + slot];
}

TEST(SpanTable, TheMarkerStandsOnlyWhereModeFourHasNoSpan)
{
    RAST_initspans();
    const std::array<uint32_t, 12> missing = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14, 15};
    for (uint32_t m = 0; m < 5; ++m)
        for (uint32_t f = 0; f < 16; ++f)
            for (uint32_t s = 0; s < 4; ++s) {
                const bool marker =
                    m == 4 && s == RAST_SLOTSPAN && std::find(missing.begin(), missing.end(), f) != missing.end();
                const SpanTemplate* t = entry(m, f, s);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t == RAST_spanmarker(), marker) << "mode " << m << " flags " << f << " slot " << s;
                if (marker) continue;
                // What was chosen serves this mode and flag set.
                EXPECT_TRUE(t->modemask >> m & 1);
                EXPECT_EQ(t->required & f, t->required);
                EXPECT_EQ(t->allowed & f, f);
            }
}

TEST(SpanTable, EveryClassAndASecondBuildGiveTheSameTable)
{
    RAST_initspans();
    const auto first = table();
    const uint32_t saved = RAST_spanclass;
    for (uint32_t spanclass : {1u, 2u, 4u, 8u}) {
        RAST_spanclass = spanclass;
        RAST_buildspantable();
        EXPECT_EQ(table(), first) << "class " << spanclass;
    }
    RAST_spanclass = saved;
    RAST_initspans();
    EXPECT_EQ(table(), first);
}

TEST(SpanTable, ClippingSharesTheSpanButNotTheRowLoop)
{
    RAST_initspans();
    EXPECT_EQ(entry(0, 0, RAST_SLOTSPAN), entry(0, 4, RAST_SLOTSPAN));
    EXPECT_NE(entry(0, 0, RAST_SLOTROWLOOP), entry(0, 4, RAST_SLOTROWLOOP));
    // Mode 3 has row loops of its own; the 8-bit and 16-bit spans differ.
    EXPECT_NE(entry(3, 0, RAST_SLOTROWLOOP), entry(2, 0, RAST_SLOTROWLOOP));
    EXPECT_NE(entry(2, 0, RAST_SLOTSPAN), entry(2, 8, RAST_SLOTSPAN));
    EXPECT_EQ(entry(0, 0, RAST_SLOTPROLOGUE), entry(4, 15, RAST_SLOTPROLOGUE));
}

TEST(SpanTable, TheCatalogueHoldsFortyFourTemplates)
{
    const std::array<uint32_t, 4> expected = {1, 8, 34, 1};
    for (uint32_t s = 0; s < 4; ++s) {
        uint32_t n = 0;
        for (const SpanTemplate* t = RAST_spanlists[s]; t; t = t->next)
            ++n;
        EXPECT_EQ(n, expected[s]) << "slot " << s;
    }
}

TEST(SpanTable, FindingSkipsTemplatesWithoutCodeAndPrefersTheCheaper)
{
    // A template whose class limit reaches the class costs one more, so the
    // one limited to class 1 wins on class 4; one without code is never
    // chosen, and on equal costs the earlier one stays.
    SpanTemplate plain{nullptr, {.stage = [] {}}, 1, nullptr, 1, 0xF, 0, 0xF, nullptr};
    SpanTemplate tuned{&plain, {.stage = [] {}}, 1, nullptr, 8, 0xF, 0, 0xF, nullptr};
    SpanTemplate empty{&tuned, {.stage = nullptr}, 1, nullptr, 15, 0xF, 0, 0xF, nullptr};
    const uint32_t saved = RAST_spanclass;
    RAST_spanclass = 4;
    EXPECT_EQ(RAST_findtemplate(&empty, 3, 1), &plain);
    RAST_spanclass = 1;
    EXPECT_EQ(RAST_findtemplate(&empty, 3, 1), &tuned);
    EXPECT_EQ(RAST_findtemplate(&empty, 3, 2), RAST_spanmarker());
    RAST_spanclass = saved;
}

TEST(SpanTable, PatchingCopiesTheTrianglesValuesIntoTheRoutine)
{
    RAST_initspans();
    SpanSlot slot{entry(2, 0xA, RAST_SLOTSPAN), {}};
    RAST_setup.dudxfrac = 0xC0000000;
    RAST_setup.dudxwhole = 0xFF;
    RAST_setup.dvdxfrac = 0x12345678;
    RAST_setup.dvdxwhole = 3;
    static const uint8_t shades[768] = {};
    RAST_setup.shadetable = shades;
    RAST_keyindex = 77;
    RAST_patchtemplate(&slot);
    EXPECT_EQ(slot.code.span, slot.chosen->code.span);
    const SpanConstants& k = *slot.chosen->constants;
    EXPECT_EQ(k.dudxfrac, 0xC0000000u);
    EXPECT_EQ(k.dudxwhole, 0xFF);
    EXPECT_EQ(k.dvdxfrac, 0x12345678u);
    EXPECT_EQ(k.dvdxwhole, 3);
    EXPECT_EQ(k.key, 77);
    EXPECT_EQ(k.shadetable, shades);
    RAST_keyindex = 0;
}

} // namespace

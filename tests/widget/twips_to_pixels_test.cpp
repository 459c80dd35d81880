// The pixel counts every geometry check here expects, written out for the
// screens the tests run on.
#include "app_fixture.h"

namespace rivaroz::testing {
namespace {

class TwipsToPixels : public AppFixture {};

TEST_F(TwipsToPixels, TheFixturesPixelsAreTheWrittenOutOnes)
{
    const struct {
        double dpi;
        int twips;
        int pixels;
    } cases[] = {
        {96, 15, 1},      {96, 630, 42},    {96, 9510, 634}, {96, 8985, 599}, {96, 3390, 226},
        {96, 7, 0},       {96, 8, 1},       {144, 15, 2},    {144, 630, 63},  {144, 9510, 951},
        {144, 8985, 899}, {144, 3390, 339}, {144, 5, 1},     {144, 4, 0},
    };
    int checked = 0;
    for (const auto& c : cases) {
        if (c.dpi != dpi()) continue;
        SCOPED_TRACE(::testing::Message() << c.twips << " twips at " << c.dpi << " DPI");
        EXPECT_EQ(px(c.twips), c.pixels);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no written-out pixels for a screen of " << dpi() << " DPI";
}

}  // namespace
}  // namespace rivaroz::testing

/*
 * Checks that let_go_hold takes its text as milliseconds only when the whole text is a positive
 * decimal integer; null, empty, zero, negative, spaced, fractional, suffixed or eleven-digit text
 * all leave the 4000 ms default.
 */
#include "let_go_hold.h"

#include <gtest/gtest.h>

namespace {

TEST(LetGoHold, OnlyAPositiveIntegerOverridesTheFourSeconds)
{
    using std::chrono::milliseconds;
    const struct {
        const char* text;
        milliseconds hold;
    } cases[] = {
        {"1500", milliseconds(1500)},        {"1", milliseconds(1)},
        {nullptr, milliseconds(4000)},       {"", milliseconds(4000)},
        {"0", milliseconds(4000)},           {"-200", milliseconds(4000)},
        {"abc", milliseconds(4000)},         {"15x", milliseconds(4000)},
        {" 15", milliseconds(4000)},         {"1.5", milliseconds(4000)},
        {"99999999999", milliseconds(4000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fractals::let_go_hold(c.text), c.hold) << (c.text ? c.text : "(unset)");
}

}  // namespace

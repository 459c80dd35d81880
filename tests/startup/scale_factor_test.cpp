/*
 * Checks usable_scale_factor, which accepts a QT_SCALE_FACTOR value only when it is a positive
 * finite number. It also checks drop_unusable_scale_factor, which unsets an unusable value and
 * returns a one-line notice naming the program, or an empty string when it leaves the variable
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backends/qt/startup/scale_factor.h"

namespace {

TEST(ScaleFactor, OnlyAPositiveFiniteNumberIsUsable)
{
    struct Case {
        const char* value;
        bool usable;
    };
    // Surrounding spaces and exponents pass; zero of either sign, nan, infinities, an overflowing
    // 1e400, a decimal comma and trailing text all fail.
    const std::vector<Case> cases{
        {"1", true},      {"2.5", true},  {" 1.25 ", true}, {"0.5", true},
        {"1e1", true},    {"-1", false},  {"0", false},     {"-0", false},
        {"0.0", false},   {"nan", false}, {"inf", false},   {"-inf", false},
        {"1e400", false}, {"abc", false}, {"1,5", false},   {"1.5x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rivaroz::qt::usable_scale_factor(c.value), c.usable) << '"' << c.value << '"';
    }
}

TEST(ScaleFactor, AnUnusableOneIsUnsetWithOneLineAndAUsableOneIsKept)
{
    ::setenv("QT_SCALE_FACTOR", "-1", 1);
    EXPECT_EQ(rivaroz::qt::drop_unusable_scale_factor(QStringLiteral("doda6.exe")).toStdString(),
              "doda6.exe: QT_SCALE_FACTOR=\"-1\" no es un número positivo; se ignora.");
    EXPECT_EQ(std::getenv("QT_SCALE_FACTOR"), nullptr);

    // An empty value is left set, unchanged and without a notice, just as a usable one is.
    for (const char* kept : {"1.5", ""}) {
        ::setenv("QT_SCALE_FACTOR", kept, 1);
        EXPECT_TRUE(rivaroz::qt::drop_unusable_scale_factor(QStringLiteral("rivaroz")).isEmpty())
            << '"' << kept << '"';
        ASSERT_NE(std::getenv("QT_SCALE_FACTOR"), nullptr) << '"' << kept << '"';
        EXPECT_STREQ(std::getenv("QT_SCALE_FACTOR"), kept);
    }
    ::unsetenv("QT_SCALE_FACTOR");
    // An unset variable also gives no notice.
    EXPECT_TRUE(rivaroz::qt::drop_unusable_scale_factor(QStringLiteral("rivaroz")).isEmpty());
}

}  // namespace

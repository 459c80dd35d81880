// The program's own windows on a back end without a toolkit: the order of the
// steps of start-up and of the exit sequence, which no toolkit shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "fake_backend.h"
#include "forms/form_table.h"

namespace rivaroz::testing {
namespace {

class FormTableTest : public ::testing::Test {
protected:
    FakeBackend backend;
    app::WindowRegistry registry{backend, forms::program_forms()};
};

TEST_F(FormTableTest, StartUpShowsTheSplashThenTheStripLast)
{
    registry.start();
    EXPECT_EQ(backend.log, (std::vector<std::string>{"realise Form1", "hide Form1", "realise Form3",
                                                     "show Form3", "show Form1"}))
        << "the strip is shown last, so it is the active window";
    EXPECT_TRUE(registry.is_visible("Form1"));
    EXPECT_TRUE(registry.is_visible("Form3"));
}

TEST_F(FormTableTest, SalidaShowsTheFarewellThenUnloadsTheStripThenEnds)
{
    registry.start();
    registry.show_window("Form5");
    registry.show_window("Form2");
    backend.log.clear();

    registry.on_click("Form1", {"mexit"});
    ASSERT_GE(backend.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(backend.log.begin(), backend.log.begin() + 3),
              (std::vector<std::string>{"realise Form4", "show Form4", "destroy Form1"}));
    // Then everything goes at once, with no handler of the other windows run.
    std::vector<std::string> rest(backend.log.begin() + 3, backend.log.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"destroy Form2", "destroy Form3", "destroy Form4",
                                              "destroy Form5", "quit 0"}));
    EXPECT_TRUE(registry.has_ended());
    EXPECT_EQ(backend.live_windows, 0);
}

TEST_F(FormTableTest, EveryWindowOfTheTableCanBeShownWithItsHandlers)
{
    // Realising a window checks each handler's source against its description.
    for (const app::Form& form : forms::program_forms().forms) {
        SCOPED_TRACE(std::string(form.description.name));
        EXPECT_NO_THROW(registry.show_window(form.description.name));
        EXPECT_TRUE(registry.is_visible(form.description.name));
    }
}

}  // namespace
}  // namespace rivaroz::testing

// The realisation plan both back ends follow: creation order, containers,
// pixels, fonts, stacking, focus and the one message for a bad description.
#include "ui/realisation_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace rivaroz::testing {
namespace {

using namespace ui;

// kBig serves as a window font; kScript's fractional size shows that points are kept as a double.
constexpr FontDescription kBig{"MS Sans Serif", 12};
constexpr FontDescription kScript{"Dahrlin", 27.75};

// A small help window: a selector over two stacked panels, text inside one,
// and a title with a rule on the window itself.
constexpr ControlDescription kPanels[] = {
    combo("Combo1", {1440, 720, 2880, 300}),
    frame("Frame1", {240, 1440, 5295, 2175}),
    frame("Frame6", {240, 1440, 5295, 2175}, "Menu"),
    label({"Label3", 7}, {120, 720, 495, 255}, "&Salida", {.container = "Frame6"}),
    label("Label2", {240, 120, 5775, 615}, "Ayuda", {.font = &kScript, .transparent = true}),
    line("Line1", {0, 480, 5760, 480}),
};
// The window lists Combo1 before both frames, puts Label3(7) inside Frame6, and gives the two
// frames the same rectangle; rectangles are in twips.
constexpr WindowDescription kHelp{.name = "Form5", .caption = "", .controls = kPanels};

// Positions index plan.controls(), which follow creation order rather than the listed order. Names
// come out as control_display_name gives them, e.g. "Label3(7)" for an indexed control.
std::vector<std::string> names_of(const RealisationPlan& plan,
                                  const std::vector<std::size_t>& positions)
{
    std::vector<std::string> names;
    for (const std::size_t position : positions) {
        const ControlDescription& control = *plan.controls()[position].description;
        names.push_back(control_display_name(control.name, control.index));
    }
    return names;
}

// Every position from 0 to the control count minus one, i.e. the whole plan in creation order.
std::vector<std::size_t> all_positions(const RealisationPlan& plan)
{
    std::vector<std::size_t> positions(plan.controls().size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = i;
    return positions;
}

TEST(RealisationPlan, FramesComeFirstAndHoldTheirControls)
{
    // Frames are created first, then the rest, each group in listed order. container holds a plan
    // position, or kInWindow for the window itself: Label3(7) points to 1, Frame6. listed_position
    // keeps the index in kPanels, so Combo1, listed first, has 0.
    const RealisationPlan plan(kHelp, 96);
    EXPECT_EQ(
        names_of(plan, all_positions(plan)),
        (std::vector<std::string>{"Frame1", "Frame6", "Combo1", "Label3(7)", "Label2", "Line1"}));
    const auto& controls = plan.controls();
    EXPECT_EQ(controls[3].container, 1u) << "the label lies in Frame6";
    for (const std::size_t in_window : {0u, 1u, 2u, 4u, 5u})
        EXPECT_EQ(controls[in_window].container, kInWindow);
    EXPECT_EQ(controls[3].listed_position, 3u);
    EXPECT_EQ(controls[2].listed_position, 0u);
}

TEST(RealisationPlan, GivesEachControlItsRankFocusFontAndPixels)
{
    // Stacking ranks follow the listed order among controls sharing a container: Combo1, Frame1,
    // Frame6, Label2 and Line1 get 0 to 4, and Label3(7), alone in Frame6, gets 0. Only Combo1 has
    // a tab rank here.
    struct Expected {
        const char* name;
        int stacking_rank;  // within its container
        int tab_rank;
        const char* face;
        double points;
        Rect bounds;  // at 120 pixels per inch
    };
    // Twips to pixels at 120 DPI: 12 twips a pixel, halves away from zero.
    const Expected expected[] = {
        {"Frame1", 1, -1, "MS Sans Serif", 8, {20, 120, 441, 181}},
        {"Frame6", 2, -1, "MS Sans Serif", 8, {20, 120, 441, 181}},
        {"Combo1", 0, 0, "MS Sans Serif", 8, {120, 60, 240, 25}},
        {"Label3(7)", 0, -1, "MS Sans Serif", 8, {10, 60, 41, 21}},
        {"Label2", 3, -1, "Dahrlin", 27.75, {20, 10, 481, 51}},
        {"Line1", 4, -1, "MS Sans Serif", 8, {}},
    };
    // Worked numbers: Combo1 at {1440, 720, 2880, 300} twips gives {120, 60, 240, 25}; Frame1's
    // 5295 wide is 441.25, so 441. Controls without a font take MS Sans Serif 8, because the
    // window names none.
    const RealisationPlan plan(kHelp, 120);
    ASSERT_EQ(plan.controls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PlannedControl& planned = plan.controls()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(names_of(plan, {i}).front(), expected[i].name);
        EXPECT_EQ(planned.stacking_rank, expected[i].stacking_rank);
        EXPECT_EQ(planned.tab_rank, expected[i].tab_rank);
        // Having a tab rank and taking the focus agree for each control; pick_only is set on the
        // combo box and on nothing else in this window.
        EXPECT_EQ(planned.takes_focus, expected[i].tab_rank >= 0);
        EXPECT_EQ(planned.pick_only, planned.kind() == ControlKind::kComboBox);
        EXPECT_EQ(planned.font.face, expected[i].face);
        EXPECT_DOUBLE_EQ(planned.font.points, expected[i].points);
        EXPECT_EQ(planned.font.weight, 400);
        EXPECT_EQ(planned.bounds.left, expected[i].bounds.left);
        EXPECT_EQ(planned.bounds.top, expected[i].bounds.top);
        EXPECT_EQ(planned.bounds.width, expected[i].bounds.width);
        EXPECT_EQ(planned.bounds.height, expected[i].bounds.height);
    }
    // A line's two ends are planned instead of bounds: {0, 480, 5760, 480} twips become (0, 40) to
    // (480, 40).
    const Segment rule = plan.controls()[5].ends;
    EXPECT_EQ((std::vector{rule.x1, rule.y1, rule.x2, rule.y2}), (std::vector{0, 40, 480, 40}));
}

TEST(RealisationPlan, ConvertsThroughTheDisplaysResolution)
{
    static constexpr ControlDescription kOne[] = {label("Label1", {1440, -15, 7, 8}, "x")};
    static constexpr WindowDescription kWindow{.name = "Form9", .caption = "", .controls = kOne};
    struct Case {
        double dpi;
        Rect pixels;
    };
    // 7 twips are 0.47 pixels at 96 DPI; -15 twips are -1.5 pixels at 144 DPI,
    // which rounds away from zero.
    const Case cases[] = {{96, {96, -1, 0, 1}}, {144, {144, -2, 1, 1}}, {72, {72, -1, 0, 0}}};
    // At 96 DPI a pixel is 15 twips: 8 twips, 0.53 pixels, round to 1. At 72 DPI a pixel is 20
    // twips: -15 twips are -0.75 pixels, so -1, and 7 and 8 twips both round to 0.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.dpi);
        const Rect got = RealisationPlan(kWindow, each.dpi).controls().front().bounds;
        EXPECT_EQ((std::vector{got.left, got.top, got.width, got.height}),
                  (std::vector{each.pixels.left, each.pixels.top, each.pixels.width,
                               each.pixels.height}));
    }
}

// Which frame buttons a window has: the minimise and maximise boxes belong to
// the control box, and a window without a title bar has none of them.
TEST(RealisationPlan, FrameButtonsFollowTheBorderAndTheControlBox)
{
    struct Case {
        const char* what;
        WindowDescription window;
        std::vector<bool> title_resizable_control_min_max;
    };
    // Fields left out take values that, in these rows, ask for every box. Only kSizable makes the
    // window resizable. Without the control box, minimise and maximise are dropped even when asked
    // for. kNone drops the title bar and with it every box.
    const Case cases[] = {
        {"sizable with everything",
         {.name = "Form4", .caption = "", .border_style = BorderStyle::kSizable},
         {true, true, true, true, true}},
        {"the strip: fixed, control box only",
         {.name = "Form1",
          .caption = "",
          .border_style = BorderStyle::kFixedSingle,
          .min_button = false,
          .max_button = false},
         {true, false, true, false, false}},
        {"fixed with both boxes",
         {.name = "Form9", .caption = "", .border_style = BorderStyle::kFixedSingle},
         {true, false, true, true, true}},
        {"boxes asked for without a control box",
         {.name = "Form9",
          .caption = "",
          .border_style = BorderStyle::kSizable,
          .control_box = false},
         {true, true, false, false, false}},
        {"only a minimise box without a control box",
         {.name = "Form9",
          .caption = "",
          .border_style = BorderStyle::kFixedSingle,
          .max_button = false,
          .control_box = false},
         {true, false, false, false, false}},
        {"frameless, though every box is asked for",
         {.name = "Form3", .caption = "", .border_style = BorderStyle::kNone},
         {false, false, false, false, false}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const PlannedFrame frame = RealisationPlan(each.window, 96).frame();
        EXPECT_EQ((std::vector<bool>{frame.title_bar, frame.resizable, frame.control_box,
                                     frame.minimise_box, frame.maximise_box}),
                  each.title_resizable_control_min_max);
        // plan_frame on the window alone must give the same frame as a full plan does.
        const PlannedFrame alone = plan_frame(each.window, 96);
        EXPECT_EQ((std::vector<bool>{alone.title_bar, alone.resizable, alone.control_box,
                                     alone.minimise_box, alone.maximise_box}),
                  each.title_resizable_control_min_max)
            << "the window alone is planned as with its controls";
    }
}

TEST(RealisationPlan, PlacesTheClientAreaThroughTheDisplaysResolution)
{
    // The strip: at (15, 630) twips, 9510 wide and no height.
    static constexpr WindowDescription kStrip{
        .name = "Form1", .caption = "", .client = {15, 630, 9510, 0}};
    static constexpr WindowDescription kOffScreen{
        .name = "Form9", .caption = "", .client = {-15, 7, 8985, 3390}};
    struct Case {
        const WindowDescription& window;
        double dpi;
        Rect pixels;
    };
    // Worked numbers: the strip's left 15 twips is 1.5 pixels at 144 DPI, rounded to 2. At 120
    // DPI, 8985 twips are 748.75 pixels, so 749, and 3390 twips are 282.5, which rounds away from
    // zero to 283.
    const Case cases[] = {
        {kStrip, 96, {1, 42, 634, 0}},
        {kStrip, 144, {2, 63, 951, 0}},
        {kOffScreen, 96, {-1, 0, 599, 226}},
        {kOffScreen, 120, {-1, 1, 749, 283}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.window.name) + " at " + std::to_string(each.dpi));
        const Rect got = RealisationPlan(each.window, each.dpi).frame().client;
        EXPECT_EQ((std::vector{got.left, got.top, got.width, got.height}),
                  (std::vector{each.pixels.left, each.pixels.top, each.pixels.width,
                               each.pixels.height}));
    }
}

TEST(RealisationPlan, AControlWithoutFontTakesTheWindowsThenTheClassicDialogFont)
{
    static constexpr ControlDescription kTwo[] = {
        button("Command1", {0, 0, 900, 300}, "&Continua"),
        label("Label1", {0, 400, 900, 300}, "Doda", {.font = &kScript}),
    };
    static constexpr WindowDescription kPlain{.name = "Form9", .caption = "", .controls = kTwo};
    static constexpr WindowDescription kWithFont{
        .name = "Form9", .caption = "", .font = &kBig, .controls = kTwo};
    // With no font on the control or the window, the classic dialog font is used.
    EXPECT_EQ(RealisationPlan(kPlain, 96).controls()[0].font.face, "MS Sans Serif");
    EXPECT_DOUBLE_EQ(RealisationPlan(kPlain, 96).controls()[0].font.points, 8);
    // The window's font replaces the classic one for Command1, but Label1 keeps its own face even
    // then.
    EXPECT_DOUBLE_EQ(RealisationPlan(kWithFont, 96).controls()[0].font.points, 12);
    EXPECT_EQ(RealisationPlan(kWithFont, 96).controls()[1].font.face, "Dahrlin");
}

TEST(RealisationPlan, TabOrderFollowsTabIndexThenTheList)
{
    static constexpr ControlDescription kKeys[] = {
        button("Command1", {}, "&Uno", {.tab_index = 2}),    label("Label1", {}, "&Dos"),
        button("Command2", {}, "&Tres", {.tab_index = 0}),   combo("Combo1", {}, {.tab_index = 1}),
        button("Command3", {}, "&Cuatro", {.tab_index = 1}),
    };
    // Sorted by tab_index with ties kept in listed order, so Combo1 (1) comes before Command3 (1).
    // Label1 cannot take the focus and is left out.
    const RealisationPlan plan({.name = "Form9", .caption = "", .controls = kKeys}, 96);
    EXPECT_EQ(names_of(plan, plan.tab_order()),
              (std::vector<std::string>{"Command2", "Combo1", "Command3", "Command1"}));
}

// Tab follows the tab order, not the list nor the stacking, round the end,
// past the controls that cannot take the focus now.
TEST(RealisationPlan, TabMovesThroughTheTabOrderSkippingWhatCannotTakeTheFocus)
{
    static constexpr ControlDescription kKeys[] = {
        button("Command1", {}, "&Uno", {.tab_index = 2}),
        label("Label1", {}, "&Dos"),
        button("Command2", {}, "&Tres", {.tab_index = 0}),
        combo("Combo1", {}, {.tab_index = 1}),
    };
    // The tab order here is Command2, Combo1, Command1.
    const RealisationPlan plan({.name = "Form9", .caption = "", .controls = kKeys}, 96);
    const auto at = [&](std::string_view name) { return plan.position_of(name, kNoIndex); };
    // kInWindow, which elsewhere marks the window as container, stands here for no control at all.
    const auto name_at = [&](std::size_t position) -> std::string {
        if (position == kInWindow) return "none";
        return std::string(plan.controls()[position].description->name);
    };
    struct Case {
        const char* from;  // "" when no control has the focus
        bool backwards;
        std::vector<std::string> hidden;
        const char* to;
    };
    // Tab wraps round both ends. With no focus, Tab gives the first control and Shift+Tab the
    // last; from Label1, which has no tab rank, Tab also gives the first. When every other control
    // is hidden, the focus stays where it is. When all, the starting control included, are hidden,
    // kInWindow comes back.
    const Case cases[] = {
        {"Command2", false, {}, "Combo1"},
        {"Combo1", false, {}, "Command1"},
        {"Command1", false, {}, "Command2"},
        {"Command2", true, {}, "Command1"},
        {"Combo1", true, {}, "Command2"},
        {"", false, {}, "Command2"},
        {"", true, {}, "Command1"},
        {"Label1", false, {}, "Command2"},
        {"Command2", false, {"Combo1"}, "Command1"},
        {"Command2", true, {"Command1"}, "Combo1"},
        {"Combo1", false, {"Command1", "Command2"}, "Combo1"},
        {"Command2", false, {"Command1", "Command2", "Combo1"}, "none"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.from) + (each.backwards ? " Shift+Tab" : " Tab"));
        // An empty name means no control has the focus and is passed as kInWindow.
        const std::size_t from = std::string_view(each.from).empty() ? kInWindow : at(each.from);
        const std::size_t to =
            plan.next_in_tab_order(from, each.backwards, [&](std::size_t position) {
                // The predicate asks whether a position can take the focus now; hidden names
                // cannot.
                return std::ranges::find(each.hidden, name_at(position)) == each.hidden.end();
            });
        EXPECT_EQ(name_at(to), each.to);
    }
}

TEST(RealisationPlan, NestedFramesComeAfterTheFrameHoldingThem)
{
    static constexpr ControlDescription kNested[] = {
        label("Label1", {}, "dentro", {.container = "Frame2"}),
        frame("Frame2", {}, "interior", {.container = "Frame1"}),
        frame("Frame1", {}, "exterior"),
    };
    // Frame1 holds Frame2, so it is created first even though it is listed last, and Label1 comes
    // after both frames.
    const RealisationPlan plan({.name = "Form9", .caption = "", .controls = kNested}, 96);
    EXPECT_EQ(names_of(plan, all_positions(plan)),
              (std::vector<std::string>{"Frame1", "Frame2", "Label1"}));
    EXPECT_EQ(plan.controls()[1].container, 0u);
    EXPECT_EQ(plan.controls()[2].container, 1u);
}

TEST(RealisationPlan, ABadDescriptionIsRejectedWithOneMessage)
{
    static constexpr ControlDescription kUnknownContainer[] = {
        label("Label1", {}, "x", {.container = "Frame3"})};
    static constexpr ControlDescription kLabelAsContainer[] = {
        label("Label1", {}, "x"),
        combo("Combo1", {}, {.container = "Label1"}),
    };
    static constexpr ControlDescription kFramesInEachOther[] = {
        frame("Frame1", {}, {}, {.container = "Frame2"}),
        frame("Frame2", {}, {}, {.container = "Frame1"}),
    };
    static constexpr ControlDescription kFrameInALabel[] = {
        frame("Frame1", {}, {}, {.container = "Frame2"}),
        frame("Frame2", {}, {}, {.container = "Label1"}),
        label("Label1", {}, "x"),
    };
    static constexpr ControlDescription kArrayMemberAsContainer[] = {
        frame({"Frame1", 0}, {}),
        label("Label1", {}, "x", {.container = "Frame1"}),
    };
    static constexpr ControlDescription kTwice[] = {label({"Label3", 7}, {}, "a"),
                                                    label({"Label3", 7}, {}, "b")};
    static constexpr ControlDescription kUnnamed[] = {label("Label1", {}, "a"), label("", {}, "b")};
    struct Case {
        std::span<const ControlDescription> controls;
        const char* message;
    };
    // Each message begins with the window name. A container name matches only a control without an
    // index, so Frame1(0) is not Frame1. A cycle is named by the first listed frame in it, and a
    // frame is reported where it names a non-frame container. An unnamed control is counted from
    // zero in the listed order.
    const Case cases[] = {
        {kUnknownContainer, "Form9: Label1 names container Frame3, which the window lacks"},
        {kLabelAsContainer, "Form9: Combo1 names container Label1, which is no Frame"},
        {kFramesInEachOther, "Form9: Frame1 lies inside itself through its containers"},
        {kFrameInALabel, "Form9: Frame2 names container Label1, which is no Frame"},
        {kArrayMemberAsContainer, "Form9: Label1 names container Frame1, which the window lacks"},
        {kTwice, "Form9: Label3(7) is listed twice"},
        {kUnnamed, "Form9: control 1 has no name"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        try {
            // The plan is built only for its constructor's checks; reaching the next line means
            // the description was accepted.
            RealisationPlan({.name = "Form9", .caption = "", .controls = each.controls}, 96);
            ADD_FAILURE() << "accepted";
        } catch (const BadDescription& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
}

TEST(RealisationPlan, FindsTheControlsHandlersNameAndNothingElse)
{
    const RealisationPlan plan(kHelp, 96);
    // position_of takes a name and an index and returns a plan position: Label3(7) sits at 3 and
    // Combo1 at 2.
    EXPECT_EQ(plan.position_of("Label3", 7), 3u);
    EXPECT_EQ(plan.position_of_combo("Combo1", kNoIndex), 2u);
    struct Case {
        const char* name;
        int index;
        bool combo;
        const char* message;
    };
    // Label3 without an index, or with the wrong one, is not found; Line1 is in the plan yet
    // cannot be looked up; Frame6 is found but refused as a combo box, with its own message.
    const Case cases[] = {
        {"Label3", kNoIndex, false, "Form5 has no control Label3"},
        {"Label3", 8, false, "Form5 has no control Label3(8)"},
        {"Line1", kNoIndex, false, "Form5 has no control Line1"},
        {"Frame6", kNoIndex, true, "Form5: Frame6 is not a combo box"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        try {
            if (each.combo) {
                plan.position_of_combo(each.name, each.index);
            } else {
                plan.position_of(each.name, each.index);
            }
            ADD_FAILURE() << "found";
        } catch (const NoSuchControl& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
}

}  // namespace
}  // namespace rivaroz::testing

// Which sources a window's handlers may name: checked once per realised
// window, so a misspelt or impossible source fails the first time it opens.
#include "app/handlers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace rivaroz::testing {
namespace {

using namespace ui;

// mnuArchivo holds items, and the cases expect a handler on it to be refused as an unknown source
// while its item mnuSalida is accepted.
constexpr MenuItem kFileItems[] = {{"mnuSalida", "&Salida"}};
constexpr MenuItem kMenu[] = {{"mnuArchivo", "&Archivo", kFileItems}};
// Label3 and Line2 carry indices, so a source must match both name and index: Label3 alone or
// Label3(8) is unknown.
constexpr ControlDescription kControls[] = {
    button("Command1", {120, 120, 1215, 375}, "Aceptar"),
    label({"Label3", 7}, {120, 720, 495, 255}, "Texto"),
    line("Line1", {0, 480, 5760, 480}),
    line({"Line2", 3}, {0, 960, 5760, 960}),
};
constexpr WindowDescription kWindow{
    .name = "Form9", .caption = "", .menu = kMenu, .controls = kControls};

struct SourceCase {
    app::ControlRef source;
    // Empty when the handler is accepted; otherwise the whole message.
    const char* refusal;
};

class HandlerSource : public ::testing::TestWithParam<SourceCase> {};

// The Load and window Click handlers name no source, so a refusal can come only from the case's
// own Click source.
TEST_P(HandlerSource, IsAcceptedOnlyWhenItCanRaiseEvents)
{
    app::HandlerTable handlers;
    handlers.on_load([](app::FormContext&) {});
    handlers.on_window_click([](app::FormContext&) {});
    handlers.on_click(GetParam().source, [](app::FormContext&) {});
    // An empty refusal means the source must be accepted; a non-empty one must equal what()
    // exactly.
    const std::string refusal = GetParam().refusal;
    if (refusal.empty()) {
        EXPECT_NO_THROW(handlers.check_against(kWindow));
        return;
    }
    try {
        handlers.check_against(kWindow);
        // Reached only if check_against returned without throwing.
        FAIL() << "accepted a handler on " << refusal;
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), refusal);
    }
}

// Lines get their own wording, so a handler on one is refused as a line rather than as an unknown
// source.
constexpr SourceCase kSourceCases[] = {
    {{"Command1"}, ""},
    {{"Label3", 7}, ""},
    {{"mnuSalida"}, ""},
    {{"Line1"}, "Form9 has a handler for line Line1"},
    {{"Line2", 3}, "Form9 has a handler for line Line2(3)"},
    {{"Label3"}, "Form9 has a handler for unknown source Label3"},
    {{"Label3", 8}, "Form9 has a handler for unknown source Label3(8)"},
    {{"mnuArchivo"}, "Form9 has a handler for unknown source mnuArchivo"},
};
INSTANTIATE_TEST_SUITE_P(Cases, HandlerSource, ::testing::ValuesIn(kSourceCases));

}  // namespace
}  // namespace rivaroz::testing

#pragma once

// What the help window's topic selector does with each gesture, whatever
// draws it: only a pick from its open list counts as a Click, and the closed
// box's text changes only by typing. The Qt widget test and the Win32 driver
// under Wine both run this table, each with real input of its own.
//
// Every case starts with the list closed on entry 0, "Menu", and the focus in
// the box.
namespace rivaroz::testing {

inline constexpr const char* kSelectorEntries[] = {"Menu", "Como entrar a los fractales",
                                                   "Dentro de los fractales", "Como salir"};

enum class SelectorGesture {
    kClickEntryInOpenList,          // open the list, click row `entry`
    kEnterInOpenList,               // Alt+Down, Down `entry` times, Return
    kTypeAndReturn,                 // replace the text by `typed`, Return
    kArrowsInClosedBox,             // Down, Down, Up, Page Down
    kWheelOverClosedBox,            // one notch down
    kOpenDownEscape,                // open the list, Down, Escape
    kCloseBesideThenTypeAndReturn,  // open the list, let it go beside it, then as kTypeAndReturn
};

struct SelectorCase {
    const char* what;
    SelectorGesture gesture;
    int entry;          // the row, for the gestures that pick one
    const char* typed;  // the text, for the gestures that type
    bool picks;         // whether the gesture is a Click
    const char* text_after;
};

inline constexpr SelectorCase kSelectorCases[] = {
    {"mouse on an entry", SelectorGesture::kClickEntryInOpenList, 3, nullptr, true, "Como salir"},
    {"Enter in the open list", SelectorGesture::kEnterInOpenList, 3, nullptr, true, "Como salir"},
    {"Enter on the entry already chosen", SelectorGesture::kEnterInOpenList, 0, nullptr, true,
     "Menu"},
    {"typed entry and Return", SelectorGesture::kTypeAndReturn, 0, "Como salir", false,
     "Como salir"},
    {"typed text differing in case and Return", SelectorGesture::kTypeAndReturn, 0, "como salir",
     false, "como salir"},
    {"arrows in the closed box", SelectorGesture::kArrowsInClosedBox, 0, nullptr, false, "Menu"},
    {"wheel over the closed box", SelectorGesture::kWheelOverClosedBox, 0, nullptr, false, "Menu"},
    {"list opened and closed with Escape", SelectorGesture::kOpenDownEscape, 0, nullptr, false,
     "Menu"},
    {"list let go beside it, then typed entry and Return",
     SelectorGesture::kCloseBesideThenTypeAndReturn, 0, "Dentro de los fractales", false,
     "Dentro de los fractales"},
};

}  // namespace rivaroz::testing

#pragma once

// What a fractal program does with each gesture, whatever draws its window.
// The controller's unit test runs this table with a stand-in window; a front
// end's own test maps each gesture to its real input.
//
// Every case starts on Fractal Kortiva (a marched fractal) with its camera
// following the animation, nothing paused and no menu open.
namespace fractals::testing {

enum class ExplorerGesture {
    kLetterKey,        // A
    kHeldLetterKey,    // A, auto-repeated
    kShiftAlone,       // Shift pressed and let go
    kEscape,           // Esc
    kLeftDrag,         // left button, 40 pixels right, let go
    kShiftLeftDrag,    // Shift held, then as kLeftDrag
    kRightDrag,        // right button, 40 pixels right, let go
    kRightClick,       // right button down and up, 2 pixels apart
    kLeftDoubleClick,  // two left clicks in quick succession
    kWheelAway,        // one notch away from the user, in the middle
    kMenuPause,        // right click, then "Pausa"
    kMenuNextFractal,  // right click, then "Siguiente fractal"
};

enum class ExplorerEffect {
    kNextFractal,  // the title names Fractal Nubrel
    kNothing,      // same title, camera still the animation's, no menu
    kCloses,       // the window closes
    kOrbits,       // the camera turns round the same point
    kPans,         // the camera and the point it looks at move together
    kMenuOpens,    // the menu shows, the camera stays the animation's
    kFullScreen,   // the window fills the screen
    kZooms,        // the camera comes closer
    kPauses,       // the picture stops; the menu then offers "Continuar"
};

struct ExplorerCase {
    const char* what;
    ExplorerGesture gesture;
    ExplorerEffect effect;
};

inline constexpr ExplorerCase kExplorerCases[] = {
    {"a letter key", ExplorerGesture::kLetterKey, ExplorerEffect::kNextFractal},
    {"a key held down", ExplorerGesture::kHeldLetterKey, ExplorerEffect::kNothing},
    {"Shift alone", ExplorerGesture::kShiftAlone, ExplorerEffect::kNothing},
    {"Esc", ExplorerGesture::kEscape, ExplorerEffect::kCloses},
    {"a left drag", ExplorerGesture::kLeftDrag, ExplorerEffect::kOrbits},
    {"a left drag with Shift", ExplorerGesture::kShiftLeftDrag, ExplorerEffect::kPans},
    {"a right drag", ExplorerGesture::kRightDrag, ExplorerEffect::kPans},
    {"a right click", ExplorerGesture::kRightClick, ExplorerEffect::kMenuOpens},
    {"a left double click", ExplorerGesture::kLeftDoubleClick, ExplorerEffect::kFullScreen},
    {"the wheel away", ExplorerGesture::kWheelAway, ExplorerEffect::kZooms},
    {"Pausa in the menu", ExplorerGesture::kMenuPause, ExplorerEffect::kPauses},
    {"Siguiente fractal in the menu", ExplorerGesture::kMenuNextFractal,
     ExplorerEffect::kNextFractal},
};

}  // namespace fractals::testing

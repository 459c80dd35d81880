#!/bin/bash
# Starts a fractal program under its own X server and window manager, checks
# its window, its picture, that a key switches fractal and that Esc ends it
# with status 0. Usage: program_end_to_end.sh path/to/doda6.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

for tool in import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
X11_SCREEN=1024x768 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"

fail() { echo "FAIL: $*"; exit 1; }

"$program" >"$work/out.txt" 2>&1 &
app=$!
pids+=($app)

window=$(wait_for_window '^Fractal Kortiva$' 20) || fail "no window titled 'Fractal Kortiva'"
# Looked at once the picture is there: a poll of the window, bounded.
picture_drawn() {
    import -window "$window" "$work/shot.png" || return 1
    size=$(convert "$work/shot.png" -format '%w %h' info:)
    colors=$(convert "$work/shot.png" -format '%k' info:)
    spread=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)
    [ "$colors" -gt 500 ] && [ "$spread" -gt 20 ]
}
wait_for picture_drawn 20
echo "window $window: $size, $colors colours, grey spread $spread/1000"
[ "$colors" -gt 500 ] || fail "the picture is nearly flat ($colors colours)"
[ "$spread" -gt 20 ] || fail "the picture is nearly blank"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" n
wait_for '[ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Fractal Nubrel" ]' 10 ||
    fail "a key did not switch to 'Fractal Nubrel'"
echo "a key switched to Fractal Nubrel"

xdotool key --window "$window" Escape
wait_for '! kill -0 "$app" 2>/dev/null' 10 || fail "Esc did not end the program"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
! grep -E -A30 '(Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$work/out.txt" ||
    fail "a sanitizer report in the program's output"
echo "Esc ended the program with status 0"
echo "1 passed, 0 failed"

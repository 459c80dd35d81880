#!/bin/bash
# Starts a fractal program under its own X server and window manager, checks
# its window, its picture, that a key switches fractal and that Esc ends it
# with status 0. Usage: program_end_to_end.sh path/to/doda6.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# A free display: the first without a lock file.
display=100
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
fi

fail() { echo "FAIL: $*"; exit 1; }

"$program" >"$work/out.txt" 2>&1 &
app=$!
pids+=($app)

wait_for_title() {
    for _ in $(seq 200); do
        window=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.05
    done
    return 1
}

wait_for_title "Fractal Kortiva" || fail "no window titled 'Fractal Kortiva'"
# The first frames may take a while on a loaded machine: look until the
# picture is there, for ten seconds at most.
for _ in $(seq 20); do
    sleep 0.5
    import -window "$window" "$work/shot.png" || fail "no screenshot"
    size=$(convert "$work/shot.png" -format '%w %h' info:)
    colors=$(convert "$work/shot.png" -format '%k' info:)
    spread=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)
    [ "$colors" -gt 500 ] && [ "$spread" -gt 20 ] && break
done
echo "window $window: $size, $colors colours, grey spread $spread/1000"
[ "$colors" -gt 500 ] || fail "the picture is nearly flat ($colors colours)"
[ "$spread" -gt 20 ] || fail "the picture is nearly blank"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" n
wait_for_title "Fractal Nubrel" || fail "a key did not switch to 'Fractal Nubrel'"
echo "a key switched to Fractal Nubrel"

xdotool key --window "$window" Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "Esc did not end the program"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Esc"
echo "Esc ended the program with status 0"
echo "1 passed, 0 failed"

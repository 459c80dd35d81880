#!/bin/bash
# The point cloud (doda64.exe) under Wine, driven as a user would: it draws,
# the menu pauses it, a drag turns the finished picture, a key switches to the
# next fractal and Esc ends it with status 0. The program logs its frames
# (RIVAROZ_FRAME_LOG) and the script waits for them, not for a time.
#
#   windows_point_cloud_end_to_end.sh <folder with doda64.exe>
#
# Uses $WINEPREFIX and $DISPLAY when both are set (as run_wine_tests.sh does),
# otherwise makes its own prefix and virtual display. Exits 77 (skipped) when
# Wine or the X tools are missing.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in wine xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
. "$here/../../tests/windows/wine_env.sh"
. "$here/../../tests/e2e/wait_for.sh"

work=$(mktemp -d /tmp/fractal-cloud.XXXXXX)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    wine_stop_own_session
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    tail -n 20 "$work/wine.log" 2>/dev/null
    exit 1
}

wine_session_unless_given "$work/prefix" || fail "no virtual display"

frames=$work/frames.log
: >"$frames"
mkdir -p "$work/program"
cp "$bin/doda64.exe" "$work/program/"
RIVAROZ_FRAME_LOG=$(winepath -w "$frames" 2>/dev/null) wine "$work/program/doda64.exe" >"$work/wine.log" 2>&1 &
app=$!
window=$(wait_for_window '^Fractal Fenrit$' 30) || fail "no window titled 'Fractal Fenrit'"
eval "$(xdotool getwindowgeometry --shell "$window")"
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))

mark=0
mark_log() { mark=$(wc -l <"$frames"); }
# Written in text mode on Windows: its lines end in CR LF.
logged_since_mark() { tail -n +"$((mark + 1))" "$frames" | tr -d '\r' | grep -c " $1\$"; }
shot() { import -window "$window" "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }
visible_windows() { xdotool search --onlyvisible --classname 'doda64.exe' 2>/dev/null | wc -l; }

wait_for '[ "$(logged_since_mark moving)" -ge 2 ]' 60 || fail "no moving frames logged"
echo "ok   it draws and moves"

# Pausa: the menu's second item.
before=$(visible_windows)
xdotool mousemove "$centre_x" "$centre_y" click 3
wait_for '[ "$(visible_windows)" -gt "$before" ]' 30 || fail "a right click opened no menu"
xdotool key Down Down Return
mark_log
wait_for '[ "$(logged_since_mark finished)" -ge 1 ]' 120 || fail "no finished picture after Pausa"
shot paused
echo "ok   Pausa: the picture is finished"

# A drag at the program's pace: each move once a frame has come after the last.
xdotool mousemove "$centre_x" "$centre_y" mousedown 1
for step in 1 2 3 4; do
    mark_log
    xdotool mousemove $((centre_x + 25 * step)) $((centre_y + 5 * step))
    wait_for '[ "$(wc -l <"$frames")" -gt "$mark" ]' 30 || fail "no frame for a move of the drag"
done
xdotool mouseup 1
mark_log
wait_for '[ "$(logged_since_mark finished)" -ge 1 ]' 120 || fail "no finished picture after a drag"
# Nothing is drawn after the finished frame: looks that agree show it.
shot turned
wait_for 'shot turned_again; [ "$(compare -metric AE "$work/turned.png" "$work/turned_again.png" null: 2>&1)" = 0 ] ||
          { mv "$work/turned_again.png" "$work/turned.png"; false; }' 10 || fail "the picture does not settle"
changed=$(compare -metric AE "$work/paused.png" "$work/turned.png" null: 2>&1 | cut -d' ' -f1)
[ "$changed" -gt 1000 ] 2>/dev/null || fail "a drag did not turn the cloud ($changed pixels)"
echo "ok   a drag turns the cloud ($changed pixels changed)"

xdotool mousemove "$centre_x" "$centre_y" click 1 key n
wait_for '[ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Fractal Hoxtel" ]' 30 ||
    fail "a key did not switch to 'Fractal Hoxtel'"
echo "ok   a key switches to Fractal Hoxtel"

xdotool key Escape
wait_for '! kill -0 "$app" 2>/dev/null' 30 || fail "Esc did not end the program"
wait "$app"
status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status after Esc"
echo "ok   Esc ends it with status 0"
echo "passed"

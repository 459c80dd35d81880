#!/bin/bash
# Another program destroys a fractal program's window (XDestroyWindow, as
# `xdotool windowclose` does): the program must end, not draw on for no one.
# Usage: window_destroyed_end_to_end.sh path/to/doda0.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

X11_SCREEN=1024x768 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"

fail() { echo "FAIL: $*"; exit 1; }

RIVAROZ_FRAME_LOG="$work/frames.log" "$program" >"$work/out.txt" 2>&1 &
app=$!
pids+=($app)
window=$(wait_for_window '^Fractal ' 20) || fail "no fractal window"
# Destroyed while it draws: once a few frames are logged.
wait_for '[ "$(grep -c "^frame " "$work/frames.log" 2>/dev/null)" -ge 3 ]' 30 || fail "no frames drawn"

xdotool windowclose "$window" || fail "could not destroy window $window"
wait_for '! kill -0 "$app" 2>/dev/null' 10 || fail "the program went on after its window was destroyed"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after its window was destroyed"
! grep -E -A30 '(Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:' "$work/out.txt" ||
    fail "a sanitizer report in the program's output"
echo "the program ended with status 0 when its window was destroyed"

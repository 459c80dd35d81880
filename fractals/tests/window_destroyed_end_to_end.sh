#!/bin/bash
# Another program destroys a fractal program's window (XDestroyWindow, as
# `xdotool windowclose` does): the program must end, not draw on for no one.
# Usage: window_destroyed_end_to_end.sh path/to/doda0.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

X11_SCREEN=1024x768 source "$(dirname "$0")/../../tests/e2e/x11_session.sh"

fail() { echo "FAIL: $*"; exit 1; }

"$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
window=
for _ in $(seq 200); do
    window=$(xdotool search --name '^Fractal ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || fail "no fractal window"
sleep 0.5  # drawing frames

xdotool windowclose "$window" || fail "could not destroy window $window"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program went on after its window was destroyed"
wait "$app"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after its window was destroyed"
echo "the program ended with status 0 when its window was destroyed"

#!/bin/bash
# A fractal window that cannot be seen draws nothing: minimised, the program
# hands no frame to its window and takes no processor time (from
# /proc/PID/stat) over a quiet stretch of 5 s; shown again, it draws at once.
# (The window manager here keeps windows on the screen; a window off every
# screen is the same case to the program. A covered window:
# covered_window_end_to_end.sh.)
# Usage: hidden_window_end_to_end.sh path/to/doda0.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"
export RIVAROZ_FRAME_LOG=$work/frames.log
start_program "Fractal Ulbo"
wait_for '[ "$(grep -c "^frame" "$RIVAROZ_FRAME_LOG" 2>/dev/null)" -gt 3 ]' 20 ||
    fail "the window shows no frames"

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
frames() { grep -c '^frame' "$RIVAROZ_FRAME_LOG"; }
now_cs() { awk '{ printf "%d", $1 * 100 }' /proc/uptime; }
# Out of sight, the window must come to a quiet stretch of 5 s (no frame, at
# most 1 % of a core plus a tick) within 15 s: a bounded poll that ends as
# soon as the stretch has passed. The stretch starts again at a frame or at
# processor time above that share, since the frame in progress when the window
# went out of sight may still come, late under a sanitizer. Fails naming what
# kept it from being quiet.
readonly quiet_cs=500 bound_cs=1500
expect_idle() {
    local hz started stretch_cs stretch_frames stretch_ticks now used busy=""
    hz=$(getconf CLK_TCK)
    started=$(now_cs)
    stretch_cs=$started stretch_frames=$(frames) stretch_ticks=$(ticks)
    while now=$(now_cs); [ $((now - started)) -le "$bound_cs" ]; do
        used=$(($(ticks) - stretch_ticks))
        if [ "$(frames)" != "$stretch_frames" ]; then
            busy="frames still drawn, the last $(((now - started) * 10)) ms after it went out of sight"
        elif [ $((used * 100 * 100)) -gt $(((now - stretch_cs) * hz + 100 * hz)) ]; then
            busy="$((used * 1000 / hz)) ms of processor time in $(((now - stretch_cs) * 10)) ms"
        elif [ $((now - stretch_cs)) -ge "$quiet_cs" ]; then
            echo "$1: no frame and $((used * 1000 / hz)) ms of processor time over a quiet $((quiet_cs / 100)) s"
            return
        else
            sleep 0.1 # a poll bounded by the quiet stretch, or by bound_cs
            continue
        fi
        stretch_cs=$now stretch_frames=$(frames) stretch_ticks=$(ticks)
    done
    fail "$1: no quiet $((quiet_cs / 100)) s within $((bound_cs / 100)) s out of sight (${busy:-no stretch long enough})"
}
# Shown again: a new frame at once, whatever the window was.
expect_drawing_again() {
    local shown
    shown=$(frames)
    wait_for '[ "$(frames)" -gt '"$shown"' ]' 10 || fail "no frame after the window was shown again ($1)"
}

xdotool windowminimize --sync "$window" || fail "the window could not be minimised"
wait_for '! is_viewable "$window"' 10 || fail "the window stays viewable when minimised"
expect_idle "minimised"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
wait_for 'is_viewable "$window"' 10 || fail "the window does not come back"
expect_drawing_again "after minimised"
echo "shown again, it draws at once"

echo "PASS"

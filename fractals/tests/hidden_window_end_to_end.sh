#!/bin/bash
# A fractal window that cannot be seen draws nothing: minimised, the program
# hands no frame to its window and takes no processor time over 5 s (from
# /proc/PID/stat); shown again, it draws at once. (The window manager here
# keeps windows on the screen; a window off every screen is the same case to
# the program. A covered window: covered_window_end_to_end.sh.)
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
# Over 5 s, once the frame in progress when it went out of sight is shown:
# the frames handed to the window, and the share of one core used.
measure_idle() {
    local frames_before ticks_before settled=0
    for _ in $(seq 20); do
        frames_before=$(frames)
        sleep 0.5
        [ "$(frames)" = "$frames_before" ] && { settled=1; break; }
    done
    [ "$settled" = 1 ] || fail "frames go on being drawn out of sight"
    frames_before=$(frames)
    ticks_before=$(ticks)
    sleep 5
    idle_frames=$(($(frames) - frames_before))
    idle_percent=$(( ($(ticks) - ticks_before) * 100 / $(getconf CLK_TCK) / 5 ))
}
# Shown again: a new frame at once, whatever the window was.
expect_drawing_again() {
    local shown
    shown=$(frames)
    wait_for '[ "$(frames)" -gt '"$shown"' ]' 10 || fail "no frame after the window was shown again ($1)"
}

xdotool windowminimize --sync "$window" || fail "the window could not be minimised"
wait_for '! is_viewable "$window"' 10 || fail "the window stays viewable when minimised"
measure_idle
echo "minimised: $idle_frames frames, $idle_percent % of a core over 5 s"
[ "$idle_frames" -eq 0 ] || fail "a minimised window was drawn $idle_frames times"
[ "$idle_percent" -le 1 ] || fail "a minimised window took $idle_percent % of a core"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
wait_for 'is_viewable "$window"' 10 || fail "the window does not come back"
expect_drawing_again "after minimised"
echo "shown again, it draws at once"

echo "PASS"

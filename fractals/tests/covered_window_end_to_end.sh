#!/bin/bash
# A fractal window fully covered by another window draws nothing while the
# covering program goes on drawing, and draws again at once when uncovered.
# (X tells a window it is covered when the window asks; without a compositor,
# as here under openbox.)
# Usage: covered_window_end_to_end.sh path/to/doda0.exe path/to/doda2.exe (Fractal Ovrel)
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1
cover_program=$2

source "$(dirname "$0")/fractal_session.sh"
export RIVAROZ_FRAME_LOG=$work/frames.log
start_program "Fractal Ulbo"
frames() {
    local n
    n=$(grep -c '^frame' "$1" 2>/dev/null)
    echo "${n:-0}"
}
wait_for '[ "$(frames "$RIVAROZ_FRAME_LOG")" -gt 3 ]' 20 || fail "the window shows no frames"

# The cover: another fractal program, its window over the whole screen.
cover_log=$work/cover_frames.log
RIVAROZ_FRAME_LOG=$cover_log HOME="$work/home" "$cover_program" >"$work/cover_out.txt" 2>&1 &
cover=$!
pids+=($cover)
cover_window=$(wait_for_window "^Fractal Ovrel$") || fail "no covering window"
xdotool windowactivate --sync "$cover_window" 2>/dev/null
xdotool windowmove --sync "$cover_window" 0 0 || fail "the cover could not be moved"
xdotool windowsize --sync "$cover_window" 1024 768 || fail "the cover could not be grown"
wait_for '[ "$(frames "$cover_log")" -gt 0 ]' 20 || fail "the covering window shows no frames"

# Once the frame in progress when it was covered is in, the covered window
# gets no frame while the cover draws ten of its own.
settled=0
for _ in $(seq 40); do
    before=$(frames "$RIVAROZ_FRAME_LOG")
    cover_before=$(frames "$cover_log")
    wait_for '[ "$(frames "$cover_log")" -ge '"$((cover_before + 3))"' ]' 20 ||
        fail "the covering window stopped drawing"
    [ "$(frames "$RIVAROZ_FRAME_LOG")" = "$before" ] && { settled=1; break; }
done
[ "$settled" = 1 ] || fail "the covered window goes on drawing"
before=$(frames "$RIVAROZ_FRAME_LOG")
cover_before=$(frames "$cover_log")
wait_for '[ "$(frames "$cover_log")" -ge '"$((cover_before + 10))"' ]' 60 ||
    fail "the covering window stopped drawing"
covered_frames=$(($(frames "$RIVAROZ_FRAME_LOG") - before))
echo "covered: $covered_frames frames while the cover drew $(($(frames "$cover_log") - cover_before))"
[ "$covered_frames" -eq 0 ] || fail "a covered window was drawn $covered_frames times"

# Uncovered: a new frame at once.
xdotool windowminimize --sync "$cover_window" || fail "the cover could not be minimised"
shown=$(frames "$RIVAROZ_FRAME_LOG")
wait_for '[ "$(frames "$RIVAROZ_FRAME_LOG")" -gt '"$shown"' ]' 10 ||
    fail "no frame after the window was uncovered"
echo "uncovered, it draws at once"

echo "PASS"

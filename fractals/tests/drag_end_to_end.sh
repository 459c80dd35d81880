#!/bin/bash
# A drag at a gaming mouse's pace on a paused fractal program under its own X
# server: mouse moves come 250 times a second for two seconds, and the window
# keeps showing new pictures all along (counted from RIVAROZ_FRAME_LOG), then
# settles on a sharp one.
# Usage: drag_end_to_end.sh path/to/doda6.exe path/to/drag_at_rate
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1
driver=$2

source "$(dirname "$0")/fractal_session.sh"
export RIVAROZ_FRAME_LOG=$work/frames.log
: >"$RIVAROZ_FRAME_LOG"
finished() { tail -n 1 "$RIVAROZ_FRAME_LOG" | grep -q ' finished$'; }

start_program "Fractal Kortiva"
menu_item Down Down Return  # Pausa
wait_for finished 60 || fail "the paused picture is never finished"

# Two seconds, 250 moves a second: at least ten new pictures a second.
drag=$("$driver" --from $((centre_x - 150)) "$centre_y" --by 300 0 --rate 250 --seconds 2 \
    --log "$RIVAROZ_FRAME_LOG") || fail "the drag could not be made"
echo "drag at 250 moves a second: $drag"
read -r _ moves _ pictures _ gap _ first <<<"$drag"
[ "$moves" -eq 500 ] || fail "the drag made $moves moves, not 500"
[ "$pictures" -ge 20 ] || fail "only $pictures new pictures during the drag"
wait_for finished 60 || fail "the picture does not settle after the drag"
echo "a drag at 250 moves a second shows $pictures new pictures (longest gap $gap ms, first after $first ms)"

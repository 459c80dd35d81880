#!/bin/bash
# The mouse over the island (doda65) under its own X server: with the
# animation paused, a drag looks round, the wheel flies forwards, a drag with
# Shift or the right button slides the camera, each changing the picture;
# "Restablecer vista" brings back the very picture of the animation's camera,
# and a while after the last gesture (RIVAROZ_LET_GO_MS, shortened here; four
# seconds for a user) the flight goes on by itself.
# Usage: island_flight_end_to_end.sh path/to/doda65.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"

# The hold after the last gesture, shortened: the frame loop's own tests
# check the real one with a clock of their own.
export RIVAROZ_LET_GO_MS=1500
start_program "Fractal Hoxtel"

changed() {  # changed before after what: the picture settled and differs enough
    wait_finished "$2" || fail "the picture is not finished after $3"
    local n
    n=$(differs "$1" "$2")
    [ "$n" -gt 5000 ] || fail "$3 did not change the picture ($n pixels)"
    echo "$3 changes the picture ($n pixels)"
}

menu_item Down Down Return  # Pausa
wait_finished paused || fail "the picture is not finished after Pausa"
echo "Pausa holds the island still"

drag 1 -25 10
changed paused looked "a drag (looking round)"

# Below the middle of the picture lies the ground.
xdotool mousemove "$centre_x" $((centre_y + HEIGHT / 4))
wheel 3
changed looked flown "the wheel (flying forwards)"

drag 1 20 -15 shift
changed flown slid "a drag with Shift (sliding)"

shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
drag 3 -20 0
changed slid slid_right "a drag with the right button (sliding)"
[ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" = "$shown" ] ||
    fail "a drag with the right button opened the menu"

menu_item Down Down Down Down Return  # Restablecer vista
wait_finished reset || fail "the picture is not finished after Restablecer vista"
[ "$(differs paused reset)" = 0 ] ||
    fail "Restablecer vista did not bring back the animation's picture ($(differs paused reset) pixels differ)"
echo "Restablecer vista brings back the animation's picture"

# Continuar lets the flight go on; a gesture holds it again, until a while
# after the last one.
menu_item Down Down Return  # Continuar
wait_moving 1 || fail "no moving frame after Continuar"
shot moving_a
wait_moving 4 || fail "the flight stops after Continuar"
shot moving_b
[ "$(differs moving_a moving_b)" -gt 1000 ] || fail "the flight does not go on after Continuar"
# Held: no moving frame until the hold has passed since the last frame drawn
# before the mouse let go.
drag 1 15 0
before_let_go=$(head -n "$gesture_mark" "$frames" | tail -n 1 | cut -d' ' -f2)
wait_moving 1 || fail "the flight does not go on after the last gesture"
held=$(frames_since_gesture | sed '/ moving$/q')
resumed=$(tail -n 1 <<<"$held" | cut -d' ' -f2)
awk -v a="$before_let_go" -v b="$resumed" -v hold="$RIVAROZ_LET_GO_MS" 'BEGIN { exit !(b - a >= hold) }' ||
    fail "the flight went on $before_let_go -> $resumed ms, before the hold of $RIVAROZ_LET_GO_MS ms"
shot let_go_a
gesture_done
wait_moving 4 || fail "the flight stops after the last gesture"
shot let_go_b
[ "$(differs let_go_a let_go_b)" -gt 1000 ] || fail "the flight does not go on after the last gesture"
echo "a gesture holds the flight, which goes on by itself once the hold has passed"

end_program
echo "8 passed, 0 failed"

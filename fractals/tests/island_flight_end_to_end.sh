#!/bin/bash
# The mouse over the island (doda65) under its own X server: with the
# animation paused, a drag looks round, the wheel flies forwards, a drag with
# Shift or the right button slides the camera, each changing the picture;
# "Restablecer vista" brings back the very picture of the animation's camera,
# and four seconds after the last gesture the flight goes on by itself.
# Usage: island_flight_end_to_end.sh path/to/doda65.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"
start_program "Fractal Hoxtel"

# drag button dx dy [modifier]: a hand's pace, four moves a tenth of a second apart.
drag() {
    local button=$1 dx=$2 dy=$3 modifier=${4:-}
    [ -n "$modifier" ] && xdotool keydown "$modifier"
    xdotool mousemove "$centre_x" "$centre_y" mousedown "$button"
    for step in 1 2 3 4; do
        sleep 0.1
        xdotool mousemove $((centre_x + dx * step)) $((centre_y + dy * step))
    done
    sleep 0.1
    xdotool mouseup "$button"
    [ -n "$modifier" ] && xdotool keyup "$modifier"
}
changed() {  # changed before after what: the picture settled and differs enough
    wait_still "$2" || fail "the picture does not settle after $3"
    local n
    n=$(differs "$1" "$2")
    [ "$n" -gt 5000 ] || fail "$3 did not change the picture ($n pixels)"
    echo "$3 changes the picture ($n pixels)"
}

menu_item Down Down Return  # Pausa
wait_still paused || fail "the picture does not hold still after Pausa"
echo "Pausa holds the island still"

drag 1 -25 10
changed paused looked "a drag (looking round)"

# Below the middle of the picture lies the ground.
xdotool mousemove "$centre_x" $((centre_y + HEIGHT / 4))
for _ in 1 2 3; do
    xdotool click 4
    sleep 0.1
done
changed looked flown "the wheel (flying forwards)"

drag 1 20 -15 shift
changed flown slid "a drag with Shift (sliding)"

shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
drag 3 -20 0
changed slid slid_right "a drag with the right button (sliding)"
[ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" = "$shown" ] ||
    fail "a drag with the right button opened the menu"

menu_item Down Down Down Down Return  # Restablecer vista
wait_still reset || fail "the picture does not settle after Restablecer vista"
[ "$(differs paused reset)" = 0 ] ||
    fail "Restablecer vista did not bring back the animation's picture ($(differs paused reset) pixels differ)"
echo "Restablecer vista brings back the animation's picture"

# Continuar lets the flight go on; a gesture holds it again, until four
# seconds after the last one.
menu_item Down Down Return  # Continuar
sleep 0.5
shot moving_a
sleep 1
shot moving_b
[ "$(differs moving_a moving_b)" -gt 1000 ] || fail "the flight does not go on after Continuar"
drag 1 15 0
wait_still held || fail "the flight goes on while the camera is held"
sleep 4.5
shot let_go_a
sleep 1
shot let_go_b
[ "$(differs let_go_a let_go_b)" -gt 1000 ] || fail "the flight does not go on after the last gesture"
echo "a gesture holds the flight, which goes on by itself four seconds later"

xdotool key --window "$window" Escape 2>/dev/null
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "Esc did not end the program"
wait "$app"
status=$?
[ "$status" = 0 ] || fail "exit status $status"
echo "Esc ends the program with status 0"
echo "8 passed, 0 failed"

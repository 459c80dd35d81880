#!/bin/bash
# The point cloud (doda64) under its own X server: it draws, the menu pauses
# it, a drag turns it and the wheel brings it nearer, each changing the
# finished picture, a key switches to the next fractal and Esc ends it with
# status 0. Usage: point_cloud_end_to_end.sh path/to/doda64.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"
start_program "Fractal Fenrit"

wait_moving 1 || fail "no frame drawn"
colours() { import -window "$window" png:- 2>/dev/null | convert - -format %k info:; }
wait_for '[ "$(colours)" -gt 50 ]' 10 || fail "the window shows no cloud ($(colours) colours)"
echo "it draws the cloud ($(colours) colours)"

menu_item Down Down Return  # Pausa
wait_finished paused || fail "the picture is not finished after Pausa"
echo "Pausa holds the cloud still"

changed() {  # changed before after what: the picture finished and differs enough
    wait_finished "$2" || fail "the picture is not finished after $3"
    local n
    n=$(differs "$1" "$2")
    [ "$n" -gt 1000 ] || fail "$3 did not change the picture ($n pixels)"
    echo "$3 changes the picture ($n pixels)"
}
drag 1 25 5
changed paused turned "a drag"
wheel 4
changed turned nearer "the wheel"

xdotool key --window "$window" n
wait_for '[ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Fractal Hoxtel" ]' 10 ||
    fail "a key did not switch to 'Fractal Hoxtel'"
echo "a key switches to Fractal Hoxtel"

end_program
echo "5 passed, 0 failed"

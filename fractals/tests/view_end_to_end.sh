#!/bin/bash
# A saved picture's view opened again, under its own X server: a picture
# saved through the menu, then another fractal and camera, then the file
# opened through the menu (Abrir vista…), dropped on the window (by a small
# XDND sender, as a file manager drops) and named on the command line; each
# time the finished still is the saved picture, pixel for pixel.
# Usage: view_end_to_end.sh path/to/doda6.exe path/to/xdnd_drop
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1 xdnd_drop=$2

source "$(dirname "$0")/fractal_session.sh"

# wait_view NAME: the saved fractal's finished still after the mark, shot as
# NAME, and the saved picture. A region a dialog covered a moment ago is
# painted again shortly after: the shot is taken again until it matches.
wait_view() {
    wait_for 'frames_since_gesture | grep -q "scene 5 .* finished$"' 120 ||
        fail "no finished still of the saved fractal ($1)"
    for _ in $(seq 50); do
        shot "$1"
        [ "$(compare -metric AE "$work/$1.png" "$saved" null: 2>&1 | cut -d' ' -f1)" = 0 ] && return 0
        sleep 0.1  # a bounded poll of the window's picture
    done
    fail "$1: the still differs from the saved picture in" \
        "$(compare -metric AE "$work/$1.png" "$saved" null: 2>&1) pixels"
}
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }

start_program "Fractal Kortiva"
menu_item Down Down Return  # Pausa
wait_finished paused || fail "the picture is not finished after Pausa"
drag 1 25 5
wait_finished moved || fail "the picture is not finished after a drag"

menu_item Down Down Down Down Down Return  # Guardar imagen…
dialog=$(wait_for_window '^Guardar imagen$' 30) || fail "no save dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_for 'ls "$work/home/Pictures/"*.png >/dev/null 2>&1' 120 || fail "no picture saved in Pictures"
saved=$(ls "$work/home/Pictures/"*.png | head -n 1)
[ "$(identify -format '%w %h' "$saved")" = "$WIDTH $HEIGHT" ] || fail "not a ${WIDTH}x${HEIGHT} picture"
wait_for 'title_is "Fractal Kortiva"' 30 || fail "the title still shows the save"
echo "Guardar imagen saved '$(basename "$saved")'"

# Another fractal, moved elsewhere.
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key n
wait_for 'title_is "Fractal Nubrel"' 30 || fail "a key did not switch to the next fractal"
drag 1 -30 10
wait_finished elsewhere || fail "the picture is not finished after a drag"

menu_item Down Down Down Down Down Down Return  # Abrir vista…
dialog=$(wait_for_window '^Abrir vista$' 30) || fail "Abrir vista… opened no dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$saved"
xdotool key Return
wait_for '! xdotool search --onlyvisible --name "^Abrir vista$" >/dev/null 2>&1' 30 ||
    fail "the open dialog does not close"
wait_for 'title_is "Fractal Kortiva"' 30 || fail "opening the view did not return to Fractal Kortiva"
wait_view opened
echo "Abrir vista returned to the saved fractal and camera: the still is the saved picture"

# Dropped on the window, after another fractal and camera again.
xdotool key n
wait_for 'title_is "Fractal Nubrel"' 30 || fail "a key did not switch to the next fractal"
drag 1 20 -15
wait_finished elsewhere-again || fail "the picture is not finished after a drag"
gesture_done
"$xdnd_drop" "$window" "$saved" || fail "the window did not take the dropped file"
wait_for 'title_is "Fractal Kortiva"' 30 || fail "dropping the file did not return to Fractal Kortiva"
wait_view dropped
echo "a dropped picture returned to the saved view: the still is the saved picture"

# Named on the command line of a second program, beside the first (moved on
# to another fractal, so that the title tells them apart), with a log of its own.
xdotool key n
wait_for 'title_is "Fractal Nubrel"' 30 || fail "a key did not switch to the next fractal"
first_app=$app first_window=$window first_x=$centre_x first_y=$centre_y
frames=$work/frames-named.log
: >"$frames"
gesture_done 0
start_program "Fractal Kortiva" "$saved"
wait_view named
echo "named on the command line, the view is the saved picture"
end_program
# The first, behind the second a moment ago: Salir from its menu.
app=$first_app window=$first_window centre_x=$first_x centre_y=$first_y
menu_item Up Return  # Salir
wait_for '! kill -0 "$app" 2>/dev/null' 30 || fail "Salir did not end the first program"
wait "$app" || fail "the first program ended with status $?"
echo "Salir ends the first program with status 0"
echo "4 passed, 0 failed"

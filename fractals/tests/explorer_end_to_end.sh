#!/bin/bash
# The mouse on a fractal program under its own X server: the menu pauses the
# picture, a drag and the wheel change it, the menu saves a PNG with its text
# chunks at the window's size and at a larger size chosen in the dialog, a
# name typed as hoxtel.jpg saves a JPEG, a
# double click fills the screen and a second one restores it.
# Usage: explorer_end_to_end.sh path/to/doda0.exe
# Exits 77 (skipped) when the X tools are missing.
set -u
program=$1

source "$(dirname "$0")/fractal_session.sh"
start_program "Fractal Ulbo"


menu_item Down Down Return  # Pausa
wait_finished paused || fail "the picture is not finished after Pausa"
echo "Pausa holds the picture still"

drag 1 25 5
wait_finished dragged || fail "the picture is not finished after a drag"
[ "$(differs paused dragged)" -gt 1000 ] || fail "a drag did not turn the fractal ($(differs paused dragged))"
echo "a drag turns the fractal ($(differs paused dragged) pixels changed)"

wheel 4
wait_finished zoomed || fail "the picture is not finished after the wheel"
[ "$(differs dragged zoomed)" -gt 1000 ] || fail "the wheel did not zoom"
echo "the wheel zooms ($(differs dragged zoomed) pixels changed)"

# open_save_dialog: Guardar imagen… from the menu, and its dialog in front.
open_save_dialog() {
    menu_item Down Down Down Down Down Return  # Guardar imagen…
    dialog=$(wait_for_window '^Guardar imagen$' 30) || fail "no save dialog"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
}
# accept_dialog: Return in the dialog until it closes. A change of file type
# has the dialog read its folder again, with Save greyed meanwhile: a Return
# that comes then is lost, as it would be for a user, who presses it again.
# The dialog still shown is what sends it again.
dialog_shown() { xdotool search --onlyvisible --name '^Guardar imagen$' >/dev/null 2>&1; }
accept_dialog() {
    for _ in 1 2 3; do
        dialog_shown && xdotool windowactivate --sync "$dialog" 2>/dev/null && xdotool key Return
        wait_for '! dialog_shown' 10 && return 0
    done
    fail "the save dialog does not close on Return"
}
# wait_saved: prints the picture in Pictures other than those named, once saved.
# A large picture under a sanitizer on a busy machine takes a while: wait as
# long as the title shows the save going on, and give up soon if it never does.
wait_saved() {
    local saved="" start=$SECONDS last_sign=$SECONDS known
    known=$(printf '%s\n' none "$@")
    while [ $((SECONDS - last_sign)) -lt 60 ] && [ $((SECONDS - start)) -lt 300 ]; do
        saved=$(ls "$work/home/Pictures/"*.png 2>/dev/null | grep -vxF "$known" | head -n 1)
        if xdotool search --name 'guardando' >/dev/null 2>&1; then
            last_sign=$SECONDS
        elif [ -n "$saved" ]; then
            break
        fi
        sleep 0.1  # a poll bounded by the save's signs of progress
    done
    echo "$saved"
}

# The dialog offers the Pictures folder and a name: take them.
open_save_dialog
accept_dialog
saved=$(wait_saved)
[ -n "$saved" ] || fail "no picture saved in Pictures"
name=$(basename "$saved")
[[ $name =~ ^Fractal\ Ulbo\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.png$ ]] || fail "unexpected name '$name'"
[ "$(identify -format '%m %w %h' "$saved")" = "PNG $WIDTH $HEIGHT" ] || fail "not a ${WIDTH}x${HEIGHT} PNG: $(identify "$saved")"
identify -verbose "$saved" | grep -q 'Title: Fractal Ulbo' || fail "no title in the PNG"
identify -verbose "$saved" | grep -q 'Camera: eye ' || fail "no camera in the PNG"
echo "Guardar imagen saved '$name'"

# A larger size is a file type of the dialog: from the name, Tab to them and
# Down once for 1920 x 1080 (or the first of a sanitizer run's smaller sizes,
# RIVAROZ_PICTURE_SIZES). A new second gives a new name.
larger_size=${RIVAROZ_PICTURE_SIZES:-1920x1080}
larger_size=${larger_size%%,*}
wait_for '[ "$(date +%H.%M.%S)" != "$(sed -E "s/.* ([0-9.]{8})\\.png$/\\1/" <<<"$name")" ]' 3 ||
    fail "the clock does not move on"
open_save_dialog
xdotool key Tab Down
accept_dialog
larger=$(wait_saved "$saved")
[ -n "$larger" ] || fail "no second picture saved in Pictures"
[ "$(identify -format '%m %wx%h' "$larger")" = "PNG $larger_size" ] || fail "not a $larger_size PNG: $(identify "$larger")"
identify -verbose "$larger" | grep -q 'Title: Fractal Ulbo' || fail "no title in the larger PNG"
echo "Guardar imagen saved '$(basename "$larger")' at $larger_size as chosen in the dialog"

# A name typed without a suffix gets ".png".
open_save_dialog
xdotool key ctrl+a
xdotool type --delay 20 vista
accept_dialog
wait_saved "$saved" "$larger" >/dev/null
[ "$(identify -format '%m' "$work/home/Pictures/vista.png" 2>/dev/null)" = PNG ] ||
    fail "a name typed without a suffix did not give vista.png: $(ls "$work/home/Pictures")"
echo "a name typed without a suffix was saved as vista.png"

# A name typed with another picture format's extension: that format.
open_save_dialog
xdotool key ctrl+a
xdotool type --delay 20 hoxtel.jpg
xdotool key Return
wait_for '[ -s "$work/home/Pictures/hoxtel.jpg" ]' 60
wait_for '[ "$(identify -format %m "$work/home/Pictures/hoxtel.jpg" 2>/dev/null)" = JPEG ]' 10 ||
    fail "hoxtel.jpg is not a JPEG: $(ls "$work/home/Pictures")"
echo "a name typed as hoxtel.jpg was saved as a JPEG under that name"

screen=$(xdotool getdisplaygeometry)
xdotool mousemove "$centre_x" "$centre_y" click --repeat 2 --delay 80 1
for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH $HEIGHT" = "$screen" ] && break
    sleep 0.05  # a bounded poll of the window's size
done
[ "$WIDTH $HEIGHT" = "$screen" ] || fail "a double click did not fill the screen ($WIDTH $HEIGHT)"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH $HEIGHT" = "640 480" ] && break
    sleep 0.05  # a bounded poll of the window's size
done
[ "$WIDTH $HEIGHT" = "640 480" ] || fail "a second double click did not restore the window ($WIDTH $HEIGHT)"
echo "a double click fills the screen and another restores the window"

end_program
echo "7 passed, 0 failed"

#!/bin/bash
# A saved view opened again in a Windows fractal program under Wine: a
# picture of the next fractal saved through the menu, paused; then, on
# another fractal moved by a drag, that file opened through "Abrir vista…",
# and a program started with that file named on its command line: each must
# go to the saved fractal and pause there, and the picture it saves from there
# is the first one, pixel for pixel.
#
#   windows_view_end_to_end.sh <folder with doda6.exe>
#
# Uses $WINEPREFIX and $DISPLAY when both are set (as run_wine_tests.sh does),
# otherwise makes its own prefix and virtual display. Exits 77 (skipped) when
# Wine or the X tools are missing.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in wine winepath xdotool compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
. "$here/../../tests/windows/wine_env.sh"
. "$here/../../tests/e2e/wait_for.sh"

work=$(mktemp -d /tmp/fractal-view.XXXXXX)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    wine_stop_own_session
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

wine_session_unless_given "$work/prefix" || fail "no virtual display"

pictures=$(wine_empty_pictures)
mkdir -p "$work/program"
cp "$bin/doda6.exe" "$work/program/"

visible_windows() { xdotool search --onlyvisible --classname 'doda6.exe' 2>/dev/null | wc -l; }
title() { xdotool getwindowname "$window" 2>/dev/null; }

# start LOG [ARG]: the program, its window and the window's middle.
start() {
    wine "$work/program/doda6.exe" "${@:2}" >"$work/$1" 2>&1 &
    app=$!
    window=$(wait_for_window '^Fractal ' 30) || fail "no fractal window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    centre_x=$((X + WIDTH / 2))
    centre_y=$((Y + HEIGHT / 2))
}
# menu KEYS...: a right click, then the keys in the menu it opens.
menu() {
    local before
    before=$(visible_windows)
    xdotool mousemove "$centre_x" "$centre_y" click 3
    wait_for '[ "$(visible_windows)" -gt "$before" ]' 5 || fail "a right click opened no menu"
    xdotool key "$@"
}
# save: Guardar imagen… at the window's size (the dialog's first file type),
# into an empty Pictures; waits until the file is whole and the title is the
# window's own again.
save() {
    menu Up Up Up Up Return  # Salir, Copiar imagen, Abrir vista…, Guardar imagen…
    local dialog name=$(title)
    dialog=$(wait_for_window '^Guardar imagen$' 10) || fail "Guardar imagen… opened no dialog"
    wait_for '[ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$dialog" ]' 10 ||
        fail "the dialog does not take the keyboard"
    xdotool key Return
    # A PNG is whole once its last chunk, IEND, is written.
    wait_for 'compgen -G "$pictures/*.png" >/dev/null &&
              [ "$(tail -c 8 "$pictures"/*.png | head -c 4)" = IEND ] && [ "$(title)" = "$name" ]' 120 ||
        fail "the picture was not saved: $(ls "$pictures"), title '$(title)'"
}
# quit: Salir, and the program ends with status 0.
quit() {
    menu Up Return
    wait_for '! kill -0 "$app" 2>/dev/null' 20 || fail "Salir did not end the program"
    wait "$app" || fail "the program ended with status $?"
    app=""
}

start first.log
menu Down Return  # Siguiente fractal
wait_for '[ "$(title)" = "Fractal Nubrel" ]' 10 || fail "Siguiente fractal did not switch"
menu Down Down Return  # Pausa
save
saved=("$pictures"/*.png)
[ -f "${saved[0]}" ] || fail "no picture saved in Pictures"
mv "${saved[0]}" "$work/saved.png"
quit
echo "ok   a paused picture of Fractal Nubrel saved through the menu"

# Another fractal and another camera, then the saved view opened through
# "Abrir vista…": the system's open dialog, the file's name typed in it.
start menu.log
menu Down Return  # Siguiente fractal
wait_for '[ "$(title)" = "Fractal Nubrel" ]' 10 || fail "Siguiente fractal did not switch"
menu Down Return
wait_for '[ "$(title)" != "Fractal Nubrel" ]' 10 || fail "a second Siguiente fractal did not switch"
xdotool mousemove "$centre_x" "$centre_y" mousedown 1 mousemove $((centre_x + 60)) $((centre_y + 20)) mouseup 1
menu Up Up Up Return  # Salir, Copiar imagen, Abrir vista…
dialog=$(wait_for_window '^Abrir vista$' 10) || fail "Abrir vista… opened no dialog"
wait_for '[ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$dialog" ]' 10 ||
    fail "the open dialog does not take the keyboard"
xdotool type --delay 20 "$(winepath -w "$work/saved.png")"
xdotool key Return
wait_for '[ "$(title)" = "Fractal Nubrel" ]' 30 ||
    fail "opened through the menu, the view did not come back: '$(title)'"
save
again=("$pictures"/*.png)
differing=$(compare -metric AE "$work/saved.png" "${again[0]}" null: 2>&1 | cut -d' ' -f1)
[ "$differing" = 0 ] || fail "the view opened through the menu differs from the saved picture in $differing pixels"
rm -f "$pictures"/*.png
quit
echo "ok   opened through Abrir vista…, after another fractal and a drag, the view saves the same picture"

start second.log "$(winepath -w "$work/saved.png")"
wait_for '[ "$(title)" = "Fractal Nubrel" ]' 30 ||
    fail "named on the command line, the view did not open: '$(title)'"
save
again=("$pictures"/*.png)
[ -f "${again[0]}" ] || fail "no second picture saved in Pictures"
differing=$(compare -metric AE "$work/saved.png" "${again[0]}" null: 2>&1 | cut -d' ' -f1)
[ "$differing" = 0 ] || fail "the view opened again differs from the saved picture in $differing pixels"
quit
echo "ok   named on the command line, the view opens paused and saves the same picture"

#!/usr/bin/env bash
# The launcher starting a bundled fractal program: with nothing installed at
# c:\doda, "Fractal &Kortiva" opens the doda6.exe built beside the launcher;
# it draws, a key switches it to the next fractal, Esc closes it. Settings
# that Qt would abort or crash on end in one line instead.
# Usage: run_e2e_fractal.sh <rivaroz binary>
set -u
launcher=$1
source "$(dirname "$0")/x11_session.sh"
command -v import >/dev/null || { echo "SKIP: import is not installed"; exit 77; }

export WINEPREFIX=$work/empty-prefix   # holds no program: the bundled ones answer
mkdir -p "$WINEPREFIX"

start_launcher "$launcher" "$work/launcher.log"
wait_for 'is_active "$strip"' 5

check "Alt+G opens a drop-down" open_popup alt+g
xdotool key k
check "Fractal Kortiva opens" wait_for '[ -n "$(window_named "Fractal Kortiva")" ]' 20
fractal=$(window_named "Fractal Kortiva")
check "it has the focus" wait_for 'is_active "$fractal"' 5
# A drawn frame has many colours; an empty window has one.
colours() { import -window "$1" png:- 2>/dev/null | convert - -format %k info:; }
check "it draws a frame" wait_for '[ "$(colours "$fractal")" -gt 100 ]' 10
check "the launcher stays usable" kill -0 "$launcher_pid"

xdotool key space
check "a key switches to Fractal Nubrel" wait_for '[ "$(xdotool getwindowname "$fractal" 2>/dev/null)" = "Fractal Nubrel" ]' 10
xdotool key Escape
check "Esc closes it" wait_for '! is_viewable "$fractal"' 10

wait_for 'is_active "$strip"' 5 || xdotool windowactivate --sync "$strip"
xdotool key alt+s
await_launcher_end
check "Alt+S ends the launcher" [ "$launcher_status" != running ]
check "  ... with exit status 0" [ "$launcher_status" = 0 ]

# Settings Qt itself would abort or crash on: one line each instead.
fractal_program=$(dirname "$launcher")/doda6.exe
for program in "$launcher" "$fractal_program"; do
  name=$(basename "$program")
  env -i PATH="$PATH" HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY.1" \
    "$program" >"$work/odd.out" 2>"$work/odd.err"
  status=$?
  check "$name on screen 1 of a server with one screen: status 1 (got $status)" [ "$status" = 1 ]
  check "  ... and one line naming the display (got [$(cat "$work/odd.err")])" \
    [ "$(cat "$work/odd.err")" = "$name: no se pudo abrir la pantalla \"$DISPLAY.1\"." ]
done
for factor in -1 0; do
  env -i PATH="$PATH" HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" \
    QT_SCALE_FACTOR="$factor" RIVAROZ_FRAME_LOG="$work/frames$factor.log" \
    "$fractal_program" >"$work/odd.out" 2>"$work/odd.err" &
  odd_pid=$!
  pids+=($odd_pid)
  check "QT_SCALE_FACTOR=$factor: the fractal window draws" \
    wait_for '[ -n "$(window_named "Fractal Kortiva")" ] && grep -q "^frame " "$work/frames$factor.log" 2>/dev/null' 20
  check "  ... and keeps running" kill -0 "$odd_pid"
  check "  ... after one line saying the factor is ignored (got [$(head -n 1 "$work/odd.err")])" \
    [ "$(head -n 1 "$work/odd.err")" = "doda6.exe: QT_SCALE_FACTOR=\"$factor\" no es un número positivo; se ignora." ]
  kill "$odd_pid" 2>/dev/null
  wait "$odd_pid" 2>/dev/null
  wait_for '[ -z "$(window_named "Fractal Kortiva")" ]' 5
done

check_no_sanitizer_report "$work/launcher.log"

echo "e2e fractal: $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Settings Qt itself would abort or crash on end in one line instead, for the
# launcher and a fractal program on a live X server: a screen the server
# lacks, and a scale factor that is not a positive number.
# Usage: run_e2e_odd_settings.sh <rivaroz binary> <doda6.exe>
set -u
launcher=$1
fractal_program=$2
source "$(dirname "$0")/x11_session.sh"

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
  check "  ... and its window goes when it is ended" wait_for '[ -z "$(window_named "Fractal Kortiva")" ]' 5
  check_no_sanitizer_report "$work/odd.err"
done

echo "e2e odd settings: $failures failed"
[ "$failures" -eq 0 ] || exit 1

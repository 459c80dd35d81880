#!/usr/bin/env bash
# The launcher starting a bundled fractal program: with nothing installed at
# c:\doda, "Fractal &Kortiva" opens the doda6.exe built beside the launcher;
# it draws, a key switches it to the next fractal, Esc closes it.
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

check_no_sanitizer_report "$work/launcher.log"

echo "e2e fractal: $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# The launcher as a user meets it: start-up windows, a fractal started from the
# keyboard, a program that cannot start, a click on the splash, and the exit.
# Usage: run_e2e.sh <rivaroz binary> <record_start stub>
# X11_DPI=144 runs it on a display of 144 DPI (Xft.dpi) instead of 96.
# Exits 77 when ImageMagick is missing and the screenshot checks cannot run.
set -u
launcher=$1
stub=$2
source "$(dirname "$0")/x11_session.sh"
# The windows' places and sizes, written out from their twips for each
# display resolution: a pixel is 15 twips at 96 DPI and 10 at 144, rounded
# half away from zero. (The strip's height follows the menu bar's font.)
case "${X11_DPI:-96}" in
  96)  strip_x=1 strip_width=634 splash_at="17 90" help_at="127 81" card_at="117 5" card_size="400 464"
       farewell="20 98 599 226" blank_panel="24 112 337 121" ;;
  144) strip_x=2 strip_width=951 splash_at="26 135" help_at="191 122" card_at="176 8" card_size="600 696"
       farewell="30 147 899 339" blank_panel="38 170 500 176" ;;
  *) echo "FAIL: no expected geometry at $X11_DPI DPI"; exit 1 ;;
esac
read -r card_width card_height <<<"$card_size"
read -r blank_x blank_y blank_width blank_height <<<"$blank_panel"
screenshots=1
command -v import >/dev/null && command -v convert >/dev/null || {
  echo "SKIP: ImageMagick is not installed: the screenshot checks do not run"
  screenshots=0
}

export WINEPREFIX=$work/prefix RIVAROZ_STUB_RECORDS=$work/records
mkdir -p "$WINEPREFIX/drive_c/doda" "$RIVAROZ_STUB_RECORDS"
cp "$stub" "$WINEPREFIX/drive_c/doda/doda6.exe"
mkdir "$WINEPREFIX/drive_c/doda/doda0.exe"   # a folder where a program should be

# box_picture <png>: the client area of the message box on screen, once it
# is active and two pictures in a row agree (it has finished painting).
box_picture() {
  [ "$screenshots" = 1 ] || return 1
  local box
  box=$(window_named RIVAROZ)
  wait_for "is_active $box" 5
  import -window "$box" "$1.last" 2>/dev/null
  for _ in $(seq 40); do
    import -window "$box" "$1" 2>/dev/null
    same_picture "$1" "$1.last" && return 0
    mv "$1" "$1.last"
  done
  return 1
}
# reference_box <name> <text>: shows the launcher's message box with that
# text in a program of its own, pictures it, closes it and prints the
# picture's path.
reference_box() {
  local picture=$work/message-reference-$1.png
  shift
  "$RIVAROZ_SHOW_MESSAGE" "$1" >/dev/null 2>&1 &
  local pid=$!
  wait_for '[ -n "$(window_named RIVAROZ)" ]' && box_picture "$picture"
  xdotool key Return
  wait_for '! kill -0 '"$pid"' 2>/dev/null' || kill "$pid"
  echo "$picture"
}
same_picture() {
  [ -s "$1" ] && [ -s "$2" ] && [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
# Both pictured, and not alike.
different_pictures() {
  [ -s "$1" ] && [ -s "$2" ] && ! same_picture "$1" "$2"
}

records() { find "$RIVAROZ_STUB_RECORDS" -maxdepth 1 -type f ! -name '.*' | wc -l; }

# Start-up: the strip, active, in the top-left corner, and the splash.
start_launcher "$launcher" "$work/launcher.log"
check "the splash appears" wait_for '[ -n "$(window_named Form3)" ]'
splash=$(window_named Form3)
check "the strip is the active window" wait_for 'is_active "$strip"'
# Its area below the menu bar starts at (15, 630) twips, 9510 wide: on a
# 96 DPI screen (1, 42) and 634 pixels, with the menu bar just above.
read -r x y width height <<<"$(client_geometry "$strip")"
if [ "${X11_DPI:-96}" = 96 ]; then
  check "the strip lies in the top-left corner: menu bar at x 1, ending at y 42, 634 wide (got $x $y $width $height)" \
    [ "$x $((y + height)) $width" = "1 42 634" ]
else
  check "the strip lies at the left: menu bar at x $strip_x, $strip_width wide (got $x $y $width $height)" \
    [ "$x $width" = "$strip_x $strip_width" ]
fi
check "the splash client area is at ($splash_at)" [ "$(client_corner "$splash")" = "$splash_at" ]
check "the splash has no task-bar entry" bash -c "xprop -id $splash _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
check "the strip has a task-bar entry" bash -c "! xprop -id $strip _NET_WM_STATE | grep -q SKIP_TASKBAR"

# Alt+G, then K: "Fractal &Kortiva" starts doda6.exe with no arguments.
check "Alt+G opens a drop-down" open_popup alt+g
xdotool key k
check "Alt+G, K starts doda6.exe" wait_for '[ "$(records)" -ge 1 ]'
record=$(find "$RIVAROZ_STUB_RECORDS" -maxdepth 1 -type f ! -name '.*' | head -n 1)
check "it was started by its mapped path, with no arguments" \
  grep -qx "argv0=$WINEPREFIX/drive_c/doda/doda6.exe" "$record"
check "  ... and argc is 1" grep -qx "argc=1" "$record"
check "  ... in a session of its own" grep -qx "session_leader=1" "$record"
check "  ... with a start-up notification id" grep -q "^desktop_startup_id=." "$record"

# Alt+E, U: doda0.exe is a folder; a message names it and the strip goes on.
wait_for 'is_active "$strip"' 5
check "Alt+E opens a drop-down" open_popup alt+e
xdotool key u
check "a message box explains the failed start" wait_for '[ -n "$(window_named RIVAROZ)" ]'
box_picture "$work/message-launcher.png"
xdotool key Return
check "the message box closes" wait_for '[ -z "$(window_named RIVAROZ)" ]'
# X cannot read a message box's text; the launcher's own message box code,
# shown with the text written here, must give the very same picture, and
# with any other text a different one.
expected='No se pudo iniciar c:\doda\doda0.exe: es una carpeta, no un programa.'
reference=$(reference_box expected "$expected")
other_reference=$(reference_box other "${expected/doda0/doda6}")
check "the box and the two references are pictured" test -s "$work/message-launcher.png" -a -s "$reference" -a -s "$other_reference"
check "its text is \"$expected\"" same_picture "$work/message-launcher.png" "$reference"
check "  ... (a box with another path looks different)" \
  different_pictures "$work/message-launcher.png" "$other_reference"
check "the launcher is still running" kill -0 "$launcher_pid"

# A click on the splash hides it and activates the strip.
read -r sx sy <<<"$(client_corner "$splash")"
xdotool mousemove $((sx + 300)) $((sy + 100)) click 1
check "a click hides the splash" wait_for '! is_viewable "$splash"'
check "the strip is active again" wait_for 'is_active "$strip"'

# Alt+S shows the farewell window, unloads the strip and ends the program.
mark=$(watch_mark)
xdotool key alt+s
await_launcher_end
check "Alt+S ends the program" [ "$launcher_status" != running ]
check "  ... with exit status 0" [ "$launcher_status" = 0 ]
# The farewell window's client area: (300, 1470) twips, 8985 x 3390. It is
# known by that: it may go before its title can be read.
made_at=$(watched_since "$mark" "^created [0-9]+ $farewell\$" | head -n 1)
farewell_window=$(awk '{print $2}' <<<"$made_at")
check "on the way the farewell window is made, its client area and size $farewell" [ -n "$farewell_window" ]
[ -n "$farewell_window" ] || { echo "what the display saw after Alt+S:"; tail -n +"$((mark + 1))" "$watch_log"; }
line_of() { grep -nxF "$1" "$watch_log" | head -n 1 | cut -d: -f1; }
check "  ... before the strip goes" \
  [ "$(line_of "$made_at")" -lt "$(line_of "$(watched_since "$mark" "^unmapped $strip " | head -n 1)")" ]

# The help window and the About card, on a second run of the launcher.
colours_in() {  # colours_in x y width height: distinct colours on screen there
  import -window root -crop "$3x$4+$1+$2" png:- 2>/dev/null | convert - -format %k info:
}
window_titled() {  # like window_named, but the title's case must match too
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && { echo "$id"; return; }
  done
}
start_launcher "$launcher" "$work/launcher2.log"
wait_for 'is_active "$strip"' 5
help_window() { xdotool search --onlyvisible --name '^DODA$' 2>/dev/null | grep -vx "$strip" | head -n 1; }

# Alt+A opens the help window with the blank panel over the topic panels.
xdotool key alt+a
check "Alt+A opens the help window" wait_for '[ -n "$(help_window)" ]'
help=$(help_window)
check "the help window is active" wait_for 'is_active "$help"'
check "its client area is at ($help_at)" [ "$(client_corner "$help")" = "$help_at" ]
check "it has a task-bar entry" bash -c "! xprop -id $help _NET_WM_STATE | grep -q SKIP_TASKBAR"
read -r hx hy <<<"$(client_corner "$help")"
if [ "$screenshots" = 1 ]; then
  # Painted first (its labels and lists show many colours), then looked at.
  read -r _ _ hw hh <<<"$(client_geometry "$help")"
  check "the help window is painted" wait_for '[ "$(colours_in "$hx" "$hy" "$hw" "$hh")" -gt 20 ]' 5
  check "the blank panel shows no text" \
    [ "$(colours_in $((hx + blank_x)) $((hy + blank_y)) "$blank_width" "$blank_height")" -eq 1 ]
fi

# A topic picked from the list with the keyboard shows its panel.
check "Alt+Down opens the topic list" open_popup alt+Down
xdotool key Down Down Down Return
if [ "$screenshots" = 1 ]; then
  check "the picked topic's text shows" \
    wait_for '[ "$(colours_in $((hx + blank_x)) $((hy + blank_y)) "$blank_width" "$blank_height")" -gt 1 ]' 5
fi

# From a closed menu each Alt+C opens "Fractal &C" (the other heading with
# C, "A&cerda de ....", opens a window, not a drop-down), so Alt+C then I
# always starts Fractal Dilka.
timeout 20 xdotool windowactivate --sync "$strip"
for press in 1 2 3; do
  check "Alt+C press $press from a closed menu opens the drop-down" open_popup alt+c
  xdotool key Escape
  wait_for '[ -z "$(popup)" ]' 5
done
check "  ... and never the About card" [ -z "$(window_titled Doda)" ]
cp "$stub" "$WINEPREFIX/drive_c/doda/doda4.exe"
started=$(records)
check "Alt+C once more opens the drop-down" open_popup alt+c
xdotool key i
check "  ... where I starts doda4.exe" wait_for '[ "$(records)" -gt "$started" ]'
check "  ... by its mapped path" bash -c "grep -lx 'argv0=$WINEPREFIX/drive_c/doda/doda4.exe' '$RIVAROZ_STUB_RECORDS'/* >/dev/null"

# "A&cerda de ...." shares C with "Fractal &C": the first Alt+C opens that
# drop-down, the second goes on to the About card.
timeout 20 xdotool windowactivate --sync "$strip"
check "the first Alt+C opens a drop-down" open_popup alt+c
xdotool key alt+c
if ! wait_for '[ -n "$(window_titled Doda)" ]'; then
  echo "FAIL - Alt+C twice opens the About card; shown instead:"
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "  $id '$(xdotool getwindowname "$id")'"; done
  echo "  pop-up: '$(popup)', active: $(xdotool getactivewindow 2>/dev/null)"
  tail -n 12 "$watch_log" | sed 's/^/  /'
  failures=$((failures + 1))
else
  echo "ok   - Alt+C twice opens the About card"
fi
card=$(window_titled Doda)
card=${card:-none}   # the checks on it then fail rather than ask about no window
check "the card is active" wait_for 'is_active "$card"'
check "its client area is at ($card_at)" [ "$(client_corner "$card")" = "$card_at" ]
check "  ... $card_width x $card_height pixels" \
  bash -c "xwininfo -id $card | grep -q 'Width: $card_width\$' && xwininfo -id $card | grep -q 'Height: $card_height\$'"
check "it has no task-bar entry" bash -c "xprop -id $card _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
if [ "$screenshots" = 1 ] && [ "$card" != none ]; then
  read -r cx cy <<<"$(client_corner "$card")"
  check "the emblem is drawn" [ "$(colours_in "$cx" "$cy" "$card_width" "$card_height")" -gt 20 ]
fi
xdotool key alt+c
check "Alt+C on the card closes it" wait_for '[ -z "$(window_titled Doda)" ]'
check "the help window is still open" is_viewable "$help"
check "the launcher is still running" kill -0 "$launcher_pid"

timeout 20 xdotool windowactivate --sync "$strip"
xdotool key alt+s
await_launcher_end
check "Alt+S ends the program with help open" [ "$launcher_status" != running ]
check "  ... with exit status 0" [ "$launcher_status" = 0 ]

check_no_sanitizer_report "$work/launcher.log" "$work/launcher2.log"

echo "e2e: $failures failed"
[ "$failures" -eq 0 ] || exit 1
[ "$screenshots" = 1 ] || exit 77

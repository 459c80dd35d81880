#!/usr/bin/env bash
# The installed tree as a user gets it, then the installed launcher under
# Xvfb with real key presses. The tree comes from `cmake --install` into a
# temporary DESTDIR, or, given a .deb, from unpacking the package. With
# nothing at c:\doda and a fresh HOME and WINEPREFIX, Alt+G K must start the
# fractal program installed in libexec/rivaroz.
# Usage: installed_launcher_e2e.sh <build dir> | --deb <package> <build dir>
# RIVAROZ_SHOT=file.png keeps a screenshot of the screen with both windows.
set -u
source "$(dirname "$0")/../e2e/x11_session.sh"

root=$work/root
if [ "$1" = "--deb" ]; then
  what="unpacking $2"
  dpkg-deb -x "$2" "$root" >"$work/install.log" 2>&1
else
  what="cmake --install $1"
  DESTDIR=$root cmake --install "$1" --prefix /usr >"$work/install.log" 2>&1
fi
if [ $? -ne 0 ]; then
  cat "$work/install.log"
  echo "FAIL - $what"
  exit 1
fi
bin=$root/usr/bin
libexec=$root/usr/libexec/rivaroz
mapfile -t programs <"${3:-$1}/fractal_programs.txt"  # the build dir is last

check "the launcher is installed as bin/rivaroz" test -x "$bin/rivaroz"
missing=0
for program in "${programs[@]}"; do
  [ -x "$libexec/$program.exe" ] || { echo "  missing: libexec/rivaroz/$program.exe"; missing=1; }
done
check "the eleven fractal programs are in libexec/rivaroz" test "$missing" -eq 0
check "no fractal program is on PATH" test -z "$(ls "$bin" | grep -v '^rivaroz$')"

# A user's first start: an empty home and an empty Wine prefix.
export HOME=$work/home
export WINEPREFIX=$work/home/.wine
mkdir -p "$WINEPREFIX"

start_launcher "$bin/rivaroz" "$work/launcher.log"
wait_for 'is_active "$strip"' 5 || xdotool windowactivate --sync "$strip"

xdotool key alt+g
sleep 0.5
xdotool key k
check "Fractal Kortiva opens" wait_for '[ -n "$(window_named "Fractal Kortiva")" ]' 20
fractal=$(window_named "Fractal Kortiva")
if [ -n "$fractal" ]; then
  started=$(readlink "/proc/$(xdotool getwindowpid "$fractal")/exe")
  check "it is the installed doda6.exe ($started)" test "$started" = "$libexec/doda6.exe"
  colours() { import -window "$1" png:- 2>/dev/null | convert - -format %k info:; }
  command -v import >/dev/null && check "it draws a frame" wait_for '[ "$(colours "$fractal")" -gt 100 ]' 10
  [ -n "${RIVAROZ_SHOT:-}" ] && import -window root "$RIVAROZ_SHOT"
  xdotool key Escape
  check "Esc closes it" wait_for '[ -z "$(window_named "Fractal Kortiva")" ]' 10
fi
check "the launcher stays up" kill -0 "$launcher_pid"
check "nothing is written into the Wine prefix" test -z "$(ls -A "$WINEPREFIX")"

wait_for 'is_active "$strip"' 5 || xdotool windowactivate --sync "$strip"
xdotool key alt+s
check "Alt+S ends the launcher" wait_for '! kill -0 $launcher_pid 2>/dev/null'

[ "$failures" -eq 0 ] || cat "$work/launcher.log"
echo "installed launcher: $failures failed"
[ "$failures" -eq 0 ]

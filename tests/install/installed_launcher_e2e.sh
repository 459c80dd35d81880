#!/usr/bin/env bash
# The launcher starting a bundled fractal program, with real key presses under
# Xvfb, in each place it comes from: the build tree, an install by
# `cmake --install` into a temporary DESTDIR, or an unpacked .deb. With
# nothing at c:\doda and a fresh HOME and WINEPREFIX, Alt+G K must start the
# doda6.exe that came with the launcher; it draws, a key switches it to the
# next fractal, Esc closes it, and Alt+S ends the launcher with status 0.
# Installed, the launcher is started the way a desktop starts it, by its menu
# entry's Exec line, and its windows' WM_CLASS class is the entry's
# StartupWMClass.
# Usage: installed_launcher_e2e.sh <build dir> | --deb <package> <build dir> | --build-tree <build dir>
# RIVAROZ_SHOT=file.png keeps a screenshot of the screen with both windows.
set -u
source "$(dirname "$0")/../e2e/x11_session.sh"
command -v import >/dev/null && command -v convert >/dev/null ||
  { echo "SKIP: ImageMagick is not installed"; exit 77; }

root=$work/root
installed=1
case "$1" in
  --deb)
    what="unpacking $2"
    dpkg-deb -x "$2" "$root" >"$work/install.log" 2>&1 ;;
  --build-tree)
    what="the build tree $2"
    installed=0
    [ -x "$2/bin/rivaroz" ] >"$work/install.log" 2>&1 ;;
  *)
    what="cmake --install $1"
    DESTDIR=$root cmake --install "$1" --prefix /usr >"$work/install.log" 2>&1 ;;
esac
if [ $? -ne 0 ]; then
  cat "$work/install.log"
  echo "FAIL - $what"
  exit 1
fi
echo "     $what"
if [ "$installed" = 1 ]; then
  bin=$root/usr/bin
  programs_dir=$root/usr/libexec/rivaroz
  mapfile -t programs <"${3:-$1}/fractal_programs.txt"  # the build dir is last
  check "the launcher is installed as bin/rivaroz" test -x "$bin/rivaroz"
  missing=0
  for program in "${programs[@]}"; do
    [ -x "$programs_dir/$program.exe" ] || { echo "  missing: libexec/rivaroz/$program.exe"; missing=1; }
  done
  check "the eleven fractal programs are in libexec/rivaroz" test "$missing" -eq 0
  check "no fractal program is on PATH" test -z "$(ls "$bin" | grep -v '^rivaroz$')"
else
  bin=$2/bin
  programs_dir=$2/bin
fi

# A user's first start: an empty home and an empty Wine prefix.
export HOME=$work/home
export WINEPREFIX=$work/home/.wine
mkdir -p "$WINEPREFIX"

if [ "$installed" = 1 ]; then
  # As a desktop does: the entry's Exec line, its field codes dropped, the
  # program looked up on PATH.
  entry=$root/usr/share/applications/org.rivaroz.Rivaroz.desktop
  check "the menu entry is installed" test -f "$entry"
  exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed -E 's/ ?%[fFuUdDnNickvm]//g')
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry" | head -n 1)
  check "it has an Exec line ($exec_line) and a StartupWMClass ($wm_class)" test -n "$exec_line" -a -n "$wm_class"
  PATH="$bin:$PATH" sh -c "exec $exec_line" >"$work/launcher.log" 2>&1 &
  launcher_pid=$!
  pids+=($launcher_pid)
  check "the menu strip appears" wait_for '[ -n "$(window_named DODA)" ]'
  strip=$(window_named DODA)
  check "the launcher started is bin/rivaroz" \
    test "$(readlink "/proc/$launcher_pid/exe")" = "$bin/rivaroz"
  splash=$(window_named Form3)
  for window in "$strip" "$splash"; do
    class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/.*= "[^"]*", "\(.*\)"$/\1/p')
    check "window $window's WM_CLASS class is the StartupWMClass ($class)" test "$class" = "$wm_class"
  done
else
  start_launcher "$bin/rivaroz" "$work/launcher.log"
fi
wait_for 'is_active "$strip"' 5 || xdotool windowactivate --sync "$strip"

check "Alt+G opens a drop-down" open_popup alt+g
xdotool key k
check "Fractal Kortiva opens" wait_for '[ -n "$(window_named "Fractal Kortiva")" ]' 20
fractal=$(window_named "Fractal Kortiva")
if [ -n "$fractal" ]; then
  started=$(readlink "/proc/$(xdotool getwindowpid "$fractal")/exe")
  check "it is the doda6.exe that came with the launcher ($started)" test "$started" = "$programs_dir/doda6.exe"
  check "it has the focus" wait_for 'is_active "$fractal"' 5
  # A drawn frame has many colours; an empty window has one.
  colours() { import -window "$1" png:- 2>/dev/null | convert - -format %k info:; }
  check "it draws a frame" wait_for '[ "$(colours "$fractal")" -gt 100 ]' 10
  [ -n "${RIVAROZ_SHOT:-}" ] && import -window root "$RIVAROZ_SHOT"
  xdotool key space
  check "a key switches to Fractal Nubrel" \
    wait_for '[ "$(xdotool getwindowname "$fractal" 2>/dev/null)" = "Fractal Nubrel" ]' 10
  xdotool key Escape
  check "Esc closes it" wait_for '! is_viewable "$fractal"' 10
fi
check "the launcher stays up" kill -0 "$launcher_pid"
check "nothing is written into the Wine prefix" test -z "$(ls -A "$WINEPREFIX")"

wait_for 'is_active "$strip"' 5 || xdotool windowactivate --sync "$strip"
xdotool key alt+s
await_launcher_end
check "Alt+S ends the launcher" [ "$launcher_status" != running ]
check "  ... with exit status 0" [ "$launcher_status" = 0 ]
check_no_sanitizer_report "$work/launcher.log"

[ "$failures" -eq 0 ] || cat "$work/launcher.log"
echo "launcher starts fractal ($what): $failures failed"
[ "$failures" -eq 0 ]

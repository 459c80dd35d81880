# Helpers for driving a program on a private X server: sourced by the
# end-to-end scripts. Starts Xvfb (X11_SCREEN, 1280x1024 unless set; X11_DPI
# sets Xft.dpi) and openbox on a free display and cleans up on exit.

for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/session_base.sh"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display itself and writes its number to fd 3, so that
# sessions started side by side never clash.
# -noreset: by default the server resets when its last client leaves, and a
# client connecting meanwhile (openbox, just after the probe below) is refused.
Xvfb -displayfd 3 -screen 0 "${X11_SCREEN:-1280x1024}x24" -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do [ -s "$work/display" ] && break; kill -0 "${pids[-1]}" 2>/dev/null || break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb chose no display"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
# A loaded machine can take seconds to bring up either; without them every
# later check would fail for a reason that is not the program's.
for _ in $(seq 600); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
xprop -root >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start on $DISPLAY"; cat "$work/xvfb.log"; exit 1; }
# X11_DPI: the display's resolution as toolkits read it (Xft.dpi).
if [ -n "${X11_DPI:-}" ]; then
  xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$X11_DPI")"
fi
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "FAIL: openbox did not start on $DISPLAY"; cat "$work/openbox.log"; exit 1; }

# window_watch, when the test names it (RIVAROZ_WINDOW_WATCH), logs every
# window made and shown on the display, so that one that lives a moment only
# is seen too.
watch_log=$work/windows.log
: >"$watch_log"
if [ -n "${RIVAROZ_WINDOW_WATCH:-}" ]; then
  "$RIVAROZ_WINDOW_WATCH" >"$watch_log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -qx watching "$watch_log" && break; sleep 0.05; done
fi
# The number of lines logged so far, to look at what comes after.
watch_mark() { wc -l <"$watch_log"; }
# The lines logged after mark $1 that match the extended pattern $2.
watched_since() { tail -n +"$(($1 + 1))" "$watch_log" | grep -E "$2"; }

# The id of the mapped window whose title is exactly $1, or nothing.
window_named() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do echo "$id"; return; done
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The client area's top-left corner on the screen, as "x y".
client_corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
# The client area on the screen, as "x y width height".
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                           /  Width:/{w=$2} /  Height:/{h=$2} END{print x, y, w, h}'
}

# A visible pop-up (a drop-down menu or a list) of the launcher: a window of
# its own at the top of the display that the window manager does not frame.
popup() { xdotool search --onlyvisible --maxdepth 1 --classname '^rivaroz$' 2>/dev/null | head -n 1; }
# Whether the pop-up holds the keyboard and so takes the next key; known
# where window_watch is at hand.
popup_takes_keys() { [ -z "${RIVAROZ_WINDOW_WATCH:-}" ] || "$RIVAROZ_WINDOW_WATCH" --keyboard-grabbed; }
# Presses the keys $1 and waits for the pop-up they open, rather than for a
# time that a loaded machine may not keep.
open_popup() {
  wait_for '[ -z "$(popup)" ]' 5
  xdotool key "$1"
  wait_for '[ -n "$(popup)" ] && popup_takes_keys' 5
}

# Starts the launcher ($1) with its output in $2 and waits for its menu strip.
# Sets launcher_pid and strip.
start_launcher() {
  "$1" >"$2" 2>&1 &
  launcher_pid=$!
  pids+=($launcher_pid)
  check "the menu strip appears" wait_for '[ -n "$(window_named DODA)" ]'
  strip=$(window_named DODA)
}

# In a sanitizer build a report ends the program that made it; this also
# catches one from a program the launcher started, which writes to its log.
check_no_sanitizer_report() {  # check_no_sanitizer_report log...
  check "no sanitizer report in the programs' output" bash -c '! grep -hE -A30 "(Address|Leak|Thread|UndefinedBehavior)Sanitizer|runtime error:" "$@"' - "$@"
}

# Waits for the launcher to end by itself; sets launcher_status to its exit
# status, or to "running" when it has not ended within ten seconds.
await_launcher_end() {
  launcher_status=running
  if wait_for '! kill -0 $launcher_pid 2>/dev/null'; then
    wait "$launcher_pid"
    launcher_status=$?
  fi
}

#!/usr/bin/env bash
# The launcher in a Wayland session, under a headless weston with XWayland:
# it opens its windows on X11, where it can place them, unless the user chose
# a platform; without XWayland it runs natively and says nothing. Its windows
# carry the desktop entry's id either way.
# Usage: run_under_weston.sh LAUNCHER
set -u
launcher=$1

for tool in weston Xwayland xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "$0")/../e2e/session_base.sh"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=rivaroz-$$
weston --backend=headless-backend.so --socket="$socket" --xwayland --width=1280 --height=1024 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
if ! wait_for "grep -q 'xserver listening on display' '$work/weston.log'" 20; then
  echo "FAIL - weston with XWayland did not start:"; tail -n 20 "$work/weston.log"; exit 1
fi
xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
echo "weston on $socket, XWayland on $xwayland_display"
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

# start_launcher NAME [VAR=VALUE...]: the launcher with Wayland's protocol
# log on its error output. Sets launcher_pid.
start_launcher() {
  local name=$1; shift
  env "$@" WAYLAND_DEBUG=client "$launcher" >"$work/$name.out" 2>"$work/$name.err" &
  launcher_pid=$!
  pids+=($launcher_pid)
}
x11_strip_of() { DISPLAY=$xwayland_display xdotool search --all --onlyvisible --pid "$1" --name '^DODA$' 2>/dev/null; }
wayland_strip_in() { grep -q 'xdg_toplevel@[0-9]*\.set_title("DODA")' "$1"; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# With XWayland: an ordinary X11 window, and no Wayland connection at all.
start_launcher xwayland DISPLAY="$xwayland_display"
check "with XWayland the strip is an X11 window on $xwayland_display" wait_for '[ -n "$(x11_strip_of $launcher_pid)" ]' 15
strip=$(x11_strip_of "$launcher_pid")
check "the X11 strip is mapped" bash -c "DISPLAY=$xwayland_display xwininfo -id '$strip' | grep -q 'IsViewable'"
check "with XWayland the launcher speaks no Wayland" bash -c "! grep -q 'xdg_toplevel' '$work/xwayland.err'"
stop "$launcher_pid"

# The user's QT_QPA_PLATFORM wins: a native Wayland window named for the desktop entry.
start_launcher chosen DISPLAY="$xwayland_display" QT_QPA_PLATFORM=wayland
check "QT_QPA_PLATFORM=wayland gives a Wayland strip" wait_for "wayland_strip_in '$work/chosen.err'" 15
check "its windows carry the desktop entry id" \
  grep -q 'set_app_id("org.rivaroz.Rivaroz")' "$work/chosen.err"
check "and no X11 strip" test -z "$(x11_strip_of "$launcher_pid")"
stop "$launcher_pid"

# No XWayland: native, and nothing of the launcher's own on its error output.
start_launcher native -u DISPLAY
check "without XWayland the strip is a Wayland window" wait_for "wayland_strip_in '$work/native.err'" 15
check "without XWayland the launcher says nothing" bash -c "! grep -v '^\[' '$work/native.err' | grep -q ."
check "and it is still running" kill -0 "$launcher_pid"
stop "$launcher_pid"

# A DISPLAY that leads nowhere is no XWayland either.
unused_display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then unused_display=":$n"; break; fi
done
start_launcher stale DISPLAY="$unused_display"
check "with a DISPLAY that does not open the strip is a Wayland window" wait_for "wayland_strip_in '$work/stale.err'" 15
check "and the launcher says nothing" bash -c "! grep -v '^\[' '$work/stale.err' | grep -q ."
stop "$launcher_pid"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; tail -n 5 "$work"/*.err; exit 1; }

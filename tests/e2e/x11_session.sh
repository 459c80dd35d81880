# Helpers for driving a program on a private X server: sourced by the
# end-to-end scripts. Starts Xvfb and openbox on a free display and cleans up
# on exit.

for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/rivaroz-e2e.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

display=""
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "FAIL: no free X display"; exit 1; }
export DISPLAY=$display
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

failures=0
check() {  # check "what" command...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}

# Waits up to $2 seconds (default 10) for a shell condition.
wait_for() {
  local condition=$1 limit=${2:-10}
  local tries=$((limit * 20))
  for _ in $(seq "$tries"); do eval "$condition" && return 0; sleep 0.05; done
  return 1
}

# The id of the mapped window whose title is exactly $1, or nothing.
window_named() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do echo "$id"; return; done
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The client area's top-left corner on the screen, as "x y".
client_corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

# Starts the launcher ($1) with its output in $2 and waits for its menu strip.
# Sets launcher_pid and strip.
start_launcher() {
  "$1" >"$2" 2>&1 &
  launcher_pid=$!
  pids+=($launcher_pid)
  check "the menu strip appears" wait_for '[ -n "$(window_named DODA)" ]'
  strip=$(window_named DODA)
}

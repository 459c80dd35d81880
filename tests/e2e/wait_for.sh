# Waiting for what a program under test does, sourced by the end-to-end scripts.

# Waits up to $2 seconds (default 10) for a shell condition.
wait_for() {
  local condition=$1 limit=${2:-10}
  local tries=$((limit * 20))
  for _ in $(seq "$tries"); do eval "$condition" && return 0; sleep 0.05; done
  return 1
}

# Prints the first visible window whose title matches the pattern, once there
# is one; waits up to $2 seconds (default 10) and fails without one.
wait_for_window() {
  local pattern=$1 found=""
  wait_for 'found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1); [ -n "$found" ]' "${2:-10}" &&
    echo "$found"
}

# What every end-to-end script needs, sourced first: a scratch folder and the
# processes to stop on exit (both cleaned up), and the checks.

work=$(mktemp -d /tmp/rivaroz-e2e.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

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

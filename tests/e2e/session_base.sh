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

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

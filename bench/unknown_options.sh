#!/usr/bin/env bash
# Time for a program to refuse N unknown options, for N from 1,000 to 8,000,
# beside the time it takes to print its version (the cost of starting at
# all). Reading the command line should grow linearly: the 8,000/1,000 ratio
# near 8, not 64. A second program (an older build) is timed in the same run.
# Usage: unknown_options.sh PROGRAM [BASELINE_PROGRAM]
set -u
runs=${RUNS:-5}

# median_ms PROGRAM ARGUMENTS...: the median wall time of $runs runs, in ms.
median_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

options() { for i in $(seq "$1"); do printf -- '--unknown%d ' "$i"; done; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %10s' "program" "--version"
for n in 1000 2000 4000 8000; do printf ' %9s' "$n opts"; done
printf ' %12s\n' "8000/1000"
for program in "$@"; do
  printf '%-28s %8s ms' "$(basename "$(dirname "$program")")/$(basename "$program")" "$(median_ms "$program" --version)"
  declare -A took=()
  for n in 1000 2000 4000 8000; do
    # shellcheck disable=SC2046
    took[$n]=$(median_ms "$program" $(options "$n"))
    printf ' %6s ms' "${took[$n]}"
  done
  awk -v a="${took[1000]}" -v b="${took[8000]}" 'BEGIN { printf " %12.1f\n", (a > 0 ? b / a : 0) }'
  unset took
done

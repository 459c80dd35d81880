#!/bin/bash
# The marched fractals at 640x480 through two builds of bench_fractals, a
# baseline and a candidate, taking turns fractal by fractal so that the load
# of the machine weighs on both alike. Prints per fractal and kernel the median CPU
# milliseconds a frame (all threads together, the figure least moved by other
# programs), the median time on the clock, and the change.
# Usage: fractals/bench/compare.sh BASE-BUILD NEW-BUILD [rounds] [kernels...]
#   kernels: AVX-512 AVX2 portable (default: all three)
set -eu
base="$1/bin/bench_fractals"
new="$2/bin/bench_fractals"
rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
kernels=("$@")
[ ${#kernels[@]} -gt 0 ] || kernels=(AVX-512 AVX2 portable)
for bench in "$base" "$new"; do
    [ -x "$bench" ] || { echo "no $bench: build bench_fractals there first"; exit 1; }
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT
programs=(doda0 doda2 doda3 doda4 doda51 doda6 doda61 doda63 doda62)
for ((round = 0; round < rounds; ++round)); do
    for program in "${programs[@]}"; do
        for kernel in "${kernels[@]}"; do
            frames=2
            [ "$kernel" = portable ] && frames=1
            # Alternate which build goes first.
            if ((round % 2 == 0)); then order=(base new); else order=(new base); fi
            for which in "${order[@]}"; do
                bench=$base
                [ "$which" = new ] && bench=$new
                "$bench" --kernels --kernel "$kernel" --program "$program" --frames "$frames" --raw |
                    sed "s/^/$which /" >>"$results"
            done
        done
    done
done

echo "640x480, 2 threads, $rounds rounds; CPU ms a frame of all threads (least, median), then ms on the clock (median)"
echo
echo "| program | kernel | base CPU | new CPU | change | base clock | new clock |"
echo "|---|---|---|---|---|---|---|"
awk '
function least(list,    n, a, i, m) {
    n = split(list, a, " ")
    m = a[1]
    for (i = 2; i <= n; ++i) if (a[i] + 0 < m + 0) m = a[i]
    return m
}
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    key = $2 " " $3
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    cpu[$1, key] = cpu[$1, key] " " $5
    wall[$1, key] = wall[$1, key] " " $4
}
END {
    for (i = 1; i <= count; ++i) {
        key = order[i]
        split(key, part, " ")
        b = least(cpu["base", key]); n = least(cpu["new", key])
        bm = median(cpu["base", key]); nm = median(cpu["new", key])
        printf "| %s.exe | %s | %.1f, %.1f | %.1f, %.1f | %+.0f%%, %+.0f%% | %.1f | %.1f |\n", part[1], part[2], b, bm, n, nm, (n - b) * 100 / b, (nm - bm) * 100 / bm, median(wall["base", key]), median(wall["new", key])
    }
}' "$results" | sort -t'|' -k3,3 -k2,2 -s

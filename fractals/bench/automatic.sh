#!/bin/bash
# The automatic-resolution table of bench_fractals (each fractal in a
# 1920x1080 window) for one build, or for two side by side: fractal by
# fractal, taking turns which build goes first, so that the load of the
# machine weighs on both alike. A base build whose bench cannot run one
# fractal at a time prints its whole table after ours.
# Usage: fractals/bench/automatic.sh BUILD [BASE_BUILD] [rounds]
set -eu
new="$1/bin/bench_fractals"
base=${2:+$2/bin/bench_fractals}
rounds=${3:-1}
for bench in "$new" ${base:+"$base"}; do
    [ -x "$bench" ] || { echo "no $bench: build bench_fractals there first"; exit 1; }
done
programs=(doda0 doda2 doda3 doda4 doda51 doda6 doda61 doda63 doda62 doda64 doda65)

# The table's heading, then its rows, from bench output.
heading() { grep -E '^(1920x1080|\| fractal|\|---)'; }
rows() { grep -E '^\| ' | grep -vE '^\| fractal'; }

one_at_a_time() { "$1" --help 2>&1 | grep -q -- '--automatic \[--program'; }

for ((round = 0; round < rounds; ++round)); do
    echo "round $((round + 1)); load average $(cut -d' ' -f1-3 /proc/loadavg)"
    if [ -z "$base" ] || ! one_at_a_time "$base"; then
        "$new" --automatic
        if [ -n "$base" ]; then
            echo "base build $2:"
            "$base" --automatic
        fi
        continue
    fi
    "$new" --automatic --program none | heading | sed 's/^| fractal |/| build | fractal |/; s/^|---|/|---|---|/'
    for program in "${programs[@]}"; do
        if ((round % 2 == 0)); then order=(new base); else order=(base new); fi
        for which in "${order[@]}"; do
            if [ "$which" = new ]; then bench=$new; label=this; else bench=$base; label=base; fi
            "$bench" --automatic --program "$program" | rows | sed "s/^|/| $label |/"
        done
    done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The drag-rate table, shared by drag_rate.sh (X11, XTest) and
# bench/windows_drag_rate.sh (Wine, SendInput): the programs, sizes, modes and
# rates (PROGRAMS, SIZES, MODES, RATES narrow them down), and the table itself.
# Sourced; the caller defines `drags WHICH PROGRAM SIZE MODE`, printing one line
# per rate, "rate pictures/s gap_ms".
programs=${PROGRAMS:-doda0 doda2 doda3 doda4 doda51 doda6 doda61 doda63 doda62 doda64 doda65}
sizes=${SIZES:-640x480 1920x1080}
modes=${MODES:-animating paused}
rates=${RATES:-60 125 500 1000}

# print_drag_table OURS [BASE [BASE_NAME]]: a row per program, size and mode, a
# cell per rate; with BASE, its figures in brackets beside ours.
print_drag_table() {
    local ours_key=$1 base_key=${2:-} base_name=${3:-${2:-}}
    local header="| program | window | picture |" rule="|---|---|---|"
    for rate in $rates; do
        header+=" $rate/s: pictures/s, longest gap ms |"
        rule+="---|"
    done
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    [ -n "$base_key" ] && echo "each cell: this build (base build $base_name)"
    echo "$header"
    echo "$rule"
    local program size mode row cell ours theirs
    for program in $programs; do
        for size in $sizes; do
            for mode in $modes; do
                mapfile -t ours < <(drags "$ours_key" "$program" "$size" "$mode")
                theirs=()
                [ -n "$base_key" ] && mapfile -t theirs < <(drags "$base_key" "$program" "$size" "$mode")
                row="| $program | $size | $mode |"
                for i in "${!ours[@]}"; do
                    read -r _ pictures gap <<<"${ours[$i]}"
                    cell="$pictures, $gap"
                    if [ -n "$base_key" ]; then
                        read -r _ base_pictures base_gap <<<"${theirs[$i]:-- - -}"
                        cell+=" ($base_pictures, $base_gap)"
                    fi
                    row+=" $cell |"
                done
                echo "$row"
            done
        done
    done
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
}

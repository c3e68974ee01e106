#!/bin/sh
# What the risk figures cost: the same 5,000,000-hand run (one worker,
# fixed seed, error file on, "Faster Sim"), one seat and three, on the
# library's engine and on a copy built without the figures, taken in turn
# RUNS times (the order swapped every other time, so a drift of the
# machine falls on both alike). Prints each configuration's min and median
# wall time, what the figures add to each, and the median of what they add
# within each pair of runs.
#
#   bench/figures_cost.sh [RUNS] [BUILD_DIR]      (defaults 80 and build)
#
# Needs a build with -DKORVO_BENCH=ON and the targets korvosim_cost_bench
# and korvosim_cost_nofigures_bench.
set -eu

runs=${1:-80}
build=${2:-build}
with="$build/bin/korvosim_cost_bench"
without="$build/bin/korvosim_cost_nofigures_bench"
for exe in "$with" "$without"; do
    if [ ! -x "$exe" ]; then
        echo "figures_cost.sh: $exe is missing: build it with -DKORVO_BENCH=ON" >&2
        exit 2
    fi
done
case $runs in
'' | *[!0-9]*)
    echo "figures_cost.sh: RUNS must be a whole number, not '$runs'" >&2
    exit 2
    ;;
esac

times=$(mktemp)
trap 'rm -f "$times"' EXIT INT TERM

# One run of a build: "<which> <seats> <milliseconds> <pair>" a line, the
# pair being the round of the loop both builds ran in.
measure() {
    "$2" --benchmark_filter='BM_Run/seats:[13]/detail:1/progress:0' \
        --benchmark_format=csv 2>/dev/null |
        awk -F, -v which="$1" -v pair="$3" '/^"BM_Run/ {
            split($1, part, "/"); sub("seats:", "", part[2]);
            print which, part[2], $3, pair }' >>"$times"
}

i=1
while [ "$i" -le "$runs" ]; do
    if [ $((i % 2)) -eq 1 ]; then
        measure with "$with" "$i"
        measure without "$without" "$i"
    else
        measure without "$without" "$i"
        measure with "$with" "$i"
    fi
    i=$((i + 1))
done

# min and median of one build and seat count, in milliseconds
summary() {
    awk -v which="$1" -v seats="$2" '$1 == which && $2 == seats { print $3 }' "$times" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "- -"; exit }
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
            printf "%.1f %.1f\n", v[1], m }'
}

echo "$runs runs of each, 5,000,000 hands, one worker, error file on, fast"
printf '%-8s %-22s %10s %10s\n' "Seats" "Engine" "min (ms)" "median (ms)"
for seats in 1 3; do
    set -- $(summary with "$seats")
    with_min=$1 with_median=$2
    set -- $(summary without "$seats")
    without_min=$1 without_median=$2
    printf '%-8s %-22s %10s %10s\n' "$seats" "with the figures" "$with_min" "$with_median"
    printf '%-8s %-22s %10s %10s\n' "$seats" "without" "$without_min" "$without_median"
    awk -v a="$with_min" -v b="$without_min" -v c="$with_median" -v d="$without_median" \
        'BEGIN { if (b > 0 && d > 0)
            printf "         the figures cost %+.2f%% (min), %+.2f%% (median)\n",
                100 * (a / b - 1), 100 * (c / d - 1) }'
    # The two runs of a pair ran one after the other, so their ratio is
    # spared most of the machine's drift: its median and quartiles.
    awk -v seats="$seats" '$2 == seats { t[$1, $4] = $3; pairs[$4] = 1 }
        END { for (p in pairs) if (t["without", p] > 0 && t["with", p] > 0)
                  print 100 * (t["with", p] / t["without", p] - 1) }' "$times" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) exit
            q = int((NR + 3) / 4); m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "         paired runs: median %+.2f%%, quartiles %+.2f%% to %+.2f%%\n",
                m, v[q], v[NR + 1 - q] }'
done

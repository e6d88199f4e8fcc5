#!/usr/bin/env bash
# Builds the game and its benchmarks in Release into build-bench/, runs every
# benchmark and prints one table: figure, value, target, baseline, ratio.
# bench/README.md says how to read it. The whole run takes about a quarter of
# an hour, and two minutes more for the two logs of a million trials it
# fills (the start-up's and the export's); --quick runs fewer trials, for
# trying the scripts out.
set -euo pipefail
cd "$(dirname "$0")"

quick=0
[ "${1:-}" = "--quick" ] && quick=1

tools/setup/deps.sh --bench
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target hoshinagi bench_presentation bench_steady_state bench_floor_window \
    bench_startup_probe bench_startup bench_picture_loading bench_training_log bench_word_list bench_drill bench_sound
logs="$build/bench-logs"
mkdir -p "$logs"
rows="$logs/rows.tsv"
: >"$rows"

if [ $quick -eq 1 ]; then
    trials=5 runs=3 session=200 photos=20 logged=20000 writes=200 drills=3 long=20000
else
    trials=30 runs=9 session=1000 photos=100 logged=100000 writes=2000 drills=20 long=1000000
fi
export QT_QPA_PLATFORM=offscreen
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# Each benchmark prints its figures as lines "row<TAB>figure<TAB>value<TAB>
# target<TAB>baseline<TAB>ratio"; everything else goes to its log.
collect() {
    local name=$1
    shift
    echo "running $name ..." >&2
    if ! "$@" >"$logs/$name.out" 2>"$logs/$name.log"; then
        echo "  $name failed; see $logs/$name.log" >&2
    fi
    grep '^row	' "$logs/$name.out" | cut -f2- >>"$rows" || true
}

collect startup "$build/bench/bench_startup" --program "$build/hoshinagi" \
    --floor "$build/bench/bench_floor_window" --probe "$build/bench/libbench_startup_probe.so" --runs $runs \
    --log-trials $long
collect steady_state "$build/bench/bench_steady_state" --trials $session
collect presentation "$build/bench/bench_presentation" --trials $trials
collect picture_loading "$build/bench/bench_picture_loading" $photos
collect training_log "$build/bench/bench_training_log" --trials $logged --writes $writes
[ $quick -eq 1 ] || collect training_log_long "$build/bench/bench_training_log" --trials $long --export-only
collect word_list "$build/bench/bench_word_list" $runs
collect drill "$build/bench/bench_drill" --drills $drills
collect sound "$build/bench/bench_sound" --drills $drills

echo
echo "ホシナギ benchmarks, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
awk -F'\t' '
    BEGIN { OFS = "" }
    { n++; for (i = 1; i <= 5; i++) { cell[n, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        split("figure value target baseline ratio", head, " ")
        for (i = 1; i <= 5; i++) if (length(head[i]) > w[i]) w[i] = length(head[i])
        line = ""
        for (i = 1; i <= 5; i++) line = line sprintf("%-" w[i] "s  ", head[i])
        print line
        line = ""
        for (i = 1; i <= 5; i++) { dash = sprintf("%" w[i] "s", ""); gsub(/ /, "-", dash); line = line dash "  " }
        print line
        for (r = 1; r <= n; r++) {
            line = ""
            for (i = 1; i <= 5; i++) line = line sprintf("%-" w[i] "s  ", cell[r, i])
            print line
        }
    }
' "$rows"
echo
echo "Logs: $logs/"

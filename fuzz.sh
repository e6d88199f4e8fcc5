#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of
# seconds (default 60): ./fuzz.sh [SECONDS] [TARGET...]
# Inputs that once crashed a target are kept in fuzz/regressions/TARGET/ and
# are replayed first, every time.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
tools/setup/deps.sh --fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DHOSHINAGI_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "${f%.cpp}")"); done
fi
cmake --build build-fuzz --target "${targets[@]}" >/dev/null
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
    exe=build-fuzz/fuzz/$t
    corpus=build-fuzz/corpus/$t
    log=build-fuzz/$t.log
    mkdir -p "$corpus" "fuzz/regressions/$t"
    if [ -d "fuzz/corpus/$t" ]; then cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true; fi
    if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
        if ! "$exe" fuzz/regressions/"$t"/* >"$log" 2>&1; then
            echo "$t: a kept regression input fails again"; tail -n 30 "$log"; status=1; continue
        fi
    fi
    if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="fuzz/regressions/$t/" "$corpus" >"$log" 2>&1; then
        runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
        echo "$t: ${seconds} s, ${runs:-?} executions, nothing found"
    else
        echo "$t: FAILED (input kept in fuzz/regressions/$t/)"; grep -E 'ERROR|SUMMARY' "$log" | head -n 5
        status=1
    fi
done
exit $status

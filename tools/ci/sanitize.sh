#!/usr/bin/env bash
# Builds the game and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests through ctest.
# A Debug build, so that Qt's own checks (an index past the end of a string,
# say) are on as well. Leaks fail a test too: neither the game nor Qt's
# offscreen windows leave any behind, so no suppressions are needed.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/deps.sh --test
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHOSHINAGI_SANITIZE=ON >/dev/null
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
ctest --output-on-failure -j2 --timeout 600

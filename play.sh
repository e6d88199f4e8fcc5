#!/usr/bin/env bash
# Installs what is missing, builds the game in Release into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target hoshinagi
exec build/hoshinagi "$@"

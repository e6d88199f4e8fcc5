#!/usr/bin/env bash
# Makes docs/training-log.png: a few weeks of sample play through the
# scenario runner, then the log window over it, drawn offscreen.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target hoshinagi-scenario hoshinagi-log-screenshot >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tools/training_log/make_sample_log.py build/hoshinagi-scenario "$work/training-log.sqlite3"
QT_QPA_PLATFORM=offscreen build/hoshinagi-log-screenshot "$work/training-log.sqlite3" \
    2026-12-13T12:30:00Z Asia/Tokyo docs/training-log.png
echo "docs/training-log.png"

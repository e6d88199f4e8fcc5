#!/usr/bin/env bash
# Renders the desktop icon at each size a desktop's icon theme asks for, from
# assets/icons/main.svg into assets/icons/desktop/. It runs by hand when the
# drawing changes, and its output is committed, so a build needs no converter.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=assets/icons/desktop
mkdir -p "$out"
for size in 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "$out/hoshinagi-$size.png" assets/icons/main.svg
done

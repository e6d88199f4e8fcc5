#!/usr/bin/env bash
# Builds the Debian package in build/, checks the desktop entry and the
# AppStream metadata it installs, checks that apt could satisfy its Depends,
# then unpacks it into a temporary folder and starts the packaged program
# offscreen: it must still be running after a few seconds, or have exited 0.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup/deps.sh --package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
rm -f build/hoshinagi_*.deb
(cd build && cpack -G DEB >/dev/null)
debs=(build/hoshinagi_*.deb)
deb=${debs[0]}

root=$(mktemp -d)
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
# The tree check also finds the desktop entry the metainfo launches and its icon.
appstreamcli validate-tree --no-net "$root"

# A misspelt or missing run-time package in Depends would make the package
# uninstallable; apt's simulation finds it without touching this machine.
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null

QT_QPA_PLATFORM=offscreen "$root/usr/bin/hoshinagi" &
program=$!
sleep 3
if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    wait "$program" 2>/dev/null || true
else
    wait "$program" # its exit status ends the script unless it is 0
fi
program=""
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

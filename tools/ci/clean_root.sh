#!/usr/bin/env bash
# Shows that the package's Depends are all the program needs. Makes a minimal
# Debian 12 root with debootstrap (kept in build-deb/clean-root/ for the next
# run), installs the package built by ./package.sh into a copy of it with apt
# and nothing besides its Depends, and there starts the packaged program on
# Qt's offscreen platform and runs the binding tests of build/ (the game in its
# real windows: a trial, pictures, the score list, the training log, the
# dialogs), listing the Qt plugins each loaded. The binding tests link QtTest,
# so libqt6test6 is added for them. A font package given as the argument
# (fonts-noto-cjk, say) is installed with the package, and so stands for the
# font in Depends. Needs root, the network, and ./test.sh run before; CI does
# not run it.
set -euo pipefail
cd "$(dirname "$0")/../.."
font=${1:-}
[ "$(id -u)" -eq 0 ] || { echo "clean_root.sh: needs root (chroot)" >&2; exit 1; }
[ -x build/tests/gui_tests ] || { echo "clean_root.sh: run ./test.sh first" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
deb=$(./package.sh)

base=build-deb/clean-root
if [ ! -f "$base/etc/debian_version" ]; then
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" http://deb.debian.org/debian
fi
root=$(mktemp -d)
cleanup() {
    for mount in "$root$PWD" "$root/proc"; do
        mountpoint -q "$mount" && umount "$mount"
    done
    rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
mount -t proc proc "$root/proc"
# The source and build/ at the same path, where the tests look for their files.
mkdir -p "$root$PWD"
mount --bind "$PWD" "$root$PWD"
mount -o remount,ro,bind "$root$PWD"

chroot "$root" /bin/bash -euo pipefail -c "
    export DEBIAN_FRONTEND=noninteractive HOME=/tmp/home LC_ALL=C.UTF-8
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") $font >/tmp/install.log 2>&1
    echo \"Installed with the package: \$(grep -c '^Setting up' /tmp/install.log) packages\"
    dpkg-query -W -f='\${Package}\n' | grep -E '^(qt6-|fonts-|libqt6)' | tr '\n' ' '; echo
    QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 timeout 5 /usr/games/hoshinagi 2>/tmp/program.log || [ \$? -eq 124 ]
    echo 'The packaged program started; the plugins it loaded:'
    grep -o '\"[^\"]*\" loaded library' /tmp/program.log | sort -u
    apt-get install -y -qq --no-install-recommends libqt6test6 >/dev/null 2>&1
    cd /tmp && QT_DEBUG_PLUGINS=1 $PWD/build/tests/gui_tests >/tmp/tests.log 2>&1 || { tail -40 /tmp/tests.log; exit 1; }
    grep -E '^\[  PASSED' /tmp/tests.log
    echo 'The plugins the binding tests loaded:'
    grep -o '\"[^\"]*\" loaded library' /tmp/tests.log | sort -u
"

#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, and
# only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libxcb1-dev libjpeg62-turbo-dev zlib1g-dev libqt6svg6 qt6-translations-l10n
    libqt6sql6-sqlite tzdata
    qt6-multimedia-dev
    fonts-ipafont-gothic
    libgtest-dev
    # The tests hold the program's code page 932 decoding to Qt Core5Compat's codec.
    qt6-5compat-dev
)
case "${1:-}" in
--test)
    # Real-window checks and screenshots run under a virtual X server; the
    # tests on a real display type on it through XTest; the Wayland test
    # runs under weston's headless backend, with Qt's Wayland platform.
    packages+=(xvfb xauth libxtst-dev weston qt6-wayland)
    ;;
--package)
    # Building the .deb (its shared-library scan and Debian's build flags),
    # checking it with lintian and man, and checking its desktop files.
    packages+=(dpkg-dev file lintian man-db desktop-file-utils appstream)
    ;;
--bench)
    # The sound cue's benchmark plays into the null sink of a PulseAudio
    # server it starts itself, as a machine without an audio device has none.
    # It records the sink's monitor in-process, with libpulse's timing.
    packages+=(pulseaudio pulseaudio-utils libpulse-dev)
    ;;
--fuzz)
    packages+=(clang libclang-rt-14-dev)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags (./package.sh, into
# build-deb/) and checks it: lintian finds no error and none of its hardening
# tags, the program is built hardened, the manual page, the changelog and the
# copyright file are in it, the desktop entry and the AppStream metadata
# validate, apt could satisfy its Depends, and the packaged program, unpacked
# into a temporary folder, prints the package's version and starts offscreen:
# it must still be running after a few seconds, or have exited 0.
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=$(./package.sh)

root=$(mktemp -d)
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"
fail() {
    echo "$(basename "$deb"): $*" >&2
    exit 1
}

# Every tag lintian knows, pedantic and experimental ones included, is shown;
# an error fails the check, and so does a hardening tag (they are only
# informational to lintian).
status=0
lintian_out=$(lintian --info --display-experimental --pedantic --fail-on error "$deb" 2>&1) || status=$?
lintian_out=$(grep -v '^running with root privileges' <<<"$lintian_out" || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
[ $status -eq 0 ] || fail "lintian found errors"
! grep -q 'hardening-' <<<"$lintian_out" || fail "built without some of Debian's hardening flags"

# The build flags, as they show in the program: full RELRO (read-only
# relocations, bound now), a position-independent executable, the stack
# protector and fortified functions.
packaged=$root/usr/games/hoshinagi
[ -x "$packaged" ] || fail "no program in /usr/games"
elf=$(readelf -hldW --dyn-syms "$packaged")
grep -q GNU_RELRO <<<"$elf" || fail "no RELRO"
grep -q 'FLAGS.*BIND_NOW' <<<"$elf" || fail "not bound now"
grep -q 'Type:.*DYN' <<<"$elf" || fail "not position-independent"
grep -q '__stack_chk_fail' <<<"$elf" || fail "no stack protector"
grep -Eq '__[a-z_]+_chk@' <<<"$elf" || fail "no fortified functions"

# What Debian asks of every package, and the manual page read as man reads it.
for file in usr/share/doc/hoshinagi/copyright usr/share/doc/hoshinagi/changelog.gz usr/share/man/man6/hoshinagi.6.gz; do
    [ -f "$root/$file" ] || fail "no $file"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/hoshinagi/copyright" || fail "the copyright file is not machine-readable"
manual=$root/usr/share/man/man6/hoshinagi.6.gz
manual_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$manual_warnings" ] || fail "the manual page: $manual_warnings"

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml
# The tree check also finds the desktop entry the metainfo launches and its icon.
appstreamcli validate-tree --no-net "$root"

# A misspelt or missing run-time package in Depends would make the package
# uninstallable; apt's simulation finds it without touching this machine.
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null

version=$(dpkg-deb -f "$deb" Version)
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$packaged" --version)
[ "$said" = "hoshinagi $version" ] || fail "--version says '$said', the package is $version"

# Its settings and training log go into the temporary folder.
QT_QPA_PLATFORM=offscreen HOME="$root" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" "$packaged" &
program=$!
sleep 3
if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    wait "$program" 2>/dev/null || true
else
    wait "$program" # its exit status ends the script unless it is 0
fi
program=""
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"

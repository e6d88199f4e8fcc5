#!/usr/bin/env bash
# Starts weston's headless backend, a Wayland compositor without a screen, on
# a socket of its own and runs on it the Wayland tests (the first argument)
# and the program itself (the second), which must start and have its window
# configured by the compositor. Exits 77, which ctest counts as skipped, only
# when the compositor cannot start at all.
set -uo pipefail
tests=$1
program=$2

if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed (tools/setup/deps.sh --test installs it)"
    exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
compositor=""
cleanup() {
    [ -z "$compositor" ] || kill "$compositor" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_DATA_HOME=$runtime/data
socket=wayland-test
weston --backend=headless-backend.so --socket=$socket --idle-time=0 --width=1280 --height=800 --no-config \
    >"$runtime/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$compositor" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$runtime/$socket" ]; then
    echo "SKIP: weston's headless backend did not start:"
    cat "$runtime/weston.log"
    exit 77
fi
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# Under AddressSanitizer (tools/ci/sanitize.sh), the leaks Qt's Wayland
# platform leaves at exit are known (lsan.supp).
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"

# The headless backend has no seat, so no keyboard: Qt's Wayland text input,
# which expects one, would fail on the keys the tests send to the answer box.
# The tests take the input context of X11 desktops instead, as players with
# an input method of their own (ibus, fcitx) do.
QT_IM_MODULE=compose "$tests" || exit 1

# The program itself: still running after a few seconds, its window
# configured by the compositor and acknowledged (WAYLAND_DEBUG logs the
# protocol), and nothing said on its standard error besides that log.
WAYLAND_DEBUG=client "$program" 2>"$runtime/program.log" &
program_pid=$!
sleep 3
if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    echo "FAIL: the program ended with status $? on Wayland:"
    grep -v '^\[' "$runtime/program.log"
    exit 1
fi
kill "$program_pid"
wait "$program_pid" 2>/dev/null
status=0
if ! grep -q 'xdg_toplevel@[0-9]*\.set_title("ホシナギ' "$runtime/program.log" ||
    ! grep -q 'xdg_surface@[0-9]*\.ack_configure' "$runtime/program.log"; then
    echo "FAIL: the program's main window was never configured by the compositor"
    status=1
fi
if grep -v '^\[' "$runtime/program.log" | grep -q .; then
    echo "FAIL: the program said on Wayland:"
    grep -v '^\[' "$runtime/program.log"
    status=1
fi
[ $status -eq 0 ] && echo "The program started on Wayland and its window was configured."
exit $status

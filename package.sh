#!/usr/bin/env bash
# Installs what is missing and builds the Debian package into build-deb/ with
# Debian's default build flags, as a Debian package build gets them from
# dpkg-buildflags: -O2, fortified functions, the stack protector, full RELRO
# with bind-now, and a position-independent program (Debian's compiler makes
# one by default). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup/deps.sh --package >&2
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The build type None adds nothing of CMake's own to the flags; the install
# builds only the program, not the tests and tools beside it.
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build build-deb --target hoshinagi >&2
rm -f build-deb/hoshinagi_*.deb
(cd build-deb && cpack -G DEB >&2)
debs=(build-deb/hoshinagi_*.deb)
echo "${debs[0]}"

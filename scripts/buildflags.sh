#!/usr/bin/env bash
# Prints the CMake arguments that give a build Debian's hardening flags (dpkg-buildflags
# with every hardening feature: fortified functions, the stack protector, read-only
# relocations bound at start), one per line. Position-independent executables are gcc's
# default on Debian.
# Left out: -g (the packaging build of CI makes no debug information; a RelWithDebInfo
# tree adds it) and the prefix map, which only matters to debug information.
set -euo pipefail
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() {
    dpkg-buildflags --get "$1" | tr ' ' '\n' | grep -Ev '^(-g|-O[0-9s]?|-ffile-prefix-map=.*|)$' | tr '\n' ' ' |
        sed 's/ $//'
}
echo "-DCMAKE_CXX_FLAGS=$(flag CPPFLAGS) $(flag CXXFLAGS)"
echo "-DCMAKE_EXE_LINKER_FLAGS=$(flag LDFLAGS)"
echo "-DCMAKE_SHARED_LINKER_FLAGS=$(flag LDFLAGS)"

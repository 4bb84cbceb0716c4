#!/usr/bin/env bash
# Builds the suite and runs every test: a plain build, then an AddressSanitizer +
# UndefinedBehaviorSanitizer build (with the fuzz targets when clang is present).
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

jobs=$(nproc)
launcher=()
# Compiler cache when present: paths are taken relative to the checkout, so a rebuild in
# another clone reuses what an earlier one compiled.
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi
export QT_QPA_PLATFORM=offscreen
export TZ=Europe/Berlin

echo "== plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Debian package"
./scripts/check_package.sh build

echo "== sanitizer build"
san_args=(-DQDL_SANITIZE=ON -DQDL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
if command -v clang++ >/dev/null 2>&1; then
    san_args+=(-DCMAKE_CXX_COMPILER=clang++ -DQDL_FUZZ=ON)
fi
cmake -S . -B build-asan -G Ninja "${san_args[@]}" "${launcher[@]}"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

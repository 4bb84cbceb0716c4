#!/usr/bin/env bash
# Builds the suite and runs every test: a plain build, then an AddressSanitizer +
# UndefinedBehaviorSanitizer build (with the fuzz targets when clang is present).
# Installs the Debian packages it needs when they are missing. Warnings are errors here.
# Tests labelled "heavy" (long runs at real pace, installing packages) are left out; run
# them with 'ctest --test-dir build -L heavy'.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
install_deps

jobs=$(nproc)
# Most tests wait on emulated loggers, timers and child programs rather than compute:
# twice as many at once as there are cores keeps the cores busy.
test_jobs=$((jobs * 2))
launcher=()
# Compiler cache when present: paths are taken relative to the checkout, so a rebuild in
# another clone reuses what an earlier one compiled; precompiled headers are cacheable.
# Depend mode hashes the compiler's own dependency list: a miss (every unit on a fresh
# machine) then costs no extra preprocessor run, which took a minute per build.
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_DEPEND=true
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
export QT_QPA_PLATFORM=offscreen
export TZ=Europe/Berlin
# One build unit per few sources: the Qt and GoogleTest headers are parsed far fewer times.
common=(-G Ninja -DQDL_WERROR=ON -DCMAKE_UNITY_BUILD=ON "${launcher[@]}")

phase() {
    echo "== $1 (at ${SECONDS} s)"
}

phase "plain build"
# The packages' build: their optimisation and Debian's hardening flags, without debug
# information (compiling and linking it is a third of the build). The tests run on what
# is packaged.
mapfile -t hardening < <(scripts/buildflags.sh)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "${hardening[@]}" "${common[@]}"
cmake --build build -j "$jobs"
# Every package the build used is one scripts/deps.sh installs: a fresh machine has no
# other.
python3 scripts/check_deps.py build
ctest --test-dir build --output-on-failure -j "$test_jobs" -LE heavy

phase "Debian packages"
# lintian, then each package installed and purged (dpkg, no download: a few seconds).
./scripts/check_package.sh build

phase "sanitizer build"
# -O1 keeps the sanitized tests fast; line tables are enough for the reports' stacks.
san_args=(-DQDL_SANITIZE=ON -DQDL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
          "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only")
if command -v clang++ >/dev/null 2>&1; then
    san_args+=(-DCMAKE_CXX_COMPILER=clang++ -DQDL_FUZZ=ON)
fi
cmake -S . -B build-asan "${san_args[@]}" "${common[@]}"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$test_jobs" -LE heavy
phase "done"

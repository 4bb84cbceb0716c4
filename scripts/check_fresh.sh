#!/usr/bin/env bash
# Runs README's two commands as a newcomer would, on a clean Debian 12 root made with
# debootstrap (nothing but git added): ./scripts/run.sh (no display there, so the
# command-line demo download), then ./scripts/test.sh. Reports each step's time and the
# megabytes of packages it downloaded. Needs root (debootstrap, chroot, mounts) and the
# network; takes long (the packages, then two whole builds), so it is run on occasion,
# not in every CI run. The clone of the current branch is tested, not the working tree:
# commit first.
#
#   scripts/check_fresh.sh [--run-only] [--mirror URL]
#
# --run-only stops after the first command. Everything made (mounts, the root) is
# removed on every exit.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mirror=http://deb.debian.org/debian
run_only=0
while [ $# -gt 0 ]; do
    case $1 in
    --run-only) run_only=1 ;;
    --mirror) mirror=$2; shift ;;
    *) echo "usage: $0 [--run-only] [--mirror URL]" >&2; exit 2 ;;
    esac
    shift
done
[ "$(id -u)" -eq 0 ] || { echo "check_fresh.sh needs root (debootstrap, chroot, mounts)" >&2; exit 2; }
command -v debootstrap >/dev/null 2>&1 || {
    echo "Installing debootstrap" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >&2
}

work=$(mktemp -d /var/tmp/qdl-fresh.XXXXXX)
root="$work/root"

# Processes still running inside the root (a test's server, a build) would keep its
# mounts busy: end them, then unmount deepest first. The root is removed only when
# nothing is mounted below it any more, so a failed unmount can never delete the host's
# /dev or /proc through a bind mount.
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local rc=$? pid mounts
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    mapfile -t mounts < <(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' \
                              /proc/mounts | sort -r)
    for m in "${mounts[@]}"; do
        umount "$m" 2>/dev/null || umount -l "$m" || true
    done
    if awk -v r="$root" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        echo "check_fresh: still mounted below $root; left $work for removal by hand" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Megabytes of package files in the root's download cache (apt keeps what it fetched).
cache_mb() {
    find "$root/var/cache/apt/archives" -name '*.deb' -printf '%s\n' 2>/dev/null |
        awk '{ s += $1 } END { printf "%d", s / 1e6 }'
}

report=()
step() {
    local name=$1 start mb0 rc=0
    shift
    start=$SECONDS
    mb0=$(cache_mb)
    echo "== $name" >&2
    "$@" || rc=$?
    local line
    line=$(printf '%-34s %5d s  %4d MB of packages  %s' "$name" $((SECONDS - start)) \
                  $(($(cache_mb) - mb0)) "$([ $rc -eq 0 ] && echo ok || echo "FAILED (exit $rc)")")
    report+=("$line")
    echo "$line" >&2
    return $rc
}

summary() {
    echo "check_fresh: Debian 12 root from $mirror, branch $branch ($commit)"
    printf '%s\n' "${report[@]}"
}

branch=$(git -C "$here" rev-parse --abbrev-ref HEAD)
commit=$(git -C "$here" rev-parse --short HEAD)
# shellcheck disable=SC2317 # called through step
make_root() {
    debootstrap --include=git bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1
}
step "debootstrap bookworm (+ git)" make_root ||
    { tail -20 "$work/debootstrap.log" >&2; summary; exit 1; }

# What the build and the tests need from the kernel: processes, devices and terminals
# (the emulated loggers are pseudo-terminals), sysfs, shared memory (PostgreSQL, Xvfb).
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t sysfs sysfs "$root/sys"
mount -t tmpfs tmpfs "$root/dev/shm"
mkdir -p "$root/run/shm"
mount -t tmpfs tmpfs "$root/run/shm"

# The installer writes these; debootstrap does not (the tests' servers listen on
# 127.0.0.1, but a lookup of localhost must not go to the network).
printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"

# A clone of the committed branch, as a newcomer gets it, without build folders.
git clone -q --no-local --branch "$branch" "$here" "$root/root/quorvane-datalogger"

# shellcheck disable=SC2317 # called through step
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /root/quorvane-datalogger && $1"
}

rc=0
step "./scripts/run.sh (no display)" in_root ./scripts/run.sh || rc=$?
if [ $rc -eq 0 ]; then
    ls "$root/root/quorvane-datalogger/"*.AsmData >/dev/null 2>&1 ||
        { report+=("  run.sh wrote no data file"); rc=1; }
fi
if [ $rc -eq 0 ] && [ $run_only -eq 0 ]; then
    step "./scripts/test.sh" in_root ./scripts/test.sh || rc=$?
fi
summary
exit $rc

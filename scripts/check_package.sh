#!/usr/bin/env bash
# Builds the Debian packages from a build folder and checks them as a maintainer would:
# the control data and contents of each, lintian with no error and no warning, and (unless
# --no-install) each package installed and purged again, leaving nothing behind, with the
# manual page and the shell completion working in between. Prints each package's size.
# Usage: check_package.sh [--no-install] BUILD_DIR
set -euo pipefail
started=$SECONDS
install=1
if [ "${1:-}" = "--no-install" ]; then
    install=0
    shift
fi
build=${1:?usage: check_package.sh [--no-install] BUILD_DIR}
build=$(cd "$build" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
fail=0
complain() { echo "package: $*"; fail=1; }

deb_of() {
    local found=("$out"/"$1"_*.deb)
    [ -f "${found[0]}" ] || { echo "no package $1 in $out" >&2; exit 1; }
    echo "${found[0]}"
}
cli=$(deb_of quorvane-datalogger-cli)
desktop=$(deb_of quorvane-datalogger)
sim=$(deb_of quorvane-loggersim)
debs=("$cli" "$desktop" "$sim")

contents_of() { dpkg-deb -c "$1" | awk '{print $6}'; }
expect_in() {
    local deb=$1 contents
    shift
    contents=$(contents_of "$deb")
    for path in "$@"; do
        grep -qx "$path" <<<"$contents" || complain "$(basename "$deb") lacks $path"
    done
}
doc() { echo "./usr/share/doc/$1/copyright ./usr/share/doc/$1/changelog.Debian.gz"; }
# shellcheck disable=SC2046 # the doc paths have no blanks
expect_in "$cli" ./usr/bin/datalogger-cli ./usr/lib/udev/rules.d/60-quorvane-datalogger.rules \
    ./usr/share/man/man1/datalogger-cli.1.gz \
    ./usr/share/bash-completion/completions/datalogger-cli $(doc quorvane-datalogger-cli)
# shellcheck disable=SC2046
expect_in "$desktop" ./usr/bin/Datalogger ./usr/bin/Fetchbench \
    ./usr/share/applications/com.quorvane.Datalogger.desktop \
    ./usr/share/mime/packages/quorvane-datalogger.xml \
    ./usr/share/metainfo/com.quorvane.Datalogger.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/com.quorvane.Datalogger.svg \
    ./usr/share/quorvane-datalogger/help/index.html \
    ./usr/share/man/man1/Datalogger.1.gz ./usr/share/man/man1/Fetchbench.1.gz \
    $(doc quorvane-datalogger)
# shellcheck disable=SC2046
expect_in "$sim" ./usr/bin/loggersim ./usr/share/man/man1/loggersim.1.gz $(doc quorvane-loggersim)

# Dependencies computed from the programs; the desktop package needs the -cli one.
cli_info=$(dpkg-deb -f "$cli" Depends)
grep -q 'libqt6core6' <<<"$cli_info" || complain "no computed Qt dependency: $cli_info"
grep -q 'quorvane-datalogger-cli (= ' <<<"$(dpkg-deb -f "$desktop" Depends)" ||
    complain "the desktop package does not depend on the -cli package"
# A headless machine gets no widget toolkit with the command line.
if grep -qE 'libqt6(widgets|printsupport)6' <<<"$cli_info"; then
    complain "the -cli package pulls Qt Widgets or PrintSupport: $cli_info"
fi

# Debian's triggers refresh the desktop, mime and icon caches; the scripts must not.
for deb in "${debs[@]}"; do
    control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO 2>/dev/null)
    if grep -E 'update-(mime|desktop)|gtk-update-icon-cache' <<<"$control"; then
        complain "$(basename "$deb") refreshes caches by hand"
    fi
done

# Overrides live in the packages (packaging/debian/lintian/), each with its reason beside it.
# The -dbgsym packages of a build with debug information are left out: CMake 3.25 writes
# their md5sums with the staging folder's absolute paths, which no package can fix.
lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}" || complain "lintian"

if [ $install -eq 1 ]; then
    # One check at a time on this machine: a second run's install or purge between ours
    # would remove what we check, or leave paths that look like ours. The lock goes with
    # the script's end.
    lock=/run/lock/quorvane-datalogger-package-check
    [ -d /run/lock ] || lock=${TMPDIR:-/tmp}/quorvane-datalogger-package-check
    exec 9>>"$lock"
    flock -w 1200 9 || complain "another package check held $lock for 20 minutes"
    # Installed and purged: every path the packages brought that was not there before must
    # be gone again, folders included.
    before=$(mktemp)
    find /usr /etc -xdev 2>/dev/null | sort >"$before"
    # apt-get rather than dpkg: it waits for another package manager's lock instead of
    # failing. The libraries are the build's own, so nothing is downloaded.
    apt=(apt-get -qq -y --no-install-recommends -o DPkg::Lock::Timeout=600)
    if ! DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$cli" "$sim" "$desktop" >/dev/null; then
        complain "install failed"
    fi
    brought=$(dpkg -L quorvane-datalogger-cli quorvane-datalogger quorvane-loggersim 2>/dev/null |
        sort -u | comm -13 "$before" - || true)
    if [ $fail -eq 0 ]; then
        man -w datalogger-cli >/dev/null || complain "man datalogger-cli finds no page"
        for program in Datalogger Fetchbench; do
            env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version >/dev/null ||
                complain "$program --version fails without a display"
        done
        # shellcheck disable=SC2016 # expanded by the inner shell
        completed=$(bash -c 'source /usr/share/bash-completion/bash_completion
            _completion_loader datalogger-cli
            COMP_WORDS=(datalogger-cli exp); COMP_CWORD=1
            COMP_LINE="datalogger-cli exp"; COMP_POINT=${#COMP_LINE}
            _datalogger_cli datalogger-cli exp datalogger-cli
            echo "${COMPREPLY[*]}"')
        [ "$completed" = "export" ] || complain "completion of 'datalogger-cli exp' gave '$completed'"
        # The watch unit starts the program where the package put it, and systemd finds
        # nothing to say about it. Checked as a system unit: the user manager needs a
        # user's runtime folder, which a container or a build machine lacks.
        unit=/usr/lib/systemd/user/quorvane-datalogger-watch.service
        grep -qxF 'ExecStart=/usr/bin/datalogger-cli watch --archive "%h/Datalogger Archive"' "$unit" ||
            complain "the watch unit does not start /usr/bin/datalogger-cli: $(grep ExecStart "$unit")"
        if ! command -v systemd-analyze >/dev/null 2>&1; then
            echo "package: watch unit not verified: systemd-analyze is not installed"
        elif said=$(systemd-analyze verify "$unit" 2>&1) && [ -z "$said" ]; then
            :
        elif grep -q 'Failed to initialize manager' <<<"$said"; then
            echo "package: watch unit not verified: systemd-analyze cannot run here ($said)"
        else
            complain "systemd-analyze verify $unit: $said"
        fi
    fi
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge quorvane-datalogger quorvane-loggersim \
        quorvane-datalogger-cli >/dev/null || complain "purge failed"
    rm -f "$before"
    while read -r path; do
        [ -n "$path" ] && { [ -e "$path" ] || [ -L "$path" ]; } && complain "left after purge: $path"
    done <<<"$brought"
fi

for deb in "${debs[@]}"; do
    printf '%-40s %6s kB, installed %6s kB\n' "$(basename "$deb")" \
        $(($(stat -c %s "$deb") / 1024)) "$(dpkg-deb -f "$deb" Installed-Size)"
done
for ddeb in "$out"/*.ddeb; do
    [ -e "$ddeb" ] && printf '%-40s %6s kB\n' "$(basename "$ddeb")" $(($(stat -c %s "$ddeb") / 1024))
done
[ $fail -eq 0 ] && echo "packages: checked in $((SECONDS - started)) s"
exit $fail

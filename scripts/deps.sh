# shellcheck shell=bash
# Debian packages the suite needs to build, test and run; sourced by the scripts.
# zlib1g-dev: libxlsxwriter's pkg-config asks for -lz, yet libxlsxwriter-dev does not
# depend on it.
QDL_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev
              libgmock-dev libbenchmark-dev libudev-dev clang libclang-rt-14-dev tzdata
              qt6-svg-dev qt6-qpa-plugins python3 poppler-utils
              desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
              libxml2-utils dpkg-dev file ccache shellcheck libxlsxwriter-dev zlib1g-dev
              python3-openpyxl lintian help2man man-db bash-completion systemd
              libqt6sql6-sqlite libqt6sql6-psql postgresql libsqlite3-dev
              xvfb xauth dbus at-spi2-core python3-pyatspi)
# Used by a test where installed, never installed here (LibreOffice is some hundred MB):
# the dependency check accepts what they bring when a machine has them.
# shellcheck disable=SC2034 # read by scripts/check_deps.py
QDL_OPTIONAL_PACKAGES=(libreoffice-calc-nogui)

# Prints the packages of QDL_PACKAGES that are not installed, one per line.
missing_deps() {
    # One dpkg-query for the whole list: one per package costs a second.
    dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${QDL_PACKAGES[@]}" 2>/dev/null |
        awk -v want="${QDL_PACKAGES[*]}" '$2 == "installed" { ok[$1] = 1 }
            END { n = split(want, w, " "); for (i = 1; i <= n; i++) if (!ok[w[i]]) print w[i] }' ||
        true
}

# Installs what is missing, through sudo when not root. Its lines go to standard error so
# that a script's own output stays clean.
install_deps() {
    local missing
    mapfile -t missing < <(missing_deps)
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "The Debian packages above are missing, and installing them needs root:" \
                 "run this as root, or install sudo (as root: apt-get install sudo) and" \
                 "add yourself to the group sudo." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

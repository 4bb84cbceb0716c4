# shellcheck shell=bash
# Debian packages the suite needs to build, test and run; sourced by the scripts.
QDL_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev
              libgmock-dev libbenchmark-dev libudev-dev clang libclang-rt-14-dev tzdata
              qt6-svg-dev qt6-qpa-plugins python3 poppler-utils
              desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
              libxml2-utils dpkg-dev file ccache shellcheck libxlsxwriter-dev python3-openpyxl
              lintian help2man man-db bash-completion
              libqt6sql6-sqlite libqt6sql6-psql postgresql libsqlite3-dev
              xvfb xauth dbus at-spi2-core python3-pyatspi)

install_deps() {
    local missing=()
    for p in "${QDL_PACKAGES[@]}"; do
        local status
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=""
        [[ $status == *"ok installed"* ]] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

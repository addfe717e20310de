# Shared by the project's scripts: package installation and the build.
# shellcheck shell=bash

NESK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages the build, the tests and the demo need on Debian 12.
NESK_PACKAGES=(
    cmake ninja-build g++ lld ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-psql libqt6sql6-odbc libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    postgresql postgresql-client libpq-dev odbc-postgresql tdsodbc unixodbc
    libzint-dev poppler-utils fonts-dejavu-core fonts-liberation2 libfontconfig-dev
    libcpp-httplib-dev libssl-dev openssl
    libxlsxwriter-dev python3-openpyxl
    locales
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

# The locale the park's booths run in.
NESK_LOCALE=tr_TR.UTF-8

# Installs the packages that are missing, quietly. Needs root (or sudo) only when something
# is missing.
nesk_install_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# Makes the Turkish locale available (the package "locales" holds its source). Needs root
# (or sudo) only when it is missing.
nesk_turkish_locale() {
    locale -a 2>/dev/null | grep -qix 'tr_TR\.utf-\?8' && return 0
    echo "Generating the locale $NESK_LOCALE"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i tr_TR -c -f UTF-8 -A /usr/share/locale/locale.alias "$NESK_LOCALE"
}

# Configures and builds into the given folder with Ninja (and ccache when present).
nesk_build() {
    local build_dir="$1"; shift
    cmake -S "$NESK_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$build_dir" -- -j"$(nproc)"
}

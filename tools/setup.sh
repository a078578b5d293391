# Sourced by run.sh and test.sh: installs what the build, the program and the tests need on a
# Debian 12 machine. Each package is listed with its reason in the README.
ZIMRO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core
  libsdl2-dev libicu-dev
  libgtest-dev locales
  xvfb xauth xdotool imagemagick openbox wmctrl xcompmgr
  libxcb1-dev
  dbus at-spi2-core python3-gi gir1.2-atspi-2.0
  attr acl exfat-fuse exfatprogs
  samba smbnetfs openssh-server sshfs gvfs-backends gvfs-fuse fuse3 libglib2.0-bin iproute2
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file lintian devscripts
  qt6-svg-dev
  weston qt6-wayland
)

# How many build and test jobs the scripts run at once: every core unless ZIMRO_JOBS asks for
# fewer (a shared or small machine). run.sh, test.sh, test-windows.sh, bench/run and fuzz/run
# all read it.
zimro_jobs() {
  local jobs=${ZIMRO_JOBS:-$(nproc)}
  case $jobs in
    ''|*[!0-9]*|0) echo "ZIMRO_JOBS must be a whole number of at least 1, not '$jobs'" >&2; exit 2 ;;
  esac
  echo "$jobs"
}
ZIMRO_JOBS=$(zimro_jobs) || exit 2
export ZIMRO_JOBS

zimro_setup() {
  zimro_install "${ZIMRO_PACKAGES[@]}"
}

# zimro_install <package...>: installs those of the packages that are missing.
zimro_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
}

# zimro_build <folder> <build type> [cmake options...]
zimro_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  cmake --build "$dir" -j "$ZIMRO_JOBS"
}

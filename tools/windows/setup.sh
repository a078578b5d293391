# Sourced by test-windows.sh: what building and testing the Windows program needs on a
# Debian 12 machine, and the cached cross-built Qt and GoogleTest it links against.
ZIMRO_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix
  wine wine64
  fonts-wine
  dpkg-dev
  wixl
  e2fsprogs
)

ZIMRO_WINDOWS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ZIMRO_WINDOWS_TOOLCHAIN=$ZIMRO_WINDOWS_DIR/mingw-w64-x86_64.cmake

# Qt's configuration for one static zimro.exe: Widgets and Test only, bundled third-party
# libraries, no OpenGL (the Windows plugin does not compile with it half off), no tablet
# events (Debian's source drops the wintab header).
ZIMRO_WINDOWS_QT_FLAGS=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
)

zimro_windows_cache() {
  if [ -n "${ZIMRO_WINDOWS_CACHE:-}" ]; then echo "$ZIMRO_WINDOWS_CACHE"
  elif [ "$(id -u)" -eq 0 ]; then echo /var/cache/zimro-windows
  else echo "${XDG_CACHE_HOME:-$HOME/.cache}/zimro-windows"
  fi
}

# The key of one cached build: what it was built from and how.
zimro_windows_key() {
  { printf '%s\n' "$@"; cat "$ZIMRO_WINDOWS_TOOLCHAIN"; x86_64-w64-mingw32-g++-posix --version | head -1; } |
    sha256sum | cut -c1-12
}

# A private apt configuration with deb-src entries of the machine's own release, so that
# `apt-get source` works without touching the system's package lists.
zimro_windows_apt() {
  local apt=$1
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  "$ZIMRO_WINDOWS_DIR/debsrc.sh" list >"$apt/sources.list"
  "$ZIMRO_WINDOWS_DIR/debsrc.sh" sources >"$apt/sources.list.d/release-src.sources"
  if ! [ -s "$apt/sources.list" ] && ! [ -s "$apt/sources.list.d/release-src.sources" ]; then
    echo "No apt source of this Debian release found to derive deb-src entries from." >&2
    return 1
  fi
  APT_PRIVATE=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  apt-get "${APT_PRIVATE[@]}" -qq update
}

# Prints the prefix of a static Qt for x86_64-w64-mingw32 of the host Qt's version, building
# it from Debian's qt6-base source once per machine.
zimro_windows_qt() {
  local version cache key prefix work
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
  cache=$(zimro_windows_cache)
  key=$(zimro_windows_key "$version" "${ZIMRO_WINDOWS_QT_FLAGS[@]}")
  prefix=$cache/qt6-base-$version-$key
  mkdir -p "$cache"
  (
    flock 9
    [ -f "$prefix/.complete" ] && exit 0
    work=$cache/work-qt-$key
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    echo "Building Qt $version for Windows into $prefix (once per machine)..." >&2
    zimro_windows_apt "$work/apt"
    (cd "$work" && apt-get "${APT_PRIVATE[@]}" -qq source "qt6-base=$version" >&2)
    local src
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ZIMRO_WINDOWS_TOOLCHAIN" \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${ZIMRO_WINDOWS_QT_FLAGS[@]}" >"$work/configure.log" 2>&1 ||
      { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" -j "$ZIMRO_JOBS" >"$work/build.log" 2>&1 ||
      { tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$work"
  ) 9>"$cache/qt.lock" || return 1
  echo "$prefix"
}

# Prints the prefix of GoogleTest cross-built from Debian's /usr/src/googletest.
zimro_windows_gtest() {
  local version cache key prefix work
  version=$(dpkg-query -W -f='${Version}' googletest)
  cache=$(zimro_windows_cache)
  key=$(zimro_windows_key "$version")
  prefix=$cache/googletest-$version-$key
  mkdir -p "$cache"
  (
    flock 9
    [ -f "$prefix/.complete" ] && exit 0
    work=$cache/work-gtest-$key
    rm -rf "$work" "$prefix"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ZIMRO_WINDOWS_TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >"$cache/gtest.log" 2>&1 &&
      cmake --build "$work" -j "$ZIMRO_JOBS" >>"$cache/gtest.log" 2>&1 &&
      cmake --install "$work" >/dev/null ||
      { tail -40 "$cache/gtest.log" >&2; exit 1; }
    touch "$prefix/.complete"
    rm -rf "$work"
  ) 9>"$cache/gtest.lock" || return 1
  echo "$prefix"
}

ZIMRO_WINE=/usr/lib/wine/wine64

# A Wine prefix of the build's own in $WINEPREFIX, set up as a Windows the program supports, and a
# running wineserver: without one kept alive, every test would pay for starting it.
# - Windows 10, the oldest Windows Qt 6 runs on.
# - Wine's own fonts (fonts-wine) in C:\windows\Fonts, where Windows keeps its fonts: Debian's Wine
#   looks for them in its data folder's "../fonts", where they are not. Without them Wine's dialog
#   and menu faces (Tahoma, which "MS Shell Dlg" stands for) do not exist, and Qt, which asks for
#   faces by name among those it listed, takes the first it has instead: a serif one (C059).
# - No menu builder: Wine would copy every Start-menu entry an installer makes (and 28 icons) into
#   the host user's desktop menu, outside the prefix.
# - No debugger: on a crash Wine would start winedbg, which waits on the crashed process, and the
#   process then ends with 0 after a long wait, a crash counted as a pass. Without it the
#   process ends at once with a failure.
zimro_windows_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  local setup="win10 fonts-wine"
  wineserver -k 2>/dev/null || true
  if [ "$(cat "$WINEPREFIX/.zimro-ready" 2>/dev/null)" != "$setup" ]; then
    rm -rf "$WINEPREFIX"
    "$ZIMRO_WINE" wineboot -i >/dev/null 2>&1 </dev/null
    "$ZIMRO_WINE" winecfg -v win10 >/dev/null 2>&1 </dev/null
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -w
    echo "$setup" >"$WINEPREFIX/.zimro-ready"
  fi
  wineserver -p >/dev/null 2>&1 </dev/null
  "$ZIMRO_WINE" cmd /c exit >/dev/null 2>&1 </dev/null
}

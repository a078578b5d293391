#!/usr/bin/env bash
# Builds the Windows program (one static zimro.exe) with mingw-w64 against a Qt built once per
# machine from Debian's own qt6-base source, and its packages (the installer
# zimro-<version>-x64.msi and the portable zimro-<version>-windows-x64.zip), and runs its tests
# under Wine inside Xvfb, the packages' installing, upgrading and removing among them.
# Usage: ./test-windows.sh [ctest options...], e.g. -R Audio to run only some cases;
# ZIMRO_WINDOWS_BUILD chooses the build folder (default build-windows).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
source tools/windows/setup.sh
zimro_setup
zimro_install "${ZIMRO_WINDOWS_PACKAGES[@]}"

qt=$(zimro_windows_qt)
gtest=$(zimro_windows_gtest)
build=${ZIMRO_WINDOWS_BUILD:-build-windows}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ZIMRO_WINDOWS_TOOLCHAIN" -DZIMRO_WINDOWS_PREFIXES="$qt;$gtest" \
  -DCMAKE_PREFIX_PATH="$qt;$gtest" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$ZIMRO_WINE" -DZIMRO_BENCH=OFF
cmake --build "$build" -j "$ZIMRO_JOBS"

# One X server for the whole run: Wine's desktop process starts with the first program and
# keeps the display it was given.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 -u "$fd" display
export DISPLAY=":$display"
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
zimro_windows_wine "$PWD/$build/wineprefix"
ctest --test-dir "$build" --output-on-failure -j "$(( ZIMRO_JOBS < 4 ? ZIMRO_JOBS : 4 ))" "$@"

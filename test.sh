#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the normal build,
# then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
zimro_setup
export QT_QPA_PLATFORM=offscreen
jobs=$ZIMRO_JOBS

zimro_build build RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs"

zimro_build build-asan Debug -DZIMRO_SANITIZE=ON -DZIMRO_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

fuzz/run 5

#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
zimro_setup
zimro_build build-release Release -DBUILD_TESTING=OFF -DZIMRO_BENCH=OFF
exec ./build-release/zimro

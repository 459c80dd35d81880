#!/usr/bin/env bash
# Builds the launcher and its fractal programs, then starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRIVAROZ_BUILD_TESTS=OFF -DRIVAROZ_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/rivaroz

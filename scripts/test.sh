#!/usr/bin/env bash
# Builds everything with its tests and runs them all: unit and widget tests
# headless, the end-to-end tests under Xvfb, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install_dependencies.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)"

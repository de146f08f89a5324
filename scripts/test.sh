#!/bin/sh
# Installs what is missing, builds with the sanitizers and runs every test through ctest.
set -e
cd "$(dirname "$0")/.."
sh scripts/check-layers.sh
sh scripts/install-deps.sh
cmake -S . -B build-test -DBEXTU_SANITIZE=ON -DBEXTU_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test -j"${BEXTU_JOBS:-$(nproc)}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-test --output-on-failure -j"${BEXTU_JOBS:-$(nproc)}"

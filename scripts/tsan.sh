#!/bin/sh
# Builds the program's core and its tests with ThreadSanitizer and runs them through ctest: the log
# reader, its decoders and the page file's record writer run on threads of their own.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build-tsan -DBEXTU_TSAN=ON -DBEXTU_GUI=OFF -DBEXTU_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-tsan -j"${BEXTU_JOBS:-$(nproc)}" --target bextu_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure -j"${BEXTU_JOBS:-$(nproc)}"

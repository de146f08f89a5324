#!/bin/sh
# Installs what is missing, builds bexTU and starts it on the bundled sample log.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXTU_TESTS=OFF
cmake --build build -j"$(nproc)"
exec ./build/src/qt/bextu "$(pwd)/samples/unix-mail.log"

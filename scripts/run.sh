#!/bin/sh
# Installs what is missing, builds bexTU and starts it on the bundled sample log.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXTU_TESTS=OFF
cmake --build build -j"$(nproc)" --target bextu
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "bexTU is built (build/src/qt/bextu) but needs a desktop session to show its window." >&2
  echo "Start it from one, or without a screen: xvfb-run sh scripts/run.sh (apt-get install xvfb)." >&2
  exit 1
fi
exec ./build/src/qt/bextu "$(pwd)/samples/unix-mail.log"

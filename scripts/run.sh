#!/bin/sh
# Installs what is missing, builds bexTU and starts it on the bundled sample log. The window needs
# a desktop session (or another display), so that is checked before anything is built.
set -e
cd "$(dirname "$0")/.."
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "bexTU shows a window and needs a desktop session: run this from one." >&2
  echo "Without a screen: xvfb-run sh scripts/run.sh (apt-get install xvfb)." >&2
  exit 1
fi
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXTU_TESTS=OFF
cmake --build build -j"${BEXTU_JOBS:-$(nproc)}" --target bextu
exec ./build/src/qt/bextu "$(pwd)/samples/unix-mail.log"

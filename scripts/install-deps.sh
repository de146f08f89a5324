#!/bin/sh
# Installs what building, running and testing bexTU needs on Debian (run as root).
set -e
need=""
for p in build-essential cmake pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev \
         fonts-ipafont-gothic librsvg2-bin; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [ -n "$need" ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
fi

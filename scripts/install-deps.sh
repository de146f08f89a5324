#!/bin/sh
# Installs what building, running and testing bexTU needs on Debian, when something is missing
# (that needs root); with everything present it does nothing and any user may run the scripts.
set -e
need=""
for p in build-essential cmake pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev libxxhash-dev libpcre2-dev \
         fonts-ipafont-gothic librsvg2-bin manpages-ja; do
  dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
[ -z "$need" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "bexTU needs these Debian packages:$need" >&2
  echo "install them first (sudo apt-get install$need), or run this script as root" >&2
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $need
